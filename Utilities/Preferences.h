// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "utilities_export.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <mutex>

class QSettings;

// The user's preferences, kept in QSettings (organisation "Tarsen", application
// "Tunewright"; TUNEWRIGHT_SETTINGS_FILE names an INI file instead). Values are
// cached and read from any thread under one mutex; a malformed or out-of-range
// stored value falls back to its default with a log line and a sentence in
// Problems(), which the programs show to the user.
class UTILITIES_EXPORT Preferences
{
public:
    static Preferences &Instance();

    bool AdvancedFeatures() const;
    void AdvancedFeatures(bool on);
    bool HideSettings() const;
    void HideSettings(bool on);
    // Off while a scan page is current: changes made then are kept but not applied.
    bool DynamicPreferences() const;
    void DynamicPreferences(bool on);
    bool Trace() const;
    void Trace(bool on);
    // Port names never searched.
    QStringList IgnoredPorts() const;
    void IgnoredPorts(const QStringList &ports);
    // Milliseconds added to every command timeout.
    int CommTimeout() const;
    void CommTimeout(int ms);
    float CommTimeoutFactor() const;
    void CommTimeoutFactor(float factor);
    // Device paths searched like serial ports (pseudo-terminals, for example):
    // TUNEWRIGHT_EXTRA_PORTS (":"-separated) first, then the stored list, no duplicates.
    QStringList ExtraPorts() const;
    void ExtraPorts(const QStringList &ports);
    // Adds one path for this run only (not stored).
    void AddExtraPort(const QString &port);

    // Searches try the line settings a port's radio last answered at first (default on).
    bool RememberLineSettings() const;
    // Set for this run only (portwise --no-memory); the stored value is the start-up default.
    void RememberLineSettings(bool on);
    // Ports are searched one after another instead of all at once (default off), for
    // adapters that misbehave when opened together.
    bool SequentialSearch() const;
    // Set for this run only.
    void SequentialSearch(bool on);

    // Name of this bench in the ledger; empty means the host name.
    QString StationName() const;
    // Connection string of a shared ledger ("postgresql://user@host/db"); empty: the local file.
    QString Ledger() const;

    // Reads everything again from the settings store and the environment.
    void Reload();
    // The stored values refused by the last Reload, one sentence each (key, value, file,
    // why, the default used instead), starting in lower case; empty when all were good.
    QStringList Problems() const;

    static constexpr int defaultCommTimeout = 400;
    static constexpr int minCommTimeout = 100;
    static constexpr int maxCommTimeout = 60000;
    static constexpr float defaultCommTimeoutFactor = 2.0f;

private:
    Preferences();
    ~Preferences();
    std::unique_ptr<QSettings> OpenStore() const;
    void Store(const char *key, const QVariant &value);

    mutable std::mutex m_mutex;
    bool m_advanced = false;
    bool m_hideSettings = false;
    bool m_dynamic = true;
    bool m_trace = false;
    QStringList m_ignored;
    int m_commTimeout = defaultCommTimeout;
    float m_commTimeoutFactor = defaultCommTimeoutFactor;
    QStringList m_extraStored;
    QStringList m_extraEnv;
    QStringList m_extraSession;
    bool m_rememberLineSettings = true;
    bool m_sequentialSearch = false;
    QString m_stationName;
    QString m_ledger;
    QStringList m_problems;
};
