// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ParametersList.h"

#include <QString>

class Device;

// The rules by which one radio's settings become another's: the duplicate and the
// complement of a source radio, the parameters a source summary shows, what a
// working radio leads to, and whether and how a profile may be restored onto a
// radio. Pure functions on device objects; the clone and restore pages and their
// tests use them.
class CloneRules
{
public:
    // How the second radio follows the first.
    enum class Operation {
        opDuplicate = 0,  // the same settings, role included
        opComplement = 1, // the same network with the opposite role
    };

    // Where a working radio leads.
    enum class RadioAction {
        wrDuplicate = 0, // a peer: duplicated
        wrComplement,    // a server: complemented
        wrNetworkSetup,  // a client: on to the network set-up
    };

    // Whether a profile may be restored onto a radio.
    enum class RestoreCheck {
        rcAllowed = 0,  // roles fit
        rcNoProfile,    // no profile device
        rcNoRadio,      // no radio selected
        rcRoleMismatch, // exactly one of the two is a peer
    };

    // Whether a radio is a peer (no client or server role): the one answer every page and
    // the command-line tool use.
    static bool IsPeer(const Device &device);
    // ParametersList::Role of a radio: peer when IsPeer, else client or server by its mode.
    static int RoleOf(Device &device);
    // The role that forms a link with `role`: client and server swap, a peer stays a peer.
    static int ComplementRole(int role);

    // The source's parameters as its summary shows them: its own broadcast and auto
    // destination for a duplicate, those the complement will use for a complement.
    static ParametersList SourceSummary(Device &source, Operation operation);
    // The parameters proposed for the target of a duplicate or complement of `source`.
    static ParametersList TargetProposal(Device &source, Operation operation);
    static RadioAction WorkingRadioAction(Device &radio);

    static RestoreCheck CheckRestore(Device *radio, Device *profile);
    // What the restore page says for a refusal.
    static QString RestoreRefusal(RestoreCheck check);
    // The profile's settings with the radio's own identity and MAC address.
    static ParametersList RestoreProposal(Device &radio, Device &profile);

private:
    // Broadcast and auto destination of a radio of `role` in a complemented link.
    static void LinkFlags(int role, ParametersList &list);
};
