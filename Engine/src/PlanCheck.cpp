// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/PlanCheck.h>

#include <tunewright/engine/CloneRules.h>
#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/RadioSettings.h>
#include <tunewright/engine/SettingsPlan.h>

#include "DeviceFactory.h"
#include "MirelDevice.h"

#include <map>
#include <set>

namespace {

// The system ID a check plans with: the one written, or any valid one while it is drawn later.
unsigned CheckedSystemId(const NetworkPlan &plan)
{
    // ProvisioningStation draws a random ID from 0 to 255, so the 0 used here is a value a real
    // run could get too.
    return plan.RandomSystemId() ? 0u : plan.SystemId().toUInt();
}

QString RoleText(const QString &role)
{
    return role == QLatin1String("peer") ? QStringLiteral("a peer") : QStringLiteral("a ") + role;
}

} // namespace

// SampleOf looks names up here after turning them to upper case, so an entry must be written in
// upper case to be found. Check tries the models in this order when a plan names none.
QStringList PlanCheck::KnownModels()
{
    return {"TQ6620", "PK6620", "TQ6680", "PK6680", "HJ5530", "WN318", "PK318", "HJ7750", "PK7750"};
}

// Builds a device from a made-up memory image, so that a plan can be tested with no radio
// connected. Returns null for a name outside KnownModels and when the factory makes something
// other than a MirelDevice. The caller owns the result.
std::unique_ptr<MirelDevice> PlanCheck::SampleOf(const QString &model, int script)
{
    const QString name = model.trimmed().toUpper();
    if (!KnownModels().contains(name))
        return nullptr;
    // A fresh image carrying only the part number and the usual setup script, which is all
    // a model's ranges depend on.
    std::vector<char> image(256, '\0');
    const bool series318 = name.endsWith(QLatin1String("318"));
    // The part number puts the digits before the letters: "TQ6620" becomes "6620TQ". The names
    // ending in 318 go in unchanged, as "WN318".
    const QByteArray part = series318 ? name.toLatin1() : name.mid(2, 4).toLatin1() + name.left(2).toLatin1();
    // Six characters at most fill 0x90 to 0x95, so they stay clear of the script digits at 0x9D.
    for (int i = 0; i < part.size(); ++i)
        image[static_cast<size_t>(0x90 + i)] = part[i];
    // The script number is stored as two decimal digits in text: 3 gives '0' and '3', 12 gives '1'
    // and '2'.
    image[0x9D] = static_cast<char>('0' + (script / 10) % 10);
    image[0x9E] = static_cast<char>('0' + script % 10);
    std::unique_ptr<Device> made(DeviceFactory::Get().CreateDevice(image));
    auto *device = dynamic_cast<MirelDevice *>(made.get());
    if (!device)
        return nullptr;
    // Ownership moves only after the cast has succeeded; on the null return above, `made` still
    // deletes the device.
    made.release();
    return std::unique_ptr<MirelDevice>(device);
}

