// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/RadioPanel.h>

#include <tunewright/engine/CloneRules.h>
#include "Device.h"
#include <tunewright/engine/PortProblem.h>
#include <tunewright/engine/SettingText.h>

#include <QRegularExpression>

namespace {

// Makes device text fit for insertion into markup. Fill puts values in exactly as they stand, so
// the escaping has to happen before they enter the map.
QString Escaped(const std::string &text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

} // namespace

RadioPanel::Values RadioPanel::Of(Device &radio)
{
    Values values;
    const bool hasPort = PortProblem::HasPort(&radio);
    values["%ROLE%"] = SettingText::Role(CloneRules::RoleOf(radio)).toHtmlEscaped();
    values["%PARTTITLE%"] = Escaped(radio.Family());
    values["%FULLPART%"] = Escaped(radio.Identity());
    values["%FW%"] = Escaped(radio.Firmware());
    values["%MAC%"] = Escaped(Device::MacText(radio.MacAddress()));
    // Without a port the name stays empty, and the rate below comes from the radio's own BaudRate
    // text instead of the serial settings.
    values["%COMPORT%"] = hasPort ? Escaped(radio.SerialSets().PortName()) : QString();
    values["%BAUD%"] = hasPort ? QString::number(radio.SerialSets().Baud()) : Escaped(radio.BaudRate());
    values["%SYSTEMID%"] = QString::number(radio.SystemId());
    values["%CHANNELID%"] = QString::number(radio.RfChannel());
    values["%PARITY%"] = SettingText::Switch(radio.ParityMode());
    values["%BROADCAST%"] = SettingText::Switch(radio.Broadcast());
    values["%AUTODESTINATION%"] = SettingText::Switch(radio.AutoDestination());
    return values;
}

// Makes one pass over the template and never rescans inserted values, so a radio name containing
// %FW% is shown literally.
QString RadioPanel::Fill(const QString &text, const Values &values)
{
    static const QRegularExpression placeholder(QStringLiteral("%[A-Z]+%"));
    QString out;
    int from = 0;
    QRegularExpressionMatchIterator it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const auto found = values.constFind(match.captured(0));
        // An unknown placeholder leaves "from" where it was, so its text is copied with the next
        // piece. With only %FW% known as 1.2, "a %X% b %FW%" copies the 8 characters "a %X% b "
        // and then adds 1.2.
        if (found == values.constEnd())
            continue;
        out += text.midRef(from, match.capturedStart() - from);
        out += found.value();
        from = match.capturedEnd();
    }
    out += text.midRef(from);
    return out;
}

QString RadioPanel::Fill(const QString &text, Device &radio)
{
    return Fill(text, Of(radio));
}
