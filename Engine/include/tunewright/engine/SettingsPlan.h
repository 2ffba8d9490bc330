// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/RadioSettings.h>
#include <tunewright/engine/SettingsFile.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class MirelDevice;
class ParametersList;

// The planning step before any write: checks every requested setting against the
// radio's model, applies them to a copy of the radio's image and lists what would change
// ("channel: 20 → 21"). What is requested is named settings (a settings file, `portwise
// set`) or a parameters list (the wizard's table, a restored profile). The same plan serves
// `portwise set`, `restore` and `apply` and the wizard's configuration pages; the write
// itself goes through ConfigurationWriter with Image(). Owned by its caller; the radio is
// only read.
class SettingsPlan
{
public:
    struct Change
    {
        QString name;
        QString before;
        QString after;
    };

    // Plans `requested` (name, value, line) for `device`; `source` prefixes the messages
    // of entries with a line ("FILE:LINE: ..."). False when any value was refused.
    bool Make(const MirelDevice &device, const std::vector<SettingsFile::Entry> &requested,
              const QString &source = QString());
    // Plans what `list` carries to a radio (see Requested).
    bool Make(const MirelDevice &device, const ParametersList &list);
    // The settings a parameters list carries to `device`, by name: baud rate, parity, system
    // identifier, channel, broadcast, automatic destination and, but for a peer, role and
    // destination. Identity, MAC address and the spare value stay the radio's own.
    static std::vector<SettingsFile::Entry> Requested(const MirelDevice &device, const ParametersList &list);

    // One message per refused value.
    const QStringList &Errors() const { return m_errors; }
    const std::vector<Change> &Changes() const { return m_changes; }
    bool NothingToWrite() const { return m_changes.empty(); }
    // The image with every change applied (the radio's own when nothing changes).
    const std::vector<char> &Image() const;
    // The copy holding Image(), with its line settings moved to a new baud rate.
    MirelDevice *Target() const { return m_target.get(); }
    bool BaudRateChanged() const;
    bool ParityChanged() const;

    // "channel: 20 → 21"; a secret's values are never shown.
    static QString Describe(const Change &change);
    QStringList Lines() const;

private:
    std::unique_ptr<MirelDevice> m_target;
    std::vector<char> m_before;
    QStringList m_errors;
    std::vector<Change> m_changes;
};
