// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/SettingsPlan.h>

#include "MirelDevice.h"

bool SettingsPlan::Make(const MirelDevice &device, const std::vector<SettingsFile::Entry> &requested,
                        const QString &source)
{
    m_errors.clear();
    m_changes.clear();
    m_before = device.Memory();
    m_target = RadioSettings::Copy(device);
    if (!m_target) {
        m_errors << QStringLiteral("the radio's model is not supported");
        return false;
    }
    for (const SettingsFile::Entry &entry : requested) {
        QString error;
        if (RadioSettings::Set(*m_target, entry.name, entry.value, error))
            continue;
        m_errors << (entry.line > 0 && !source.isEmpty()
                         ? QStringLiteral("%1:%2: %3").arg(source).arg(entry.line).arg(error)
                         : error);
    }
    if (!m_errors.isEmpty())
        return false;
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
