// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"
#include "Comparator.h"

#include <QByteArray>
#include <QString>

// Accepts a profile file (".prf" hex dump of a radio's memory image) when the
// model text stored in its image equals the model it was built for ("6620").
class PANEKIT_EXPORT DeviceComparator : public Comparator
{
public:
    explicit DeviceComparator(const QString &model);

    bool Valid() const override;
    bool Compare(const QString &path) const override;
    Comparator *Clone() const override { return new DeviceComparator(*this); }

    QString Model() const { return m_model; }

    // The image held by a hex dump text (empty when the text is not one).
    static QByteArray ImageFromDump(const QByteArray &text);
    // The model text of an image, as the radio reports it; empty when too short.
    static QString ModelOfImage(const QByteArray &image);

private:
    QString m_model;
};
