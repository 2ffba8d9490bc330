// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include <QString>

#include <mutex>
#include <string>
#include <vector>

// Remembers, per port, the MAC address of the radio last found there and the baud rate
// and parity it answered at, in "LineSettings.txt" of the data folder, so that the next
// search of the port tries those settings first. Anything but a small regular file in
// its place (a FIFO, a device, a huge file) is ignored without blocking and left alone.
// One process-wide instance follows the RememberLineSettings preference; QueryDevice
// uses it on the user-interface thread.
class PORTWISE_EXPORT LineSettingsMemory
{
public:
    struct Entry
    {
        std::string port;
        std::string mac; // as hex digits, empty when unknown
        int baud = 0;    // 0: nothing remembered
        bool markParity = false;
        bool Valid() const { return baud > 0; }
    };

    // The program's memory, in the data folder; silent while the preference is off.
    static LineSettingsMemory &Instance();
    // A memory in `file`, always on (tests, tools).
    explicit LineSettingsMemory(QString file);

    // What was remembered for `port`; an invalid entry when nothing (or memory is off).
    Entry Recall(const std::string &port) const;
    // Stores `entry`, replacing what was remembered for its port.
    void Remember(const Entry &entry);
    void Remember(const std::string &port, const std::vector<char> &mac, int baud, bool markParity);
    bool Enabled() const;
    QString File() const;

private:
    LineSettingsMemory();
    // Only a regular file of a sane size is read; `refused` tells that one was there but was not.
    std::vector<Entry> Load(bool *refused = nullptr) const;
    void Save(const std::vector<Entry> &entries) const;

    QString m_file; // empty: the data folder's file, found on each use
    bool m_followsPreference = false;
    mutable std::mutex m_mutex;
};
