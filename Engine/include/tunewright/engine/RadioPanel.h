// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>

class Device;

// Fills the placeholders of a radio panel (%ROLE%, %MAC%, %BAUD%, %PARTTITLE%, ...) from one
// radio: the one filler the wizard's panels, the finder's buttons and the summary use. Texts
// read from the radio or the system are escaped for HTML; the role follows the clone rules'
// one role rule. Stateless; any thread.
class RadioPanel
{
public:
    using Values = QMap<QString, QString>;

    // Every placeholder a radio fills, keyed "%NAME%". %BAUD% is the rate the radio's line
    // answers at when it has a port, else the rate its memory names (a profile).
    static Values Of(Device &radio);

    // `text` with each placeholder found in `values` replaced, in one pass: a value that
    // itself holds "%MAC%" stays as it is. Placeholders without a value are left.
    static QString Fill(const QString &text, const Values &values);
    // `text` filled from `radio`.
    static QString Fill(const QString &text, Device &radio);
};
