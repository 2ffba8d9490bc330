// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetCommand.h"

#include "Interruption.h"
#include "Output.h"
#include "PortwiseApplication.h"
#include "PortwiseTool.h"
#include "RadioSession.h"

#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/PlanCheck.h>
#include <tunewright/engine/ProvisioningStation.h>

#include "MirelDevice.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

#include <vector>

namespace {

// Loads and checks a plan; every problem on standard error as PLAN:LINE: why.
bool LoadPlan(Output &output, const QString &file, NetworkPlan &plan)
{
    QStringList errors;
    plan = NetworkPlan::Load(file, errors);
    // The checks run only on a plan that loaded without errors, so PlanCheck isn't given a
    // half-read one. The list therefore holds either load errors or check errors, not both.
    if (errors.isEmpty())
        errors = PlanCheck::Check(plan);
    for (const QString &e : errors)
        output.Progress(Output::Printable(e, false));
    if (errors.isEmpty())
        return true;
    // The problems were already listed one by one above, so this closing line gives their number.
    // Both callers answer the false that follows with exitUsage, before a radio is searched for or
    // written.
    output.Error(QStringLiteral("%1: %2 %3; nothing written")
                     .arg(Output::Printable(file))
                     .arg(errors.size())
                     .arg(errors.size() == 1 ? "problem" : "problems"));
    return false;
}

// Builds the one-line description of a plan that Check prints. Roles with no slots are left out:
// one server slot and two client slots give "1 server, 2 clients". A slot with another role text
// isn't counted.
QString Summary(const NetworkPlan &plan)
{
    QStringList roles;
    int servers = 0, clients = 0, peers = 0;
    for (const NetworkPlan::Slot &slot : plan.Slots()) {
        servers += slot.role == QLatin1String("server") ? 1 : 0;
        clients += slot.role == QLatin1String("client") ? 1 : 0;
        peers += slot.role == QLatin1String("peer") ? 1 : 0;
    }
    auto count = [](int n, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    if (servers)
        roles << count(servers, "server", "servers");
    if (clients)
        roles << count(clients, "client", "clients");
    if (peers)
        roles << count(peers, "peer", "peers");
    // The values go through a single arg() call, which replaces all the places in one pass. A "%2"
    // inside a network name thus stays as text.
    return QStringLiteral("%1: %2, %3, system ID %4, channel %5, %6 baud, parity %7")
        .arg(plan.Network(), plan.Type(), roles.join(QStringLiteral(", ")), plan.SystemId(), plan.Channel(),
             plan.EquipmentBaud(), plan.Parity());
}

} // namespace

FleetCommand::FleetCommand(Output &output, const Request &request) : m_output(output), m_request(request) {}

// Works in two stages. Without ports it judges the plan alone and ends there; with ports it also
// searches for the radios and compares them. A bad plan gives exitUsage, while trouble with the
// search or the radios gives exitFailed.
int FleetCommand::Check()
{
    NetworkPlan plan;
    if (!LoadPlan(m_output, m_request.file, plan))
        return PortwiseTool::exitUsage;
    if (m_request.ports.isEmpty()) {
        m_output.Line(Output::Printable(Summary(plan)));
        return PortwiseTool::exitOk;
    }
    // The radios attached now, against the plan.
    const QStringList ports = RadioSession::PortsToSearch(m_request.ports);
    RadioSession session(m_output, m_request.verbose);
    // The request holds seconds and the search takes milliseconds, so 5 becomes 5000. Zero means
    // no timeout was chosen, and the default then depends on how many ports are searched.
    const int timeout =
        m_request.timeoutSeconds > 0 ? m_request.timeoutSeconds * 1000 : RadioSearch::DefaultTimeout(ports.size());
    session.Search(ports, timeout);
    if (PortwiseApplication::HasError())
        return PortwiseTool::exitFailed;
    // These are borrowed pointers: the session keeps the devices, so it must outlive this list and
    // its radios must stay in place until CheckRadios returns.
    std::vector<MirelDevice *> radios;
    for (RadioSession::Radio &radio : session.Radios())
        radios.push_back(radio.device.get());
    const QStringList problems = PlanCheck::CheckRadios(plan, radios, &Ledger::Default());
    for (const QString &p : problems + session.Problems())
        m_output.Progress(Output::Printable(p, false));
    int fitting = 0;
    for (const RadioSession::Radio &radio : session.Radios()) {
        bool fits = true;
        // A problem belongs to a radio when its text starts with the port, a colon and a space.
        // The colon keeps "COM1" from claiming a line about "COM10". This relies on the wording
        // from CheckRadios, so change both together.
        for (const QString &p : problems)
            fits = fits && !p.startsWith(radio.port + QStringLiteral(": "));
        fitting += fits ? 1 : 0;
    }
    m_output.Line(Output::Printable(Summary(plan)));
    m_output.Line(QStringLiteral("%1 of %2 radios found fit the plan").arg(fitting).arg(session.Radios().size()));
    // Stricter than the count above: a session problem, or a plan problem that names no port,
    // lowers no radio's fit but still fails the command. "2 of 2 radios found fit the plan" can
    // therefore come with exitFailed.
    return problems.isEmpty() && session.Problems().isEmpty() ? PortwiseTool::exitOk : PortwiseTool::exitFailed;
}

// Connects to the station's signals, starts it, then runs an event loop until it finishes, and
// reports at the end. The connections must come before Start, since signals sent during Start
// would otherwise be lost.
int FleetCommand::Provision()
{
    NetworkPlan plan;
    if (!LoadPlan(m_output, m_request.file, plan))
        return PortwiseTool::exitUsage;
    const QStringList ports = m_request.ports.isEmpty() ? QStringList() : RadioSession::PortsToSearch(m_request.ports);

    ProvisioningStation station;
    // One value sets both the step and the search timeout, in milliseconds. Without it the station
    // keeps its own settings.
    if (m_request.timeoutSeconds > 0) {
        station.StepTimeout(m_request.timeoutSeconds * 1000);
        station.SearchTimeout(m_request.timeoutSeconds * 1000);
    }
    QJsonArray refused;
    bool finished = false;
    QObject::connect(&station, &ProvisioningStation::finished, [&]() { finished = true; });
    // A refused radio is remembered as well as reported, because a single refusal makes the whole
    // run end in exitFailed.
    QObject::connect(&station, &ProvisioningStation::radioRefused, [&](QString port, QString reason) {
        refused.append(QJsonObject{{"port", port}, {"reason", reason}});
        m_output.Progress(Output::Printable(QStringLiteral("%1: left untouched: %2").arg(port, reason), false));
    });
    // Lines for what happens in this run; the slots read from the ledger at the start are
    // counted in the progress only.
    bool started = false;
    // Counts slots that became verified after Start, including radios that were already
    // provisioned. It is only compared with zero at the end.
    int handled = 0;
    QObject::connect(&station, &ProvisioningStation::slotChanged, [&](int index) {
        const ProvisioningStation::SlotStatus &s = station.Slots()[static_cast<size_t>(index)];
        // Another station's radios show in the progress only.
        if (!started || !station.WatchedPorts().contains(s.port))
            return;
        // The same index is used for the slot's status and for its plan entry, so both lists must
        // keep the same order.
        const NetworkPlan::Slot &slot = station.Plan().Slots()[static_cast<size_t>(index)];
        const QString who = QStringLiteral("%1: %2 (%3)").arg(s.port, slot.label, slot.role);
        if (s.state == ProvisioningStation::ssWriting && !s.port.isEmpty())
            m_output.Progress(Output::Printable(QStringLiteral("%1: writing %2 %3").arg(who, s.model, s.mac), false));
        else if (s.state == ProvisioningStation::ssFailed)
            m_output.Progress(Output::Printable(QStringLiteral("%1: failed: %2").arg(who, s.reason), false));
        // Kept apart from the printing below so that JSON runs count too; otherwise a successful
        // single run with JSON would end as "no radio was provisioned".
        if (s.state == ProvisioningStation::ssVerified)
            ++handled;
        if (s.state == ProvisioningStation::ssVerified && !m_request.json)
            m_output.Line(Output::Printable(QStringLiteral("%1: %2 %3 %4 — %5")
                                                .arg(who, s.model, s.mac,
                                                     s.reverified ? QStringLiteral("already provisioned, verified")
                                                                  : QStringLiteral("written and verified"),
                                                     station.ProgressText()),
                                            false));
    });

    if (!station.Start(plan, ports, m_request.once)) {
        for (const QString &e : station.PlanErrors())
            m_output.Progress(Output::Printable(e, false));
        m_output.Error(station.StartError());
        return PortwiseTool::exitUsage;
    }
    // Set only after Start returns, which keeps slotChanged signals sent during Start silent and
    // uncounted.
    started = true;
    if (!m_request.json)
        m_output.Line(QStringLiteral("%1: %2, system ID %3 — %4")
                          .arg(Output::Printable(plan.Network()), plan.Type())
                          .arg(station.SystemId())
                          .arg(station.ProgressText()));
    if (!m_request.once)
        m_output.Progress(QStringLiteral("watching %1; Ctrl-C stops")
                              .arg(ports.isEmpty() ? QStringLiteral("every serial port") : ports.join(", ")));

    // Until the station is done; Ctrl-C lets the writes in progress finish first.
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(50);
    bool told = false;
    // Polls every 50 ms for an interruption, the end of the run or a caught error. Stop is called
    // once, guarded by told, and doesn't end the loop itself: that waits for the finished signal,
    // so writes in progress can complete.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&]() {
        if (Interruption::Requested() && !told) {
            told = true;
            m_output.Progress(QStringLiteral("interrupted; finishing the writes in progress"));
            station.Stop();
        }
        if (finished || PortwiseApplication::HasError())
            loop.quit();
    });
    tick.start();
    // If the station already finished during Start, there is nothing to wait for.
    if (!finished)
        loop.exec();
    // A caught error returns before the report, so no JSON document is written in that case.
    if (PortwiseApplication::HasError()) {
        m_output.Error(PortwiseApplication::CaughtError());
        return PortwiseTool::exitFailed;
    }

    const bool failed = station.Failures() > 0 || !refused.isEmpty();
    if (m_request.json) {
        QJsonArray slotList;
        // Lists every slot of the plan, also those this run didn't touch, with the status found
        // through the slot's own index.
        for (const NetworkPlan::Slot &slot : plan.Slots()) {
            const ProvisioningStation::SlotStatus &s = station.Slots()[static_cast<size_t>(slot.index)];
            slotList.append(QJsonObject{{"label", slot.label},
                                        {"role", slot.role},
                                        {"state", ProvisioningStation::StateText(s.state)},
                                        {"reason", s.reason},
                                        {"mac", s.mac},
                                        {"port", s.port},
                                        {"model", s.model},
                                        {"reverified", s.reverified}});
        }
        m_output.Json(QJsonDocument(QJsonObject{{"network", plan.Network()},
                                                {"type", plan.Type()},
                                                {"system_id", static_cast<int>(station.SystemId())},
                                                {"channel", plan.Channel()},
                                                {"done", station.Done()},
                                                {"total", station.Total()},
                                                {"failed", station.Failures()},
                                                {"slots", slotList},
                                                {"refused", refused}}));
    } else {
        m_output.Line(station.ProgressText());
    }
    // The ledger's status is shown for information and doesn't change the exit code.
    const QString ledgerState = Ledger::Default().StatusText();
    if (!ledgerState.isEmpty())
        m_output.Progress(ledgerState);
    if (failed)
        return PortwiseTool::exitFailed;
    // A single run must verify at least one radio to succeed. A watching run that is stopped
    // before any radio appears still ends in exitOk.
    if (m_request.once && handled == 0) {
        m_output.Error(QStringLiteral("no radio was provisioned"));
        return PortwiseTool::exitFailed;
    }
    return PortwiseTool::exitOk;
}
