// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Device.h"
#include "SharedPtr.h"

#include <QList>
#include <QMap>
#include <QString>

// Fills the radio-block and summary-document templates of a finished setup:
// one HTML block per radio and the printable document around them. Every value
// put into the HTML is escaped. Stateless; used by the summary page and tools.
class SummaryDocument
{
public:
    using DevicePtr = sharedptr::SharedPtr<Device>;

    // One filled block per radio of `radios`, in order, joined. `label` goes
    // before the family name; with `hideOptional` the optional stretch is cut.
    static QString RadioBlocks(const QString &blockTemplate, const QString &label, const QList<DevicePtr> &radios,
                               bool hideOptional);
    // The document template filled with the date, network type, radio count
    // and `content`; without a template the content alone.
    static QString Document(const QString &documentTemplate, int sources, int targets, const QString &content);
    // The block template with its optional-value stretch cut out; unchanged
    // when either marker is missing.
    static QString WithoutOptional(const QString &block);
    // Replaces each %NAME% of `values` in one pass: text put in is never
    // searched for further placeholders. Unknown placeholders stay.
    static QString Fill(const QString &text, const QMap<QString, QString> &values);
};
