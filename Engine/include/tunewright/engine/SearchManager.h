// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandSet.h"
#include "MirelEvent.h"
#include "SerialSettings.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <mutex>
#include <queue>
#include <sstream>
#include <string>

class QueryDevice;

// Runs the search for radios over the serial ports, all at once (one after another
// with the SequentialSearch preference), counts the outcomes, and afterwards is the
// program's single way to reach a port: one query device per port, kept (and owned)
// for the program's life.
// Owned by the page factory; lives on the user-interface thread.
class SearchManager : public QObject
{
    Q_OBJECT

public:
    // Without `listPresentPorts` the search ports start empty: for callers that
    // only use SearchList.
    explicit SearchManager(QObject *parent = nullptr, bool listPresentPorts = true);
    ~SearchManager() override;

    void SetSearchPorts(QList<QString> ports);
    int FoundCount() const { return m_foundCount; }
    int ErrorCount() const { return m_errorCount; }
    int Total() const { return m_total; }
    bool Trace() const { return m_trace; }

    // Starts the search of the next queued port, if any.
    void SearchNext();
    // Searches exactly these ports, in this order, whether the system lists them or not.
    void SearchList(QList<QString> ports);
    // Drops the ports still waiting and zeroes the counters; ports already started run on
    // until they report or are closed.
    void CancelSearch();

    QueryDevice *FindQueryDevice(QString port) const;
    QueryDevice *FindQueryDevice(int uid) const;
    QString PortNameOf(int uid) const;
    // All queries, in creation order.
    const QList<QueryDevice *> &Queries() const { return m_queries; }

    bool IssueCommand(QString port, std::queue<std::queue<CommandSet>> list);
    // Immediate processing by the port's state machine.
    bool SwitchState(QString port, MirelEvent event);
    // Immediate processing only when the port's state machine has a row for the event in
    // its present state; false, with nothing done, otherwise. A query whose port was lost
    // is no longer found or configuring, and its machine would refuse the event by throwing.
    bool Offer(QString port, MirelEvent event);
    // Whether the port's query holds a radio it can talk to now (found or configuring).
    bool Reachable(QString port) const;
    // Queued processing by the port's state machine.
    void Activate(std::string port, MirelEvent event);
    QString StateName(QString port) const;
    void ClosePort(QString port);
    void CloseAll();
    void IgnoreParityError(std::string port, bool ignore);

signals:
    void SearchBegun(QString firstPort);
    void DeviceOpened(SerialSettings settings);
    void DeviceError(SerialSettings settings);
    void DeviceContacted(QueryDevice *dev);
    void DeviceNotFound(std::string port, std::ostringstream &deviceLbl, std::ostringstream &tooltip,
                        std::chrono::milliseconds timeSpan);
    void DeviceReset(std::string port);
    void DeviceReset(std::string port, std::ostringstream &deviceLbl, std::ostringstream &tooltip,
                     std::chrono::milliseconds timeSpan);
    void DeviceFound(QueryDevice *dev);
    void DeviceLost(QueryDevice *dev, SerialSettings &settings);
    void SearchComplete();
    void BatchResponse(std::queue<CommandSet> batch);

public slots:
    void SearchAll();
    void SearchSpecific(QString port);
    void Trace(bool checked);

private slots:
    void DeviceContacted(int uid, SerialSettings settings);
    void DeviceLost(int uid, SerialSettings settings);
    void DeviceFound(int uid, std::string port, std::ostringstream &deviceIdentity, std::chrono::milliseconds span);
    void DeviceNotFound(int uid, std::string port, std::ostringstream &deviceLbl, std::ostringstream &tooltip,
                        std::chrono::milliseconds timeSpan);
    void DeviceReset(int uid, std::string port, std::ostringstream &deviceLbl, std::ostringstream &tooltip,
                     std::chrono::milliseconds timeSpan);
    void DeviceReset(int uid, std::string port);
    void PortStatus(int uid, SerialSettings settings);
    void DeviceError(int uid, SerialSettings settings);
    void RetrieveResponse(int uid, std::queue<CommandSet> batch);

private:
    QueryDevice *CreateQuery();
    void Begin(const QList<QString> &ports);
    bool SearchDone() const { return m_foundCount + m_errorCount == m_total; }

    QList<QString> m_searchPorts;
    std::queue<QString> m_searchQueue;
    std::mutex m_queueLock;
    bool m_trace = true;
    int32_t m_foundCount = 0;
    int32_t m_errorCount = 0;
    int32_t m_total = 0;
    QList<QueryDevice *> m_queries;
};
