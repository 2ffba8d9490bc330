// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/DevicesFound.h>
#include <tunewright/engine/RadioSearch.h>
#include "SerialSettings.h"
#include "SharedPtr.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class MirelDevice;
class Output;
class QueryDevice;
class SearchManager;

// portwise's link to the radios: owns the search manager (and through it one query
// per searched port), the found set and one search session, the same the wizard's
// scan pages drive, and reports what the session says. Created by the tool for one
// command.
class RadioSession : public QObject
{
    Q_OBJECT

public:
    struct Radio
    {
        QString port;
        QueryDevice *query = nullptr;             // owned by the search manager
        sharedptr::SharedPtr<MirelDevice> device; // the model object, shared with the found set
        SerialSettings found;                     // the line settings the radio answered under
    };

    RadioSession(Output &output, bool verbose, QObject *parent = nullptr);
    ~RadioSession() override;

    // The ports a search covers: the `requested` names (relative paths resolved against
    // the working directory, each added to the extra ports for this run), or every
    // present port that the preferences do not ignore.
    static QStringList PortsToSearch(const QStringList &requested);

    // Searches `ports`; returns when each has an outcome, when `untilFound` radios were
    // found (0: no such limit; the other ports are then left), or when `timeoutMs`
    // passed. False only on the timeout.
    bool Search(const QStringList &ports, int timeoutMs, int untilFound = 0);

    std::vector<Radio> &Radios() { return m_radios; }
    Radio *RadioOn(const QString &port);
    SearchManager *Manager() const { return m_manager; }
    // Ports of the last search whose radio was not found, each "PORT: why".
    QStringList Problems() const;
    // Why no radio was found on `port` in the last search; empty when one was.
    QString ProblemOf(const QString &port) const;

    // Runs the event loop until `done()` holds or `ms` pass; false on the bound or
    // when an error was caught while handling events.
    static bool WaitUntil(const std::function<bool()> &done, int ms);

private:
    void OnPortEnded(RadioSearch::PortResult result);

    Output &m_output;
    bool m_verbose = false;
    SearchManager *m_manager = nullptr;
    DevicesFound m_found;
    RadioSearch *m_search = nullptr;
    std::vector<Radio> m_radios;
};
