// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/SettingsPlan.h>

#include "MirelDevice.h"
#include "ParametersList.h"
#include <tunewright/engine/RadioSettings.h>

namespace {
// Works out what a set of requested settings would change in a radio, using a copy so the radio
// object itself stays as it is. Requested turns a ParametersList into entries, so both forms of
// Make take the same path: apply the entries to the copy, gather the errors, then compare each
// setting before and after. The other members read what the last Make left behind, so Make has to
// come first.
QString OnOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// An unlisted role is passed on as its number, so RadioSettings::Set gets to judge it instead of
// it being lost here.
QString RoleWord(int role)
{
    switch (role) {
    case ParametersList::roleClient:
        return QStringLiteral("client");
    case ParametersList::roleServer:
        return QStringLiteral("server");
    case ParametersList::rolePeer:
        return QStringLiteral("peer");
    default:
        return QString::number(role);
    }
}

// A destination is six bytes; anything else is no destination and leaves the radio's.
constexpr size_t addressBytes = 6;
} // namespace

std::vector<SettingsFile::Entry> SettingsPlan::Requested(const MirelDevice &device, const ParametersList &list)
{
    std::vector<SettingsFile::Entry> wanted;
    const bool peer = device.CheckIfPeer();
    // A peer's role is its model and it has no destination: the list's say nothing for it.
    if (!peer)
        wanted.push_back({QStringLiteral("role"), RoleWord(list.role.value)});
    wanted.push_back({QStringLiteral("baud_rate"), QString::fromStdString(list.baudRate.value)});
    wanted.push_back({QStringLiteral("parity"), OnOff(list.parity.value)});
    wanted.push_back({QStringLiteral("system_id"), QString::number(list.systemId.value)});
    wanted.push_back({QStringLiteral("channel"), QString::number(list.rfChannel.value)});
    wanted.push_back({QStringLiteral("broadcast"), OnOff(list.broadcast.value)});
    wanted.push_back({QStringLiteral("auto_destination"), OnOff(list.autoDestination.value)});
    if (!peer && list.destinationAddress.value.size() == addressBytes)
        wanted.push_back({QStringLiteral("destination"), RadioSettings::Address(list.destinationAddress.value)});
    return wanted;
}

bool SettingsPlan::Make(const MirelDevice &device, const ParametersList &list)
{
    return Make(device, Requested(device, list));
}

bool SettingsPlan::Make(const MirelDevice &device, const std::vector<SettingsFile::Entry> &requested,
                        const QString &source)
{
    m_errors.clear();
    m_changes.clear();
    // Taken before the copy is tried, so Image has the radio's own bytes to return when the model
    // is not supported.
    m_before = device.Memory();
    m_target = RadioSettings::Copy(device);
    if (!m_target) {
        m_errors << QStringLiteral("the radio's model is not supported");
        return false;
    }
    // Goes on after an error, so one run reports all the bad entries. Entries are applied in
    // order, each to the copy as the earlier ones left it.
    for (const SettingsFile::Entry &entry : requested) {
        QString error;
        if (RadioSettings::Set(*m_target, entry.name, entry.value, error))
            continue;
        m_errors << (entry.line > 0 && !source.isEmpty()
                         ? QStringLiteral("%1:%2: %3").arg(source).arg(entry.line).arg(error)
                         : error);
    }
    // The copy may already hold the entries that were accepted, so Image is the planned memory
    // only after Make returns true.
    if (!m_errors.isEmpty())
        return false;
    // Compares all the names, not just the requested ones, so a setting that moved along with
    // another is listed too. A request equal to the current value leaves no change.
    for (const QString &name : RadioSettings::Names()) {
        if (!RadioSettings::Has(device, name))
            continue;
        const QString before = RadioSettings::Text(device, name);
        const QString after = RadioSettings::Text(*m_target, name);
        if (before != after)
            m_changes.push_back({name, before, after});
    }
    return true;
}

const std::vector<char> &SettingsPlan::Image() const
{
    return m_target ? m_target->Memory() : m_before;
}

bool SettingsPlan::BaudRateChanged() const
{
    // m_changes holds only settings whose text differs, so finding the name is proof enough.
    for (const Change &c : m_changes) {
        if (c.name == QLatin1String("baud_rate"))
            return true;
    }
    return false;
}

bool SettingsPlan::ParityChanged() const
{
    for (const Change &c : m_changes) {
        if (c.name == QLatin1String("parity"))
            return true;
    }
    return false;
}

QString SettingsPlan::Describe(const Change &change)
{
    if (RadioSettings::IsSecret(change.name))
        return QStringLiteral("%1: changed (not shown)").arg(change.name);
    return QStringLiteral("%1: %2 → %3").arg(change.name, change.before, change.after);
}

QStringList SettingsPlan::Lines() const
{
    QStringList lines;
    for (const Change &c : m_changes)
        lines << Describe(c);
    return lines;
}
