// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/LedgerEvent.h>

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class Ledger;
class NetworkPlan;

// The acceptance report of one provisioned network, read from the ledger alone: the
// network's facts from its plan event and, slot by slot, the radio written into it, the
// settings written, the verification outcome, the image digests before and after, loopback
// results, and the station, operator and time. Slots the plan names but nobody provisioned,
// and failed ones, stand out. A value built on the caller's thread; FleetReportPrinter
// prints its HTML.
class FleetReport
{
public:
    enum class SlotState {
        Missing,    // no radio was provisioned into the slot
        InProgress, // a write began and has not ended (or never will)
        Verified,   // written (or found as planned) and read back equal
        Failed      // the last attempt failed; its outcome says why
    };

    // A slot as the plan names it, in plan order.
    struct PlannedSlot
    {
        QString label;
        QString role;
    };

    struct Slot
    {
        QString label;
        QString role;
        SlotState state = SlotState::Missing;
        // The slot's last provisioning event.
        std::optional<LedgerEvent> event;
        // The named settings written into its radio (never the key).
        QVariantMap written;
        // Loopback tests of its radio since it was provisioned, oldest first.
        QList<LedgerEvent> loopbacks;
    };

    // The report of `network`. With `planned` (the plan's slots in order) every slot is
    // listed, provisioned or not; without, the slots the ledger knows, in the order they
    // were first provisioned.
    static FleetReport Read(Ledger &ledger, const QString &network, const QList<PlannedSlot> &planned = {});
    // The slots of `plan`, in its order.
    static QList<PlannedSlot> Planned(const NetworkPlan &plan);

    QString Network() const { return m_network; }
    // Whether the ledger holds the network's plan event.
    bool Known() const { return m_plan.has_value(); }
    // Why the ledger could not be read; empty when it could.
    QString Problem() const { return m_problem; }
    // The network's facts as recorded when its plan was first used (type, system_id, channel,
    // equipment_baud, parity, digest); empty when unknown.
    QVariantMap Facts() const;
    const QList<Slot> &Slots() const { return m_slots; }
    int Count(SlotState state) const;

    // The report as a complete HTML document; every text from a radio, a plan or the ledger
    // is escaped. Its one table of slots has a header row that printing repeats on every page.
    QString Html() const;
    // "Acceptance report: NETWORK", for window titles and document names.
    QString Title() const;

    // The words a state is shown in ("Verified", "Not provisioned").
    static QString StateText(SlotState state);
    // A network type or role of a plan in people's words ("Point-to-multipoint", "Server").
    static QString Words(const QString &planWord);

private:
    QString m_network;
    QString m_problem;
    std::optional<LedgerEvent> m_plan;
    QList<Slot> m_slots;
};
