// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/NetworkRules.h>

#include <tunewright/engine/NetworkPlan.h>

#include "ParametersList.h"

NetworkRules::Addressing NetworkRules::For(const QString &type, const QString &role)
{
    Addressing a;
    if (NetworkPlan::IsPeerType(type)) {
        // Peers hear every peer and answer whoever spoke last.
        if (role == QLatin1String("peer"))
            a = {true, true, true, false};
        return a;
    }
    if (type == NetworkPlan::pointToPoint) {
        // The server talks to its one client by address; the client answers whoever called.
        if (role == QLatin1String("server"))
            a = {true, true, false, true};
        else if (role == QLatin1String("client"))
            a = {true, false, true, false};
        return a;
    }
    if (type == NetworkPlan::pointToMultipoint) {
        // The server broadcasts to all clients; each client answers the server.
        if (role == QLatin1String("server"))
            a = {true, true, false, false};
        else if (role == QLatin1String("client"))
            a = {true, false, true, false};
    }
    return a;
}

NetworkRules::Addressing NetworkRules::For(const QString &type, int role)
{
    return For(type, RoleWord(role));
}

QString NetworkRules::RoleWord(int role)
{
    switch (role) {
    case ParametersList::roleServer:
        return QStringLiteral("server");
    case ParametersList::rolePeer:
        return QStringLiteral("peer");
    default:
        return QStringLiteral("client");
    }
}
