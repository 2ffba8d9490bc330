// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/NetworkPlan.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Ledger;
class MirelDevice;

// The rules between the radios of a network plan, checked before anything is written:
// the roles the type needs (one server; a point-to-point link exactly one server and
// one client; peers only in peer networks), models that can take their slot's role,
// system ID, channel, baud rate and common settings valid for every model the plan
// names, unique labels and pinned MAC addresses. Each problem is "PLAN:LINE: ...". The
// per-model checks are those of the settings plan, the peer rule that of the clone
// rules. Also checks radios attached now against the plan. Stateless.
class PlanCheck
{
public:
    // Every problem of the plan; empty when it may be provisioned.
    static QStringList Check(const NetworkPlan &plan);

    // Whether `device` may take `slot` of `plan`; false with `why` for people.
    static bool CanTake(const NetworkPlan &plan, const NetworkPlan::Slot &slot, const MirelDevice &device,
                        QString &why);
    // Why a radio fits no open slot: the roles open and why its model takes none of them.
    static QString NoSlotReason(const NetworkPlan &plan, const std::vector<int> &openSlots, const MirelDevice &device);

    // Problems of the radios attached now (one "PORT: ..." each): a radio that fits no
    // open slot of the plan (slots taken in `ledger` by other radios are not open), a radio
    // recorded in `ledger` under another network. `radios` are the found radios (not
    // owned); `ledger` may be null.
    static QStringList CheckRadios(const NetworkPlan &plan, const std::vector<MirelDevice *> &radios, Ledger *ledger);

    // A radio object of model `model` ("TQ6620", "PK6680", ...) with a fresh image of
    // setup script `script` (which picks a model's channel block), to check values
    // against; null for an unknown model.
    static std::unique_ptr<MirelDevice> SampleOf(const QString &model, int script = 1);
    // How many setup scripts pick different channel blocks (0 to 3: the three listed and any other).
    static constexpr int scriptVariants = 4;
    // The model names a plan may give.
    static QStringList KnownModels();

private:
    // Why `device` cannot take `slot`; each "PLAN:LINE: ..." when `located`.
    static QStringList Misfits(const NetworkPlan &plan, const NetworkPlan::Slot &slot, const MirelDevice &device,
                               bool located);
};