// Collects the problems of the whole plan instead of stopping at the first, except for a plan
// without radios, where the later rules have nothing to test. An empty list lets
// ProvisioningStation::Start go on; anything else stops it before it touches a port.
QStringList PlanCheck::Check(const NetworkPlan &plan)
{
    QStringList problems;
    const std::vector<NetworkPlan::Slot> &planSlots = plan.Slots();
    const QString type = plan.Type();
    const int radiosLine = plan.LineOf(QStringLiteral("radios"));
    if (planSlots.empty()) {
        problems << plan.Located(radiosLine, QStringLiteral("the plan has no radios"));
        return problems;
    }

    // Roles the type needs.
    std::map<QString, std::vector<const NetworkPlan::Slot *>> byRole;
    for (const NetworkPlan::Slot &slot : planSlots)
        byRole[slot.role].push_back(&slot);
    // Asking for a role nobody has adds an empty list to byRole and gives 0. The front() and [1]
    // lookups below therefore stand behind a count that proves the element exists.
    const auto count = [&](const char *role) { return static_cast<int>(byRole[QLatin1String(role)].size()); };
    if (plan.PeerType()) {
        for (const char *role : {"server", "client"}) {
            if (count(role) > 0)
                problems << plan.Located(
                    byRole[QLatin1String(role)].front()->line,
                    QStringLiteral("a %1 network has only peers, not %2").arg(type, RoleText(QLatin1String(role))));
        }
        if (type == NetworkPlan::peerToPeer && count("peer") != 2)
            problems << plan.Located(
                radiosLine,
                QStringLiteral("a peer-to-peer network has exactly two peers; this plan has %1").arg(count("peer")));
        if (type == NetworkPlan::peerToMultipeer && count("peer") < 2)
            problems << plan.Located(radiosLine, QStringLiteral("a peer-to-multipeer network needs at least two "
                                                                "peers; this plan has %1")
                                                     .arg(count("peer")));
    } else if (!type.isEmpty()) {
        // A plan with an empty type gets none of these role rules, nor the search for a fitting
        // model further down.
        if (count("peer") > 0)
            problems << plan.Located(byRole[QStringLiteral("peer")].front()->line,
                                     QStringLiteral("a %1 network has a server and clients, not peers").arg(type));
        if (count("server") == 0)
            problems << plan.Located(radiosLine,
                                     QStringLiteral("a %1 network needs one server; this plan has none").arg(type));
        else if (count("server") > 1)
            problems << plan.Located(
                byRole[QStringLiteral("server")][1]->line,
                QStringLiteral("a %1 network has one server; this plan has %2").arg(type).arg(count("server")));
        // With two or more clients the message points at the second, the first one too many. With
        // none there is no client line to show, so it points at the radios line.
        if (type == NetworkPlan::pointToPoint && count("client") != 1)
            problems << plan.Located(
                count("client") > 1 ? byRole[QStringLiteral("client")][1]->line : radiosLine,
                QStringLiteral("a point-to-point link has exactly one client; this plan has %1").arg(count("client")));
        if (type == NetworkPlan::pointToMultipoint && count("client") == 0)
            problems << plan.Located(radiosLine, QStringLiteral("a point-to-multipoint network needs at least one "
                                                                "client; this plan has none"));
    }

    // Unique labels and pinned radios.
    std::map<QString, int> labels;
    std::map<QString, int> macs;
    // The first use of a label or mac stays in its map, so a third use is also reported against
    // the first line. Labels must be unique because the ledger's claims are kept by label: two
    // slots sharing one would share a claim.
    for (const NetworkPlan::Slot &slot : planSlots) {
        const auto label = labels.find(slot.label);
        if (label != labels.end())
            problems << plan.Located(
                slot.line,
                QStringLiteral("the label '%1' is used twice (first on line %2)").arg(slot.label).arg(label->second));
        else
            labels[slot.label] = slot.line;
        // An empty mac means the slot is not pinned. Without this skip, two unpinned slots would
        // count as the same mac pinned twice.
        if (slot.mac.isEmpty())
            continue;
        const auto mac = macs.find(slot.mac);
        if (mac != macs.end())
            problems << plan.Located(
                slot.macLine,
                QStringLiteral("the mac %1 is pinned twice (first on line %2)").arg(slot.mac).arg(mac->second));
        else
            macs[slot.mac] = slot.macLine;
    }

    // Every model the plan names takes its role and the network's settings; the same
    // checks a radio of that model gets before it is written.
    bool anyModel = false;
    // The slot is copied, since its mac is cleared below and the plan must stay as it is. With the
    // mac left in, Misfits would compare the pin with the sample's address and refuse the slot.
    for (NetworkPlan::Slot slot : planSlots) {
        if (slot.model.isEmpty())
            continue;
        // The samples are of no radio in particular.
        slot.mac.clear();
        anyModel = true;
        // A radio of the model may run any setup script: the plan fits when one takes it.
        QStringList first;
        bool fits = false;
        for (int script = 0; script < scriptVariants && !fits; ++script) {
            const std::unique_ptr<MirelDevice> sample = SampleOf(slot.model, script);
            if (!sample)
                break;
            const QStringList misfits = Misfits(plan, slot, *sample, true);
            // The first script without misfits ends the loop. If none fits, the misfits kept from
            // script 1 are reported, so the messages describe one variant and not a mixture.
            fits = misfits.isEmpty();
            if (script == 1)
                first = misfits;
        }
        if (!fits)
            problems << first;
    }
    // Runs only when no slot names a model. One named model is enough to skip it, and slots
    // without a model are then not tried against the known ones.
    if (!anyModel && !plan.Type().isEmpty()) {
        // No model named: at least one model must be able to take each role.
        std::set<QString> roles;
        for (NetworkPlan::Slot slot : planSlots) {
            // The first slot of a role stands for the rest: a server with three clients is tried
            // twice, not four times.
            if (!roles.insert(slot.role).second)
                continue;
            slot.mac.clear();
            QStringList reasons;
            bool fits = false;
            for (const QString &model : KnownModels()) {
                // Once a model and script fit, `fits` also keeps this inner loop from running for
                // the remaining models.
                for (int script = 0; script < scriptVariants && !fits; ++script) {
                    const std::unique_ptr<MirelDevice> sample = SampleOf(model, script);
                    QString why;
                    if (sample && CanTake(plan, slot, *sample, why))
                        fits = true;
                    else if (script == 1)
                        reasons << why;
                }
            }
            if (!fits) {
                // Several models often fail for the same reason; each text is kept once, in the
                // order it was first met.
                reasons.removeDuplicates();
                problems << plan.Located(
                    slot.line,
                    QStringLiteral("no model can be %1 of this plan: %2").arg(RoleText(slot.role), reasons.join("; ")));
            }
        }
    }
    problems.removeDuplicates();
    return problems;
}

