// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Values of the navigation container's `workflow`: which workflow the user is in.
// Pages set it and read it to choose headers, titles, checks and the next page.
enum tagWorkflow : int {
    wfNone = 0,              ///< no workflow: the main menu
    wfNetworkSetup = 1,      ///< network setup started, network type not chosen yet
    wfNetworkOther = 2,      ///< network setup; the radio found is not a 6680
    wfNetwork6680 = 3,       ///< network setup; the radio found is a 6680
    wfPointToPoint = 4,      ///< one server, one client
    wfPeerToPeer = 5,        ///< two peers
    wfPointToMulti = 6,      ///< one server, any number of clients
    wfPeerToMulti = 7,       ///< any number of peers
    wfCloneWorkingRadio = 8, ///< clone from a working radio
    wfCloneCopy = 9,         ///< clone: duplicate
    wfCloneComplement = 10,  ///< clone: the opposite role
    wfBackup = 11,           ///< back a radio up to a profile
    wfRestore = 12,          ///< restore a radio from a profile
    wfAdvanced = 13,         ///< advanced, manual operations
    wfLoopback = 14,         ///< loopback test
};

// Values of the navigation container's `workflowPos`: the step within a workflow.
enum tagWorkflowPos : int {
    wpReset = 0,        ///< no step yet
    wpSource = 1,       ///< the first radio (source) is configured or summarised
    wpTarget = 2,       ///< the second radio (target) is configured
    wpSourceScan = 3,   ///< source scan, or client or loopback set-up
    wpTargetScan = 4,   ///< target scan or target set-up
    wpSummary = 7,      ///< summary, or loopback test running
    wpBackupSource = 8, ///< back-up source chosen
    wpRestoring = 10,   ///< restore in progress
    wpRestored = 11,    ///< restore finished
};
