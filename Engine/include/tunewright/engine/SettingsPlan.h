// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/RadioSettings.h>
#include <tunewright/engine/SettingsFile.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class MirelDevice;

// The planning step before any write: checks every requested setting against the
// radio's model, applies them to a copy of the radio's image and lists what would change
// ("channel: 20 → 21"). The same plan serves `portwise set`, `portwise apply` and the
// wizard; the write itself goes through ConfigurationWriter with Image(). Owned by its
// caller; the radio is only read.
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