// Gives Misfits' answer as yes or no, with the texts joined in `why` and without places in the
// plan file. `why` is overwritten on each call and is empty when the slot fits.
bool PlanCheck::CanTake(const NetworkPlan &plan, const NetworkPlan::Slot &slot, const MirelDevice &device, QString &why)
{
    const QStringList problems = Misfits(plan, slot, device, false);
    why = problems.join(QStringLiteral("; "));
    return problems.isEmpty();
}

// Tests the pin, the model and the role in that order and returns at the first that fails, so
// these give one message. Only a device that passes all three has the slot's settings tried on it,
// which may give several. An empty list means the device fits. `located` adds the place in the
// plan file, for Check; CanTake leaves it out.
QStringList PlanCheck::Misfits(const NetworkPlan &plan, const NetworkPlan::Slot &slot, const MirelDevice &device,
                               bool located)
{
    const QString model = RadioSettings::ModelName(device);
    const QString mac = RadioSettings::Address(device.MacAddress());
    auto at = [&](int line, const QString &text) { return located ? plan.Located(line, text) : text; };
    if (!slot.mac.isEmpty() && slot.mac != mac)
        return {at(slot.macLine, QStringLiteral("%1 is kept for the radio %2").arg(slot.label, slot.mac))};
    if (!slot.model.isEmpty()) {
        // The plan's spelling of a model may differ from the name a radio reports, so both sides
        // go through RadioSettings::ModelName before they are compared.
        const std::unique_ptr<MirelDevice> wanted = SampleOf(slot.model);
        if (wanted && RadioSettings::ModelName(*wanted) != model)
            return {at(slot.modelLine, QStringLiteral("%1 is for a %2, not a %3").arg(slot.label, slot.model, model))};
    }
    const bool peer = CloneRules::IsPeer(device);
    // The model is what clashes with the role, so its line is shown if the plan has one; otherwise
    // the slot's own line.
    const int roleLine = slot.modelLine > 0 ? slot.modelLine : slot.line;
    if (slot.role == QLatin1String("peer") && !peer)
        return {at(roleLine, QStringLiteral("a %1 cannot be a peer").arg(model))};
    if (slot.role != QLatin1String("peer") && peer)
        return {at(roleLine, QStringLiteral("a %1 is a peer radio and cannot be %2").arg(model, RoleText(slot.role)))};
    SettingsPlan settings;
    // The linked radio's address is not known yet; any address checks the rule.
    const QString linked = plan.LinkedSlot(slot.index) >= 0 ? QStringLiteral("00:50:C2:00:00:00") : QString();
    // The settings are only worked out here, not sent to the radio. ProvisioningStation::Write
    // calls Make again with the real system ID and linked address.
    if (settings.Make(device, plan.SettingsFor(slot.index, CheckedSystemId(plan), linked),
                      located ? plan.File() : QString()))
        return {};
    return settings.Errors();
}

