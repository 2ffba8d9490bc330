// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How each network type addresses the radio of each role: the broadcast and
// auto-destination switches, and whether the radio's destination is the MAC address of
// the radio it links to (the client of a point-to-point link, for its server). The one
// answer of the wizard's network pages and of the provisioning station. Stateless.
class NetworkRules
{
public:
    struct Addressing
    {
        bool valid = false; // the type has this role
        bool broadcast = false;
        bool autoDestination = false;
        bool destinationIsLinked = false;
    };

    // `type`: a NetworkPlan type word; `role`: "server", "client" or "peer".
    static Addressing For(const QString &type, const QString &role);
    // The same for a ParametersList::Role.
    static Addressing For(const QString &type, int role);
    // "server" for ParametersList::roleServer, ...
    static QString RoleWord(int role);
};
