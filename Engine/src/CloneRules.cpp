// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/CloneRules.h>

#include "Device.h"
#include "MirelDevice.h"

// Decides what settings a radio gets when it is duplicated, complemented or restored from a
// profile. A device's family and mode are first reduced to one of three roles: peer, client or
// server. The role then picks the link flags, the opposite end, the action offered and whether a
// profile fits. Nothing here writes to a radio or keeps state: the results are parameter lists and
// verdicts for the caller.
bool CloneRules::IsPeer(const Device &device)
{
    return MirelDevice::IsPeerFamily(device.Family());
}

// The family is asked first, because Mode only tells client from server and says nothing about a
// peer.
int CloneRules::RoleOf(Device &device)
{
    if (IsPeer(device))
        return ParametersList::rolePeer;
    return device.Mode() ? ParametersList::roleClient : ParametersList::roleServer;
}

// Client and server swap; a peer links to its like, so it and any unknown value give peer.
int CloneRules::ComplementRole(int role)
{
    switch (role) {
    case ParametersList::roleClient:
        return ParametersList::roleServer;
    case ParametersList::roleServer:
        return ParametersList::roleClient;
    default:
        return ParametersList::rolePeer;
    }
}

void CloneRules::LinkFlags(int role, ParametersList &list)
{
    // A client follows whoever talks to it; a peer reaches every peer; a server addresses its client.
    list.broadcast.value = role == ParametersList::rolePeer;
    // A server thus ends with both flags off and depends on its destination address.
    list.autoDestination.value = role == ParametersList::roleClient;
}

// For a complement only the link flags differ from the radio's own values: they are set to what
// the source's role calls for.
ParametersList CloneRules::SourceSummary(Device &source, Operation operation)
{
    ParametersList list(source.BaudRate(), source.Identity(), source.MacAddress(), source.SystemId(),
                        source.RfChannel(), source.ParityMode(), RoleOf(source), source.Broadcast(),
                        source.AutoDestination(), source.DestinationAddress());
    if (operation == Operation::opComplement)
        LinkFlags(list.role.value, list);
    return list;
}

ParametersList CloneRules::TargetProposal(Device &source, Operation operation)
{
    // Starts from the source's plain values; a duplicate is returned just so. For a complement the
    // role must change before the flags, which follow from it: a client becomes a server with both
    // flags off and the client's MAC address as destination.
    ParametersList list = SourceSummary(source, Operation::opDuplicate);
    if (operation == Operation::opComplement) {
        const int sourceRole = list.role.value;
        list.role.value = ComplementRole(sourceRole);
        LinkFlags(list.role.value, list);
        // The server made from a client addresses that client, or the link carries nothing its way.
        if (sourceRole == ParametersList::roleClient)
            list.destinationAddress.value = source.MacAddress();
    }
    return list;
}

// A peer is duplicated, a server gets its complement, and a client leads to the network setup.
CloneRules::RadioAction CloneRules::WorkingRadioAction(Device &radio)
{
    switch (RoleOf(radio)) {
    case ParametersList::rolePeer:
        return RadioAction::wrDuplicate;
    case ParametersList::roleServer:
        return RadioAction::wrComplement;
    default:
        return RadioAction::wrNetworkSetup;
    }
}

// The profile is tested first, so with both missing the answer is that no profile was selected.
CloneRules::RestoreCheck CloneRules::CheckRestore(Device *radio, Device *profile)
{
    if (!profile)
        return RestoreCheck::rcNoProfile;
    if (!radio)
        return RestoreCheck::rcNoRadio;
    // Client and server profiles go onto either; a peer only onto a peer.
    if ((RoleOf(*radio) == ParametersList::rolePeer) != (RoleOf(*profile) == ParametersList::rolePeer))
        return RestoreCheck::rcRoleMismatch;
    return RestoreCheck::rcAllowed;
}

QString CloneRules::RestoreRefusal(RestoreCheck check)
{
    switch (check) {
    case RestoreCheck::rcNoProfile:
        return QStringLiteral("No Profile was selected.");
    case RestoreCheck::rcNoRadio:
        return QStringLiteral("No radio is selected.");
    case RestoreCheck::rcRoleMismatch:
        return QStringLiteral("Device and Profile roles are not similar.");
    default:
        return QString();
    }
}

// Identity and MAC address come from the radio, the rest from the profile, including the role: a
// client restored from a server profile becomes a server.
ParametersList CloneRules::RestoreProposal(Device &radio, Device &profile)
{
    ParametersList list(profile.BaudRate(), radio.Identity(), radio.MacAddress(), profile.SystemId(),
                        profile.RfChannel(), profile.ParityMode(), RoleOf(profile), profile.Broadcast(),
                        profile.AutoDestination(), profile.DestinationAddress());
    return list;
}
