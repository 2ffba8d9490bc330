// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/SettingText.h>

#include "ParametersList.h"
#include "SerialSettings.h"

// Turns setting values and search state names into the English words shown to a user. The methods
// are lookups that keep no state. Input outside the listed values still yields a text, so a caller
// can show the result without a check of its own.
QString SettingText::Switch(bool on)
{
    return on ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
}

QString SettingText::Role(int role)
{
    switch (role) {
    case ParametersList::roleClient:
        return QStringLiteral("Client");
    case ParametersList::roleServer:
        return QStringLiteral("Server");
    case ParametersList::rolePeer:
        return QStringLiteral("Peer");
    default:
        return QStringLiteral("Unknown");
    }
}

QString SettingText::FlowControl(int value)
{
    // The names the flow-control selectors offer, so a label and a selector agree.
    for (const auto &entry : SerialSettings::PossibleFlowControl()) {
        if (int(entry.second) == value)
            return entry.first;
    }
    // The number stays in the text, so an unlisted value of 99 reads "Unknown (99)" and can still
    // be reported.
    return QStringLiteral("Unknown (%1)").arg(value);
}

QString SettingText::QueryState(const QString &stateName)
{
    // Matched exactly, case included. Two states may share one wording, as Found and WasFound do.
    static const struct
    {
        const char *state;
        const char *words;
    } words[] = {
        {"MirelUnknown", "Searching"},
        {"MirelError", "Not answering"},
        {"MirelReset", "Restarting"},
        {"Contacted", "Answering"},
        {"Found", "Found"},
        {"WasFound", "Found"},
        {"MirelConfigure", "Being configured"},
        {"MirelLoopback", "Loopback test"},
        {"Abort", "Stopped"},
    };
    for (const auto &entry : words) {
        if (stateName == QLatin1String(entry.state))
            return QString::fromLatin1(entry.words);
    }
    return QStringLiteral("Unknown");
}