// Tells a full plan, where no slot is open, from open slots that do not suit this radio. The
// caller passes the slots it found open.
QString PlanCheck::NoSlotReason(const NetworkPlan &plan, const std::vector<int> &openSlots, const MirelDevice &device)
{
    if (openSlots.empty())
        return QStringLiteral("the plan is full: all %1 radios of %2 are provisioned or being written")
            .arg(plan.Count())
            .arg(plan.Network());
    QStringList reasons;
    std::set<QString> roles;
    for (int index : openSlots) {
        const NetworkPlan::Slot &slot = plan.Slots()[static_cast<size_t>(index)];
        QString why;
        // A slot the radio could take has no reason to give. This happens when another station
        // claimed it after TakeSlot read the claims.
        if (CanTake(plan, slot, device, why))
            continue;
        // One reason per kind of slot is enough.
        if (roles.insert(slot.role + slot.model + slot.mac).second)
            reasons << why;
    }
    reasons.removeDuplicates();
    return QStringLiteral("no open slot of %1 fits this %2: %3")
        .arg(plan.Network(), RadioSettings::ModelName(device), reasons.join(QStringLiteral("; ")));
}

// Looks at connected radios without claiming anything: the ledger is only read. Without a ledger
// each slot counts as open and the check for an earlier network is left out. Null radios are
// skipped.
QStringList PlanCheck::CheckRadios(const NetworkPlan &plan, const std::vector<MirelDevice *> &radios, Ledger *ledger)
{
    QStringList problems;
    // Slots taken in the ledger are open only to the radio that holds them.
    const QMap<QString, QString> claims = ledger ? ledger->Claims(plan.Network()) : QMap<QString, QString>();
    for (MirelDevice *radio : radios) {
        if (!radio)
            continue;
        const QString port = QString::fromStdString(radio->SerialSets().PortName());
        const QString mac = RadioSettings::Address(radio->MacAddress());
        std::vector<int> open;
        bool fits = false;
        for (const NetworkPlan::Slot &slot : plan.Slots()) {
            // A label without a claim gives an empty holder, which leaves the slot open to this
            // radio.
            const QString holder = claims.value(slot.label);
            if (!holder.isEmpty() && holder != mac)
                continue;
            open.push_back(slot.index);
            QString why;
            // After one fit CanTake is not called again. `why` is dropped, as NoSlotReason works
            // out the reasons from `open` when nothing fits.
            fits = fits || CanTake(plan, slot, *radio, why);
        }
        if (!fits)
            problems << QStringLiteral("%1: %2").arg(port, NoSlotReason(plan, open, *radio));
        if (!ledger)
            continue;
        Ledger::Filter filter;
        filter.mac = mac;
        filter.operation = QString::fromLatin1(Ledger::opProvision);
        const QList<LedgerEvent> events = ledger->Find(filter);
        // The radio's latest network is the one it belongs to.
        for (auto it = events.crbegin(); it != events.crend(); ++it) {
            // Events are walked from the end of the list, and those not verified are passed over.
            // A radio verified in network A, then in B, and then failed in C counts as belonging
            // to B.
            const QString network = it->details.value(QStringLiteral("network")).toString();
            if (it->outcome != QLatin1String("verified"))
                continue;
            if (network != plan.Network())
                problems << QStringLiteral("%1: the radio %2 is already %3 of the network %4")
                                .arg(port, mac, it->details.value(QStringLiteral("label")).toString(), network);
            // Reached at the first verified event from the end, whether or not its network is this
            // plan's, so older networks raise no problem.
            break;
        }
    }
    return problems;
}
