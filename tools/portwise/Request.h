// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

// What one run of portwise was asked to do: the command and its checked options.
// A plain value filled by CommandLine::Parse.
struct Request
{
    QString command;   // ports, scan, show, backup, restore, set, loopback, dump, export,
                       // apply, diff, history, plan (check), provision, help
    QStringList ports; // --port, in the order given
    bool json = false;
    bool verbose = false;
    bool force = false;
    bool confirm = false;     // ask on standard input before writing
    bool noMemory = false;    // --no-memory: no remembered line settings, none stored
    int timeoutSeconds = 0;   // --timeout; 0: derived from the preferences
    QString out;              // backup --out
    QString profile;          // restore --profile
    QString file;             // dump FILE, apply FILE, plan check PLAN, provision PLAN
    bool withSecrets = false; // export --with-secrets: the key in clear
    bool dryRun = false;      // apply --dry-run: list the changes, write nothing
    bool toAnyRadio = false;  // apply --to-any-radio: a file made from another radio
    bool once = false;        // provision --once: the radios present now, then exit
    // diff: the two sides in the order given; `port` true for a radio (--port P).
    struct Side
    {
        bool port = false;
        QString name;
    };
    std::vector<Side> sides;
    std::vector<char> expectedMac; // --mac: the radio that must be on the port

    std::optional<std::string> baud;
    std::optional<unsigned> systemId;
    std::optional<unsigned> channel;
    std::optional<bool> parity;
    std::optional<int> role; // 0 client, 1 server
    std::optional<std::vector<char>> destination;
    std::optional<bool> broadcast;
    std::optional<bool> autoDestination;

    // history: filters, one event, CSV output
    QString historyMac;
    QString historyModel;
    QString historyStation;
    QDateTime historySince;
    qint64 historyEvent = 0;
    bool csv = false;

    // report: the network by name instead of a plan file (`file`), and where it goes
    QString network;
    QString htmlOut;
    QString pdfOut;

    int runs = 50;
    int criteria = 95;

    bool ChangesSomething() const
    {
        return baud || systemId || channel || parity || role || destination || broadcast || autoDestination;
    }
};
