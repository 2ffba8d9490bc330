#pragma once

#include "SerialSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class MirelDevice;
class Output;
class QueryDevice;
class SearchManager;

// portwise's link to the radios: owns the search manager (and through it one query
// per searched port), runs a bounded search over the chosen ports and keeps a model
// object for every radio found. Created by the tool for one command.
class RadioSession : public QObject
{
    Q_OBJECT

public:
    struct Radio
    {
        QString port;
        QueryDevice *query = nullptr;          // owned by the search manager
        std::unique_ptr<MirelDevice> device;   // the model object made from the image read
        SerialSettings found;                  // the line settings the radio answered under
    };

    RadioSession(Output &output, bool verbose, QObject *parent = nullptr);
    ~RadioSession() override;

    // The ports a search covers: the `requested` paths (each added to the extra ports
    // for this run), or every present port that the preferences do not ignore.
    static QStringList PortsToSearch(const QStringList &requested);
    // Bound for a search of `portCount` ports, from the communication timeout.
    static int DefaultSearchTimeout(int portCount);

    // Searches `ports`; returns when each has an outcome, when `untilFound` radios were
    // found (0: no such limit) or when `timeoutMs` passed. False only on the timeout.
    bool Search(const QStringList &ports, int timeoutMs, int untilFound = 0);

    std::vector<Radio> &Radios() { return m_radios; }
    Radio *RadioOn(const QString &port);
    SearchManager *Manager() const { return m_manager; }
    // Ports of the last search whose radio was not found, with the reason.
    const QStringList &Problems() const { return m_problems; }

    // Runs the event loop until `done()` holds or `ms` pass; false on the bound or
    // when an error was caught while handling events.
    static bool WaitUntil(const std::function<bool()> &done, int ms);

private:
    void OnFound(QueryDevice *query);

    Output &m_output;
    bool m_verbose = false;
    SearchManager *m_manager = nullptr;
    std::vector<Radio> m_radios;
    QStringList m_problems;
    QStringList m_lost;
    bool m_complete = false;
};
