// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioSession.h"

#include "Interruption.h"
#include "MirelDevice.h"
#include "Output.h"
#include <tunewright/engine/PortProblem.h>
#include "PortwiseApplication.h"
#include "Preferences.h"
#include "QueryDevice.h"
#include "RadioReport.h"
#include <tunewright/engine/SearchManager.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

// Searches serial ports and keeps the radios that answer. Search starts the engine's RadioSearch
// and waits in WaitUntil, whose local event loop lets the search's signals arrive; OnPortEnded
// then adds each radio found to m_radios. Afterwards RadioOn looks a radio up by port, and
// Problems and ProblemOf explain the ports without one from the results of the last search. The
// search and its manager serve every search of the session.
RadioSession::RadioSession(Output &output, bool verbose, QObject *parent)
    : QObject(parent), m_output(output), m_verbose(verbose)
{
    // Every search goes through SearchList, so the system's port list is not needed here.
    m_manager = new SearchManager(nullptr, false);
    m_manager->Trace(m_verbose);
    m_search = new RadioSearch(m_manager, &m_found, this);
    connect(m_search, &RadioSearch::PortEnded, this, &RadioSession::OnPortEnded);
    connect(m_search, &RadioSearch::ResetTried, this, [this](QString port) {
        m_output.Progress(QStringLiteral("%1: no answer at any rate, trying a reset").arg(port));
    });
    connect(m_search, &RadioSearch::PortOpened, this, [this](SerialSettings settings) {
        if (m_verbose)
            m_output.Progress(QStringLiteral("%1: trying %2 baud%3")
                                  .arg(QString::fromStdString(settings.PortName()))
                                  .arg(settings.Baud())
                                  .arg(settings.Parity() == QSerialPort::MarkParity ? " (mark parity)" : ""));
    });
}

RadioSession::~RadioSession()
{
    // The session first, so that a search still running closes its ports itself.
    delete m_search;
    m_search = nullptr;
    // The radios hold query pointers obtained from the manager, so they are dropped before it is
    // deleted.
    m_radios.clear();
    m_found.Empty();
    m_manager->CloseAll();
    delete m_manager;
}

QStringList RadioSession::PortsToSearch(const QStringList &requested)
{
    if (!requested.isEmpty()) {
        QStringList ports;
        for (const QString &name : requested) {
            const QString port = PortProblem::ResolvePath(name);
            // Names are compared after resolving, so two names that lead to the same path are
            // searched once, in the order first given.
            if (ports.contains(port))
                continue;
            Preferences::Instance().AddExtraPort(port);
            ports << port;
        }
        return ports;
    }
    return RadioSearch::PresentPorts();
}

// Returns true only if `done` holds at the end and the application has no error. `done` is called
// repeatedly, on each tick and again after the loop, so it must be cheap and free of side effects.
bool RadioSession::WaitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    // The condition is polled, so a wait can end about 20 ms after it is met.
    tick.setInterval(20);
    bool told = false;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&]() {
        if (Interruption::Requested() && Interruption::Held() && !told) {
            std::fprintf(stderr, "portwise: interrupted; finishing the write first so the radio is not left "
                                 "half-written\n");
            told = true;
        }
        // An interruption ends the wait only while it is not held; once a hold is released, the
        // next tick sees the request and quits.
        const bool interrupted = Interruption::Requested() && !Interruption::Held();
        if (done() || PortwiseApplication::HasError() || interrupted || clock.elapsed() >= ms)
            loop.quit();
    });
    tick.start();
    // A condition already met returns without entering the loop.
    if (!done() && !PortwiseApplication::HasError())
        loop.exec();
    return done() && !PortwiseApplication::HasError();
}

RadioSession::Radio *RadioSession::RadioOn(const QString &port)
{
    // The pointer leads into m_radios, so it must not be used after a later Search of the same
    // port, which erases the entry.
    for (Radio &radio : m_radios)
        if (radio.port == port)
            return &radio;
    return nullptr;
}

QStringList RadioSession::Problems() const
{
    QStringList problems;
    for (const RadioSearch::PortResult &result : m_search->Results()) {
        const QString why = ProblemOf(result.port);
        if (!why.isEmpty())
            problems << QStringLiteral("%1: %2").arg(result.port, why);
    }
    return problems;
}

QString RadioSession::ProblemOf(const QString &port) const
{
    // Only ports of the last search have an outcome.
    const RadioSearch::PortResult result = m_search->Result(port);
    // A port that was not searched yields a result with another port name. The empty name is
    // refused separately, since it would match a result whose port is empty.
    if (port.isEmpty() || result.port != port)
        return QString();
    switch (result.outcome) {
    case RadioSearch::PortOutcome::Found:
        return QString();
    case RadioSearch::PortOutcome::NotFound:
        return QStringLiteral("no radio answered at any rate");
    case RadioSearch::PortOutcome::Pending:
        return QStringLiteral("still searching");
    default:
        return result.text;
    }
}

void RadioSession::OnPortEnded(RadioSearch::PortResult result)
{
    // Of the failures, only these three are reported at once; the others, such as NotFound, stay
    // silent here and are left to Problems.
    if (result.outcome != RadioSearch::PortOutcome::Found) {
        if (result.outcome == RadioSearch::PortOutcome::Lost ||
            result.outcome == RadioSearch::PortOutcome::Unsupported ||
            result.outcome == RadioSearch::PortOutcome::Garbled)
            m_output.Progress(QStringLiteral("%1: %2").arg(result.port, result.text));
        return;
    }
    auto device = sharedptr::SharedPtr<MirelDevice>::DynamicCast(result.device);
    // A device of another type casts to null and is ignored, and a port that already has a radio
    // keeps it, so m_radios holds at most one entry per port.
    if (!device || RadioOn(result.port))
        return;
    Radio radio;
    radio.port = result.port;
    radio.query = m_manager->FindQueryDevice(result.port);
    radio.found = result.found;
    radio.device = device;
    m_output.Progress(QStringLiteral("%1: found %2").arg(result.port, RadioReport::Shown(device->Identity())));
    m_radios.push_back(radio);
}

bool RadioSession::Search(const QStringList &ports, int timeoutMs, int untilFound)
{
    // Radios of an earlier search of these ports are found again or not at all.
    for (auto it = m_radios.begin(); it != m_radios.end();) {
        // Radios on ports outside this search are kept.
        if (ports.contains(it->port))
            it = m_radios.erase(it);
        else
            ++it;
    }
    m_output.Progress(QStringLiteral("searching %1 ...").arg(ports.join(", ")));
    m_search->Timeout(timeoutMs);
    m_search->Start(ports);
    const size_t before = m_radios.size();
    WaitUntil(
        [&]() {
            // Only radios added since `before` count: with two kept from other ports and
            // untilFound 1, the wait ends at three. With untilFound 0 it lasts until the search
            // stops.
            return !m_search->Running() ||
                   (untilFound > 0 && m_radios.size() - before >= static_cast<size_t>(untilFound));
        },
        // The session's own watchdog ends the search; this is only a backstop.
        timeoutMs + 5000);
    // Interrupted, or enough radios: the ports still searched are closed.
    m_search->Cancel();
    // False means that a port timed out; true does not mean that a radio was found, as ports
    // without an answer also end here.
    for (const RadioSearch::PortResult &result : m_search->Results()) {
        if (result.outcome == RadioSearch::PortOutcome::TimedOut)
            return false;
    }
    return true;
}
