// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/DevicesFound.h>
#include "SerialSettings.h"

#include <QList>
#include <QMetaObject>
#include <QMetaType>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <chrono>
#include <sstream>
#include <string>

class QueryDevice;
class SearchManager;

// One search for radios over a set of ports, from start to a single Ended with the
// outcome of every port: which ports to search, a model object in the found set for
// each radio found, lost radios, ports that vanish or are no serial device, a
// cancelled search and one watchdog. The scan pages and portwise each own one and
// drive it the same way; the search manager (not owned) keeps the queries.
class RadioSearch : public QObject
{
    Q_OBJECT

public:
    // How the search of one port ended.
    enum class PortOutcome {
        Pending,      ///< still being searched
        Found,        ///< a radio answered; it is in the found set
        NotFound,     ///< no radio answered at any rate
        PortError,    ///< the port reported an error
        Lost,         ///< a radio answered once, then stopped answering
        Missing,      ///< the port is not there, or went away during its search
        Refused,      ///< not a serial device; never opened
        Unsupported,  ///< a radio answered, but its model is not one we know
        Cancelled,    ///< the search was cancelled before the port had an outcome
        TimedOut,     ///< the search ran out of time before the port had an outcome
        NoPermission, ///< this user may not open the port
        Garbled,      ///< something answered, but never the way a radio does
    };

    struct PortResult
    {
        QString port;
        PortOutcome outcome = PortOutcome::Pending;
        QSerialPort::SerialPortError error = QSerialPort::NoError;
        QString text;                   // what the technician reads; empty for a radio
        DevicesFound::DevicePtr device; // the radio, when found
        SerialSettings found;           // the line settings it answered under
    };

    RadioSearch(SearchManager *manager, DevicesFound *found, QObject *parent = nullptr);
    // A running search is cancelled: its ports are closed and its queue dropped.
    ~RadioSearch() override;

    // The ports a full search covers now: those the system lists (extra ports
    // included) that the preferences do not ignore.
    static QList<QString> PresentPorts();
    // The time a search of `portCount` ports may take, from the communication timeout.
    static int DefaultTimeout(int portCount);

    // Starts a search of the present ports, or of exactly `ports`; a running search is
    // cancelled first. Ended always follows: at once when no port needs opening,
    // otherwise from the event loop.
    void Start();
    void Start(const QList<QString> &ports);
    // Ends a running search at once (Ended is emitted before this returns).
    void Cancel();

    bool Running() const { return m_running; }
    // Bound of one search in milliseconds; 0 derives it from the number of ports.
    void Timeout(int ms) { m_timeoutMs = ms; }
    int Timeout() const { return m_timeoutMs; }

    QList<QString> Ports() const;
    QList<PortResult> Results() const { return m_results; }
    PortResult Result(const QString &port) const;
    int FoundCount() const { return Count(PortOutcome::Found); }
    int EndedCount() const;
    int Total() const { return m_results.size(); }

signals:
    void Started(QList<QString> ports);
    // A port was opened at a line setting (progress).
    void PortOpened(SerialSettings settings);
    // No answer at any rate on `port`; a reset is being tried.
    void ResetTried(QString port);
    // One port has its outcome.
    void PortEnded(RadioSearch::PortResult result);
    // Every port has its outcome; once per Start.
    void Ended(QList<RadioSearch::PortResult> results);

private:
    int Count(PortOutcome outcome) const;
    PortResult *Pending(const QString &port);
    void Record(PortResult &result, PortOutcome outcome, const QString &text,
                QSerialPort::SerialPortError error = QSerialPort::NoError);
    void EndIfDone();
    void Finish();
    void StopPending(PortOutcome outcome, const QString &text);
    void ConnectManager();
    void DisconnectManager();

    void OnFound(QueryDevice *dev);
    void OnNotFound(std::string port, std::ostringstream &, std::ostringstream &tooltip, std::chrono::milliseconds);
    void OnReset(std::string port, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds);
    void OnError(SerialSettings settings);
    void OnLost(QueryDevice *dev, SerialSettings &settings);
    void OnOpened(SerialSettings settings);
    void OnWatchdog();

    SearchManager *m_manager = nullptr;
    DevicesFound *m_found = nullptr;
    QList<PortResult> m_results;
    QList<QMetaObject::Connection> m_connections;
    QTimer m_watchdog;
    int m_timeoutMs = 0;
    bool m_running = false;
    // Counts the searches, so that a finish queued for an earlier one is dropped.
    unsigned m_generation = 0;
};

Q_DECLARE_METATYPE(RadioSearch::PortResult)
