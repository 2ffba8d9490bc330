// SPDX-License-Identifier: GPL-3.0-or-later
// Walks every row of every page's transition table through the main window's
// page switch and checks the page reached and the six button states against a
// transcription of the navigation tables kept here, apart from the pages' code.
#include "BaseWizardPage.h"
#include <tunewright/engine/DevicesFound.h>
#include "frame/MainWindow.h"
#include "NavigationContainer.h"
#include "frame/PageTransitionElement.h"
#include "Preferences.h"
#include "SerialSettings.h"
#include "WizardDriver.h"
#include "frame/WizardPage.h"
#include "frame/WizardPageFactory.h"
#include "frame/Workflow.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace {

// Direction values as the pages' rows store them: rowsAgreeWithTables compares them with
// row.direction, and walk passes the row's own value on to TransitionEvent. AddRowsOfAllPages
// likewise reads zero as back and nonzero as forward when it builds its tags.
const int Bwd = 0;
const int Fwd = 1;
// Shown/Hidden and On/Off are plain bools with the same values, so the compiler accepts them in
// each other's place. The position inside the braces decides the meaning: visibility first, then
// enabled state.
const bool Shown = true;
const bool Hidden = false;
const bool On = true;
const bool Off = false;

// Expected state of one button after a transition. It is an aggregate filled by position, so
// inserting or reordering a field shifts the meaning of the values in the table below.
struct ExpectedButton
{
    bool shown;
    bool enabled;
    // Compared even when the button is hidden, so the exact text matters there too. The back row
    // of ControlPage expects four underscores on a hidden left button, and that of SplashPage
    // expects four spaces.
    const char *label;
};

// One transition: on a page of class pageClass, an event with this direction and condition leads
// to the page called next and leaves the two buttons as given. The buttons described belong to the
// page reached, not to the page being left.
struct ExpectedRow
{
    // The class name rather than the factory name, because two factory names can make the same
    // class: "CopyClone" and "ComplementClone" both give a CloneSplashPage and share its rows.
    const char *pageClass;
    int direction;
    // Has a meaning only together with the page and the direction. Condition 1 on
    // FindSourcesDevicesPage means PointToMultiAddClient going back but PointToPointServerConfig
    // going forward.
    int condition;
    // A factory name, looked up through FindName. It may be missing from the catalogue:
    // "PointToPointClientConfirm" and "PeerToMultiFirstPeerSetup" are, and walk then expects the
    // window to stay where it is.
    const char *next;
    ExpectedButton left;
    ExpectedButton right;
};

// Every row of every page, in table order.
const ExpectedRow expectedRows[] = {
    {"SplashPage", Bwd, 0, "Splash", {Hidden, Off, "    "}, {Shown, Off, "Continue"}},
    {"SplashPage", Fwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"ControlPage", Bwd, 0, "Splash", {Hidden, Off, "____"}, {Shown, On, "Continue"}},
    {"ControlPage", Fwd, 0, "OneRadioWarning", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"ControlPage", Fwd, 1, "Clone", {Shown, On, "Back"}, {Shown, Off, "Clone"}},
    {"ControlPage", Fwd, 2, "PointToPointLoopbackSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"ControlPage", Fwd, 3, "Manual", {Shown, On, "Back"}, {Shown, Off, "Manual"}},
    {"ControlPage", Fwd, 4, "History", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"ControlPage", Fwd, 5, "FleetStation", {Shown, On, "Back"}, {Hidden, Off, "Continue"}},
    {"HistoryPage", Bwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"HistoryPage", Fwd, 0, "DownloadSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FleetStationPage", Bwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"ErrorPage", Bwd, 0, "FirstTimeDecision", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"ErrorPage", Fwd, 0, "Splash", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"AdvancedDecisionPage", Bwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"AdvancedDecisionPage", Fwd, 0, "Clone", {Shown, On, "Back"}, {Shown, Off, "Clone"}},
    {"AdvancedDecisionPage", Fwd, 2, "Manual", {Shown, On, "Back"}, {Shown, Off, "Manual"}},
    {"AdvancedPage", Bwd, 0, "FirstTimeDecision", {Hidden, Off, "Back"}, {Hidden, Off, "Continue"}},
    {"AdvancedPage", Fwd, 0, "PointToPointClientConfirm", {Hidden, Off, "Back"}, {Hidden, Off, "Continue"}},
    {"AdvancedPage", Fwd, 1, "ErrorPage", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"ManualPage", Bwd, 0, "FirstTimeDecision", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"ManualPage", Fwd, 0, "PointToPointClientConfirm", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"ManualPage", Fwd, 1, "ErrorPage", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"TestingPage", Bwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"TestingPage", Fwd, 0, "PointToPointLoopbackLocalSetup", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"OneRadioWarningPage", Bwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"OneRadioWarningPage", Fwd, 0, "FindSourcesDevices", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FindSourcesDevicesPage", Bwd, 1, "PointToMultiAddClient", {Shown, On, "Finish"}, {Shown, On, "Continue"}},
    {"FindSourcesDevicesPage", Bwd, 0, "OneRadioWarning", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FindSourcesDevicesPage",
     Fwd,
     0,
     "FirstTimeDecision",
     {Shown, On, "Back"},
     {Shown, Off, "Please Select An Option"}},
    {"FindSourcesDevicesPage", Fwd, 1, "PointToPointServerConfig", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"FindSourcesDevicesPage", Fwd, 2, "PointToMultiClientConfig", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"FindSourcesDevicesPage",
     Fwd,
     3,
     "FirstTimeDecision",
     {Shown, On, "Back"},
     {Shown, Off, "Please Select An Option"}},
    {"FirstTimeDecisionPage", Bwd, 1, "FindSourcesDevices", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"FirstTimeDecisionPage", Bwd, 0, "FindSourcesDevices", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"FirstTimeDecisionPage", Fwd, 0, "PointToPointSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FirstTimeDecisionPage", Fwd, 1, "PointToMultiSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FirstTimeDecisionPage", Fwd, 2, "PeerToPeerSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FirstTimeDecisionPage", Fwd, 3, "PeerToMultiSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FirstTimeDecisionPage", Fwd, 4, "CloneTargetSetup", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FirstTimeDecisionPage", Fwd, 5, "ClientServerDecision", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FirstTimeDecisionPage", Bwd, 6, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"ClientServerDecisionPage", Bwd, 0, "FirstTimeDecision", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"ClientServerDecisionPage", Fwd, 0, "CloneTargetSetup", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"PointToPointSplashPage",
     Bwd,
     0,
     "FirstTimeDecision",
     {Shown, On, "Back"},
     {Shown, Off, "Please Select An Option"}},
    {"PointToPointSplashPage", Fwd, 0, "PointToPointClientConfig", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"PointToPointClientConfigPage", Bwd, 0, "PointToPointSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"PointToPointClientConfigPage",
     Fwd,
     0,
     "PointToPointServerSetup",
     {Shown, On, "Main Menu"},
     {Shown, On, "Continue"}},
    {"PointToPointClientConfigPage", Fwd, 1, "ErrorPage", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"PointToPointServerSetupPage", Bwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"PointToPointServerSetupPage", Fwd, 0, "FindTargetDevices", {Shown, Off, "Back"}, {Shown, Off, "Continue"}},
    {"FindTargetDevicesPage", Bwd, 3, "PeerToMultiNextPeerSetup", {Shown, On, "Finish"}, {Shown, On, "Continue"}},
    {"FindTargetDevicesPage", Bwd, 2, "PointToMultiAddClient", {Shown, On, "Finish"}, {Shown, On, "Continue"}},
    {"FindTargetDevicesPage", Bwd, 1, "PeerToSecondPeerSetup", {Shown, On, "Main Menu"}, {Shown, On, "Continue"}},
    {"FindTargetDevicesPage", Bwd, 0, "PointToPointServerSetup", {Shown, On, "Main Menu"}, {Shown, On, "Continue"}},
    {"FindTargetDevicesPage", Fwd, 0, "PointToPointServerConfig", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"FindTargetDevicesPage", Fwd, 1, "PeerToSecondPeerConfig", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"FindTargetDevicesPage", Fwd, 2, "PointToMultiClientConfig", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"FindTargetDevicesPage", Fwd, 3, "PeerToMultiNextPeerConfig", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"PointToPointServerConfigPage", Bwd, 0, "FindTargetDevices", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"PointToPointServerConfigPage", Fwd, 0, "ConfigurationSummary", {Shown, On, "Main Menu"}, {Shown, On, "Test"}},
    {"PointToPointServerConfigPage", Fwd, 1, "ErrorPage", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"PeerToPeerSplashPage", Bwd, 0, "FirstTimeDecision", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"PeerToPeerSplashPage", Fwd, 0, "PeerToFirstPeerConfig", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"PeerToFirstPeerConfigPage", Bwd, 0, "PointToPointSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"PeerToFirstPeerConfigPage", Fwd, 0, "PeerToSecondPeerSetup", {Shown, On, "Main Menu"}, {Shown, On, "Continue"}},
    {"PeerToFirstPeerConfigPage", Fwd, 1, "ErrorPage", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"PeerToSecondPeerSetupPage", Bwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"PeerToSecondPeerSetupPage", Fwd, 0, "FindTargetDevices", {Shown, Off, "Back"}, {Shown, Off, "Continue"}},
    {"PeerToSecondPeerConfigPage", Bwd, 0, "FindTargetDevices", {Shown, Off, "Back"}, {Shown, Off, "Continue"}},
    {"PeerToSecondPeerConfigPage", Fwd, 0, "ConfigurationSummary", {Shown, On, "Main Menu"}, {Shown, On, "Test"}},
    {"PeerToSecondPeerConfigPage", Fwd, 1, "ErrorPage", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"PointToMultiSplashPage",
     Bwd,
     0,
     "FirstTimeDecision",
     {Shown, On, "Back"},
     {Shown, Off, "Please Select An Option"}},
    {"PointToMultiSplashPage", Fwd, 0, "PointToMultiServerConfig", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"PointToMultiServerConfigPage", Bwd, 0, "PointToMultiSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"PointToMultiServerConfigPage",
     Fwd,
     0,
     "PointToMultiClientSetup",
     {Shown, On, "Main Menu"},
     {Shown, On, "Continue"}},
    {"PointToMultiServerConfigPage", Fwd, 1, "ErrorPage", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"PointToMultiClientSetupPage", Bwd, 0, "Control", {Hidden, Off, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"PointToMultiClientSetupPage", Fwd, 0, "FindTargetDevices", {Shown, Off, "Back"}, {Shown, On, "Continue"}},
    {"PointToMultiClientConfigPage", Bwd, 0, "FindTargetDevices", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"PointToMultiClientConfigPage",
     Fwd,
     0,
     "ConfigurationSummary",
     {Shown, On, "Add Device"},
     {Shown, On, "Main Menu"}},
    {"PointToMultiAddClientPage", Bwd, 0, "ConfigurationSummary", {Shown, On, "Add Device"}, {Shown, On, "Main Menu"}},
    {"PointToMultiAddClientPage", Fwd, 0, "FindTargetDevices", {Shown, Off, "Back"}, {Shown, On, "Continue"}},
    {"PeerToMultiSplashPage",
     Bwd,
     0,
     "FirstTimeDecision",
     {Shown, On, "Back"},
     {Shown, Off, "Please Select An Option"}},
    {"PeerToMultiSplashPage", Fwd, 0, "PeerToMultiFirstPeerConfig", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"PeerToMultiFirstPeerConfigPage", Bwd, 0, "PeerToMultiSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"PeerToMultiFirstPeerConfigPage",
     Fwd,
     0,
     "PeerToMultiNextPeerSetup",
     {Hidden, Off, "Back"},
     {Shown, On, "Continue"}},
    {"PeerToMultiFirstPeerConfigPage", Fwd, 1, "ErrorPage", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"PeerToMultiNextPeerSetupPage",
     Bwd,
     1,
     "ConfigurationSummary",
     {Shown, On, "Add A Device"},
     {Shown, On, "Main Menu"}},
    {"PeerToMultiNextPeerSetupPage",
     Bwd,
     0,
     "PeerToMultiFirstPeerSetup",
     {Hidden, Off, "Back"},
     {Shown, On, "Continue"}},
    {"PeerToMultiNextPeerSetupPage", Fwd, 0, "FindTargetDevices", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"PeerToMultiNextPeerConfigPage",
     Bwd,
     0,
     "PeerToMultiNextPeerSetup",
     {Shown, On, "Finish"},
     {Shown, On, "Continue"}},
    {"PeerToMultiNextPeerConfigPage",
     Fwd,
     0,
     "ConfigurationSummary",
     {Shown, On, "Add A Device"},
     {Shown, On, "Main Menu"}},
    {"ConfigurationSummaryPage", Bwd, 2, "PeerToMultiNextPeerSetup", {Shown, On, "Finish"}, {Shown, On, "Continue"}},
    {"ConfigurationSummaryPage", Bwd, 1, "PointToMultiAddClient", {Shown, On, "Finish"}, {Shown, On, "Continue"}},
    {"ConfigurationSummaryPage", Bwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"ConfigurationSummaryPage", Fwd, 0, "PointToPointLoopbackSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"ConfigurationSummaryPage", Fwd, 1, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"ConfigurationSummaryPage", Fwd, 2, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"CloneDecisionPage", Bwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"CloneDecisionPage", Fwd, 0, "UploadSetup", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"CloneDecisionPage", Fwd, 1, "DownloadSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"CloneDecisionPage", Fwd, 2, "CopyClone", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"CloneDecisionPage", Fwd, 3, "CopyClone", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"CloneSplashPage", Bwd, 0, "Clone", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"CloneSplashPage", Fwd, 0, "FindCloneDevices", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"CloneSplashWorkingRadioPage", Bwd, 0, "Clone", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"CloneSplashWorkingRadioPage", Fwd, 0, "FindCloneDevices", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"FindCloneDevicesPage", Bwd, 3, "CloneTargetSetup", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"FindCloneDevicesPage", Bwd, 2, "CopyClone", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FindCloneDevicesPage", Bwd, 1, "DownloadSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FindCloneDevicesPage", Bwd, 0, "UploadSetup", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FindCloneDevicesPage", Fwd, 0, "UploadFinish", {Shown, On, "Back"}, {Shown, Off, "Main Menu"}},
    {"FindCloneDevicesPage", Fwd, 1, "DownloadFinish", {Shown, On, "Back"}, {Shown, Off, "Main Menu"}},
    {"FindCloneDevicesPage", Fwd, 2, "CloneSourceSummary", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FindCloneDevicesPage", Fwd, 3, "CloneTargetConfig", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"CloneSourceSummaryPage", Bwd, 0, "FindCloneDevices", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"CloneSourceSummaryPage", Fwd, 0, "CloneTargetSetup", {Shown, On, "Main Menu"}, {Shown, On, "Continue"}},
    {"CloneSourceSummaryPage", Fwd, 1, "FirstTimeDecision", {Shown, On, "Main Menu"}, {Shown, On, "Continue"}},
    {"CloneSourceSummaryPage", Fwd, 2, "ErrorPage", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"CloneTargetSetupPage", Bwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"CloneTargetSetupPage", Fwd, 0, "FindCloneDevices", {Shown, On, "Back"}, {Shown, Off, "Continue"}},
    {"CloneTargetConfigPage", Bwd, 0, "FindCloneDevices", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"CloneTargetConfigPage", Fwd, 0, "ConfigurationSummary", {Hidden, Off, "Back"}, {Shown, On, "Main Menu"}},
    {"CloneTargetConfigPage", Fwd, 1, "ErrorPage", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"UploadSetupPage", Bwd, 0, "Clone", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"UploadSetupPage", Fwd, 0, "FindCloneDevices", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"UploadFinishPage", Bwd, 0, "FindCloneDevices", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"UploadFinishPage", Fwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"UploadFinishPage", Fwd, 1, "ErrorPage", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"DownloadSplashPage", Bwd, 0, "Clone", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"DownloadSplashPage", Fwd, 0, "FindCloneDevices", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"DownloadSetupPage", Bwd, 0, "DownloadSplash", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"DownloadSetupPage", Fwd, 0, "FindCloneDevices", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"DownloadFinishPage", Bwd, 0, "FindCloneDevices", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"DownloadFinishPage", Fwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"DownloadFinishPage", Fwd, 1, "ErrorPage", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"PointToPointLoopbackSplashPage", Bwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"PointToPointLoopbackSplashPage", Bwd, 1, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"PointToPointLoopbackSplashPage",
     Fwd,
     0,
     "PointToPointLoopbackLocalSetup",
     {Shown, On, "Back"},
     {Shown, On, "Continue"}},
    {"PointToPointLoopbackSplashPage",
     Fwd,
     1,
     "PointToPointLoopbackRemoteSetup",
     {Shown, On, "Back"},
     {Shown, On, "Continue"}},
    {"PointToPointLoopbackLocalSetupPage",
     Bwd,
     0,
     "PointToPointLoopbackSplash",
     {Shown, On, "Back"},
     {Shown, On, "Continue"}},
    {"PointToPointLoopbackLocalSetupPage", Fwd, 0, "FindLoopbackDevice", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FindLoopbackDevicePage", Bwd, 0, "PointToPointLoopbackLocalSetup", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"FindLoopbackDevicePage", Fwd, 0, "PointToPointLoopbackRemoteSetup", {Shown, On, "Back"}, {Shown, On, "Continue"}},
    {"PointToPointLoopbackRemoteSetupPage",
     Bwd,
     0,
     "PointToPointLoopbackLocalSetup",
     {Shown, On, "Back"},
     {Shown, On, "Continue"}},
    {"PointToPointLoopbackRemoteSetupPage",
     Fwd,
     0,
     "PointToPointLoopback",
     {Shown, On, "Back"},
     {Shown, On, "Main Menu"}},
    {"PointToPointLoopbackPage",
     Bwd,
     0,
     "PointToPointLoopbackRemoteSetup",
     {Shown, On, "Back"},
     {Shown, On, "Continue"}},
    {"PointToPointLoopbackPage", Bwd, 1, "PointToPointLoopbackRestart", {Hidden, Off, "Back"}, {Shown, On, "Continue"}},
    {"PointToPointLoopbackPage", Fwd, 0, "Control", {Shown, On, "Back"}, {Shown, Off, "Please Select An Option"}},
    {"PointToPointLoopbackRestartPage",
     Bwd,
     0,
     "Control",
     {Shown, On, "Back"},
     {Shown, Off, "Please Select An Option"}},
    {"PointToPointLoopbackRestartPage",
     Fwd,
     0,
     "PointToPointLoopbackSplash",
     {Shown, On, "Back"},
     {Shown, On, "Continue"}},
};

// Ties together three names of a page that need not agree: the one given to the factory, the C++
// class it makes and the text that page's Name() returns. "Clone", for instance, makes a
// CloneDecisionPage, so none of the three can be derived from another by adding a suffix.
struct CatalogueName
{
    const char *name;
    const char *pageClass;
    // What walk compares with CurrentPage()->Name(). It usually equals the class name, but not for
    // PointToPointLoopbackPage or the UploadSetup, UploadFinish, DownloadSetup and DownloadFinish
    // pages, whose names lack the "Page" ending.
    const char *pageName;
};

// The names the factory knows, the class each makes and that page's own name.
const CatalogueName catalogue[] = {
    {"Splash", "SplashPage", "SplashPage"},
    {"PointToPointSplash", "PointToPointSplashPage", "PointToPointSplashPage"},
    {"PointToMultiSplash", "PointToMultiSplashPage", "PointToMultiSplashPage"},
    {"PeerToPeerSplash", "PeerToPeerSplashPage", "PeerToPeerSplashPage"},
    {"PeerToMultiSplash", "PeerToMultiSplashPage", "PeerToMultiSplashPage"},
    {"OneRadioWarning", "OneRadioWarningPage", "OneRadioWarningPage"},
    {"FindSourcesDevices", "FindSourcesDevicesPage", "FindSourcesDevicesPage"},
    {"FindTargetDevices", "FindTargetDevicesPage", "FindTargetDevicesPage"},
    {"FindLoopbackDevice", "FindLoopbackDevicePage", "FindLoopbackDevicePage"},
    {"FindCloneDevices", "FindCloneDevicesPage", "FindCloneDevicesPage"},
    {"Control", "ControlPage", "ControlPage"},
    {"History", "HistoryPage", "HistoryPage"},
    {"FleetStation", "FleetStationPage", "FleetStationPage"},
    {"FirstTimeDecision", "FirstTimeDecisionPage", "FirstTimeDecisionPage"},
    {"PointToPointClientConfig", "PointToPointClientConfigPage", "PointToPointClientConfigPage"},
    {"PointToPointServerSetup", "PointToPointServerSetupPage", "PointToPointServerSetupPage"},
    {"PointToPointServerConfig", "PointToPointServerConfigPage", "PointToPointServerConfigPage"},
    {"PeerToFirstPeerConfig", "PeerToFirstPeerConfigPage", "PeerToFirstPeerConfigPage"},
    {"PeerToSecondPeerSetup", "PeerToSecondPeerSetupPage", "PeerToSecondPeerSetupPage"},
    {"PeerToSecondPeerConfig", "PeerToSecondPeerConfigPage", "PeerToSecondPeerConfigPage"},
    {"ConfigurationSummary", "ConfigurationSummaryPage", "ConfigurationSummaryPage"},
    {"PointToMultiServerConfig", "PointToMultiServerConfigPage", "PointToMultiServerConfigPage"},
    {"PointToMultiClientSetup", "PointToMultiClientSetupPage", "PointToMultiClientSetupPage"},
    {"PointToMultiAddClient", "PointToMultiAddClientPage", "PointToMultiAddClientPage"},
    {"PointToMultiClientConfig", "PointToMultiClientConfigPage", "PointToMultiClientConfigPage"},
    {"PeerToMultiFirstPeerConfig", "PeerToMultiFirstPeerConfigPage", "PeerToMultiFirstPeerConfigPage"},
    {"PeerToMultiNextPeerSetup", "PeerToMultiNextPeerSetupPage", "PeerToMultiNextPeerSetupPage"},
    {"PeerToMultiNextPeerConfig", "PeerToMultiNextPeerConfigPage", "PeerToMultiNextPeerConfigPage"},
    {"Testing", "TestingPage", "TestingPage"},
    {"PointToPointLoopbackRestart", "PointToPointLoopbackRestartPage", "PointToPointLoopbackRestartPage"},
    {"PointToPointLoopbackSplash", "PointToPointLoopbackSplashPage", "PointToPointLoopbackSplashPage"},
    {"PointToPointLoopbackLocalSetup", "PointToPointLoopbackLocalSetupPage", "PointToPointLoopbackLocalSetupPage"},
    {"PointToPointLoopbackRemoteSetup", "PointToPointLoopbackRemoteSetupPage", "PointToPointLoopbackRemoteSetupPage"},
    {"PointToPointLoopback", "PointToPointLoopbackPage", "PointToPointLoopback"},
    {"Manual", "ManualPage", "ManualPage"},
    {"AdvancedDecision", "AdvancedDecisionPage", "AdvancedDecisionPage"},
    {"Advanced", "AdvancedPage", "AdvancedPage"},
    {"Clone", "CloneDecisionPage", "CloneDecisionPage"},
    {"CloneTargetSetup", "CloneTargetSetupPage", "CloneTargetSetupPage"},
    {"CloneSourceSummary", "CloneSourceSummaryPage", "CloneSourceSummaryPage"},
    {"ClientServerDecision", "ClientServerDecisionPage", "ClientServerDecisionPage"},
    {"CloneTargetConfig", "CloneTargetConfigPage", "CloneTargetConfigPage"},
    {"UploadSetup", "UploadSetupPage", "UploadSetup"},
    {"UploadFinish", "UploadFinishPage", "UploadFinish"},
    {"DownloadSplash", "DownloadSplashPage", "DownloadSplashPage"},
    {"DownloadSetup", "DownloadSetupPage", "DownloadSetup"},
    {"DownloadFinish", "DownloadFinishPage", "DownloadFinish"},
    {"CopyClone", "CloneSplashPage", "CloneSplashPage"},
    {"CloneSplashWorkingRadio", "CloneSplashWorkingRadioPage", "CloneSplashWorkingRadioPage"},
    {"ComplementClone", "CloneSplashPage", "CloneSplashPage"},
    {"ErrorPage", "ErrorPage", "ErrorPage"},
};

// Exact, case-sensitive lookup by factory name. A null result is a normal answer: walk uses it to
// recognise rows whose target the factory does not know. Callers that pass a name taken from the
// catalogue itself can use the result unchecked.
const CatalogueName *FindName(const QString &name)
{
    for (const CatalogueName &entry : catalogue)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

// Picks out one class's rows and keeps their order, so that element i can be set against Rows()[i]
// of the live page. ErrorPage, for example, gives two entries, back then forward. The pointers
// lead into the static table and stay valid for the whole run; a class without rows gives an empty
// list.
QList<const ExpectedRow *> ExpectedFor(const QString &pageClass)
{
    QList<const ExpectedRow *> rows;
    for (const ExpectedRow &row : expectedRows)
        if (pageClass == row.pageClass)
            rows.append(&row);
    return rows;
}

// Pages that choose their condition whatever the event carries.
int ForcedCondition(const QString &pageClass, int condition)
{
    // Matters for UploadFinishPage, which has a forward row for condition 1 leading to ErrorPage.
    // An event with condition 1 is still expected to be answered as condition 0, so walk looks for
    // Control there instead. The other two classes have rows for condition 0 only.
    if (pageClass == "PointToMultiClientConfigPage" || pageClass == "PointToMultiAddClientPage" ||
        pageClass == "UploadFinishPage")
        return 0;
    // Back from the test page leads to the restart page only after a failed test (its own test covers that).
    if (pageClass == "PointToPointLoopbackPage")
        return 0;
    // Outside the working-radio clone the source summary always goes on to the target set-up.
    if (pageClass == "CloneSourceSummaryPage" && condition != 0)
        return 0;
    // On the remaining pages the event's own condition selects the row.
    return condition;
}

// The summary page chooses its condition from the workflow: 4 gives 0, 6 gives 1, 7 gives 2.
int WorkflowFor(const QString &pageClass, int condition)
{
    // The last branch takes in every condition other than 0 and 1, so a further condition added to
    // this page's rows would silently get workflow 7. Example: the back row with condition 1 needs
    // workflow 6 to reach PointToMultiAddClient.
    if (pageClass == "ConfigurationSummaryPage")
        return condition == 0 ? 4 : condition == 1 ? 6 : 7;
    // A fixed value for the other pages, so that a workflow set for an earlier data row does not
    // carry over into the next one.
    return 0;
}

// Reads the whole log again on each call, so it sees what has been written up to that moment. A
// file that cannot be opened gives an empty string, which makes the caller's search for a message
// fail instead of passing unnoticed.
QString LogText()
{
    QFile file(QString::fromLocal8Bit(qgetenv("TUNEWRIGHT_DATA_DIR")) + "/Logs/Tunewright.log");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QTextStream(&file).readAll();
}

} // namespace

class NavigationGraphTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsAgreeWithTables_data();
    void rowsAgreeWithTables();
    void walk_data();
    void walk();
    void catalogueNames_data();
    void catalogueNames();
    void unknownNamesGiveNoPage();
    void everySwitchCreatesAFreshPage();
    void workingRadioCloneLeavesTheNetworkChoiceForTheMainMenu();
    void overviewsResetCheckFlags_data();
    void overviewsResetCheckFlags();

private:
    // Kept out of the slots section, since Qt Test would otherwise run it as a test of its own.
    void AddRowsOfAllPages();
    // Carries out pending deleteLater() requests at once. The tests do not return to an event loop
    // between steps, so widgets given up by a page switch could otherwise linger. Other kinds of
    // posted events stay queued, because the call is limited to DeferredDelete.
    void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // One window for all tests, created in initTestCase and released in cleanupTestCase. A test
    // may therefore find it on any page and must not assume the splash page.
    std::unique_ptr<MainWindow> m_window;
};

// If a check here fails, Qt Test runs none of the test functions, so the tests can use m_window
// without testing it for null.
void NavigationGraphTest::initTestCase()
{
    // Every port ignored: a scan page's search then ends at once without opening
    // a port, the same on every machine (main adds one stand-in port).
    QVERIFY(!SerialSettings::AvailableSerialPorts().isEmpty());
    // Done before the window is built, so the setting is in place before any page shown in it
    // could start a search. Ignoring the complete list works only while it matches the ports
    // present, which is why it is read from the same source as the check above.
    Preferences::Instance().IgnoredPorts(QStringList(SerialSettings::AvailableSerialPorts()));
    m_window = std::make_unique<MainWindow>();
    // The one place that checks the page the window opens on; later tests choose their starting
    // page through SwitchTo.
    QCOMPARE(QString::fromStdString(m_window->CurrentPage()->Name()), QString("SplashPage"));
}

void NavigationGraphTest::cleanupTestCase()
{
    // Released here rather than left to the destructor, followed by a Settle, so that the widgets
    // and their deferred deletions are dealt with while the QApplication in main still exists.
    m_window.reset();
    Settle();
}

// Builds walk's data from the rows the live pages hold, not from expectedRows. A row added to a
// page without a matching transcription therefore still gets a data row, and walk reports it
// through its index check. A transcribed row that a page lacks shows up in rowsAgreeWithTables
// instead, where the counts are compared.
void NavigationGraphTest::AddRowsOfAllPages()
{
    // The columns must keep the order and types of the values streamed into newRow below, and
    // their names those fetched in walk.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<int>("index");
    // The row's address as an integer, a type QTest can store without registering a pointer type.
    // walk casts it back.
    QTest::addColumn<quintptr>("row");
    QSet<QString> seen;
    NavigationContainer container;
    for (const CatalogueName &entry : catalogue) {
        // Walks a class once, under the first name listed for it. CloneSplashPage is reached here
        // through "CopyClone", and the later "ComplementClone" is skipped because its rows would
        // repeat the same tags.
        if (seen.contains(entry.pageClass))
            continue;
        seen.insert(entry.pageClass);
        // The page is destroyed at the end of this pass, but the row addresses stored below are
        // read later in walk. Table() must therefore refer to rows that outlive the page object;
        // rows held inside the page would leave walk with dangling pointers.
        std::unique_ptr<WizardPage> page(WizardPageFactory::Instance()->CreatePage(entry.name, container));
        QVERIFY2(page, entry.name);
        const PageTransitionTable &table = page->Table();
        // Count() leaves out the terminating row, which sits at Rows()[Count()] and describes no
        // transition.
        for (int i = 0; i < table.Count(); ++i) {
            const PageTransitionElement &row = table.Rows()[i];
            // Example: the fifth row of ControlPage, forward with condition 3, becomes
            // "ControlPage F3 #4". The index after the # keeps tags distinct even if two rows
            // share direction and condition, and it points straight at the position in the table.
            const QByteArray tag = QByteArray(entry.pageClass) + (row.direction ? " F" : " B") +
                                   QByteArray::number(row.condition) + " #" + QByteArray::number(i);
            QTest::newRow(tag.constData()) << QString(entry.name) << QString(entry.pageClass) << i << quintptr(&row);
        }
    }
}

// One data row for each factory name, tagged with that name, although only the class is passed on.
// The two names that make a CloneSplashPage therefore lead to the same check.
void NavigationGraphTest::rowsAgreeWithTables_data()
{
    QTest::addColumn<QString>("pageClass");
    for (const CatalogueName &entry : catalogue)
        QTest::newRow(entry.name) << QString(entry.pageClass);
}

// Each page holds exactly the rows of its table, in table order.
void NavigationGraphTest::rowsAgreeWithTables()
{
    QFETCH(QString, pageClass);
    const CatalogueName *entry = nullptr;
    // There is no break, so the last match wins: CloneSplashPage is made here through
    // "ComplementClone", whereas walk reaches it through "CopyClone". The class comes from the
    // catalogue itself, so entry cannot still be null after the loop.
    for (const CatalogueName &candidate : catalogue)
        if (pageClass == candidate.pageClass)
            entry = &candidate;
    NavigationContainer container;
    std::unique_ptr<WizardPage> page(WizardPageFactory::Instance()->CreatePage(entry->name, container));
    // A failed check returns from the test, which keeps the calls to Table() below from going
    // through a null pointer.
    QVERIFY(page);
    const QList<const ExpectedRow *> expected = ExpectedFor(pageClass);
    // Must come before the loop: the index runs over the expected rows, and equal counts are what
    // keep Rows()[i] within the page's own rows.
    QCOMPARE(page->Table().Count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const PageTransitionElement &row = page->Table().Rows()[i];
        const ExpectedRow &want = *expected.at(i);
        QCOMPARE(row.direction, want.direction);
        QCOMPARE(row.condition, want.condition);
        // The target is compared as written in the row, whether or not the factory knows it. Rows
        // with an unknown target must still match the transcription here, and walk then checks
        // what taking them does.
        QCOMPARE(QString(row.pageName), QString(want.next));
        QCOMPARE(row.left.shown, want.left.shown);
        QCOMPARE(row.left.enabled, want.left.enabled);
        QCOMPARE(QString::fromStdString(row.left.label), QString(want.left.label));
        QCOMPARE(row.right.shown, want.right.shown);
        QCOMPARE(row.right.enabled, want.right.enabled);
        QCOMPARE(QString::fromStdString(row.right.label), QString(want.right.label));
    }
    // The terminator follows the last row.
    QCOMPARE(QString(page->Table().Rows()[expected.size()].pageName), QString());
}

// The data rows come from the live tables and the expectations from expectedRows, so walk sets the
// two against each other in the running window.
void NavigationGraphTest::walk_data()
{
    AddRowsOfAllPages();
}

// Takes one row through the real window: arrive on the page, clear the shared state, send the
// row's event, then check either that nothing changed or that the right page and buttons appeared.
// Each data row makes its own arrival, so a failure in one does not upset the next.
void NavigationGraphTest::walk()
{
    QFETCH(QString, name);
    QFETCH(QString, pageClass);
    QFETCH(int, index);
    QFETCH(quintptr, row);
    const auto *element = reinterpret_cast<const PageTransitionElement *>(row);

    const QList<const ExpectedRow *> expected = ExpectedFor(pageClass);
    // Guards the expected.at(index) calls below. The index counts the live page's rows, so a page
    // with more rows than the transcription would otherwise read past the end of the list.
    QVERIFY2(index < expected.size(), "row missing from the tables");
    // Confirms that the live row and the transcribed row at this index describe the same event.
    // Without that, a reordered table could be judged against the wrong expectation.
    QCOMPARE(element->direction, expected.at(index)->direction);
    QCOMPARE(element->condition, expected.at(index)->condition);

    // Only the first row answering an event can be taken, and some pages choose the condition themselves.
    const int condition = ForcedCondition(pageClass, element->condition);
    // The expected outcome may lie in a different row from the one being walked. Example: for the
    // forward row of CloneSourceSummaryPage with condition 1, ForcedCondition gives 0, so the
    // search ends at forward 0 and expects CloneTargetSetup rather than FirstTimeDecision.
    const ExpectedRow *want = nullptr;
    for (const ExpectedRow *candidate : expected) {
        if (candidate->direction == element->direction && candidate->condition == condition) {
            want = candidate;
            break;
        }
    }
    // Holds only if the forced condition has a row in the same direction. A new entry in
    // ForcedCondition needs such a row in the transcription too.
    QVERIFY(want);

    BaseWizardPage *wizard = m_window->Wizard();
    // Must stay a reference: the workflow set below has to reach the container the window's pages
    // work with, and a copy would leave that one unchanged.
    NavigationContainer &container = wizard->Navigator();
    TransitionEvent arrive(TransitionEvent::Forward, 0);
    // Goes straight to the page without using any transition row. The labels "x" and "y" occur in
    // no expected row, so a later switch that failed to update the buttons could not pass the
    // label checks.
    QVERIFY(m_window->SwitchTo(name.toStdString(), arrive, {true, true, "x"}, {true, true, "y"}));
    Settle();
    // The name comes from the catalogue by way of the data row, so the result is not null.
    const CatalogueName *from = FindName(name);
    QCOMPARE(QString::fromStdString(m_window->CurrentPage()->Name()), QString(from->pageName));

    // The factory hands out one shared DevicesFound, so devices and flags left by an earlier row
    // would still be there. It is cleared after the arrival, not before, because making a page can
    // itself change the flags, as overviewsResetCheckFlags shows.
    DevicesFound *found = WizardPageFactory::Instance()->Found();
    found->CheckFlags(0);
    found->ClearSources();
    found->ClearTargets();
    found->RemoveAll();
    // Set between arrival and Navigate, so the page being left sees it when it chooses its
    // condition. The position is put back to 0 as well, so both values are the same however the
    // rows before this one ended.
    container.workflow = WorkflowFor(pageClass, condition);
    container.workflowPos = 0;

    // Taken after the arrival and just before the event, so that any later difference comes from
    // Navigate. The old page pointer serves for comparison only and is not dereferenced, since the
    // page may be gone after a switch.
    WizardPage *before = m_window->CurrentPage();
    QWidget *contentBefore = wizard->Content();
    const QString leftBefore = wizard->LeftText();
    const QString rightBefore = wizard->RightText();

    // Carries the row's own condition, not the forced one. The page has to override it by itself,
    // and using the forced value here would hide a page that stopped doing so.
    TransitionEvent event(element->direction, element->condition);
    const bool switched = m_window->Navigate(event);

    // Null for the rows whose target is not in the catalogue: forward 0 of ManualPage and
    // AdvancedPage, and back 0 of PeerToMultiNextPeerSetupPage.
    const CatalogueName *next = FindName(want->next);
    if (!next) {
        // A row naming a page the factory does not know: nothing changes, an error is logged.
        QVERIFY(!switched);
        QCOMPARE(m_window->CurrentPage(), before);
        QCOMPARE(wizard->Content(), contentBefore);
        QCOMPARE(wizard->LeftText(), leftBefore);
        QCOMPARE(wizard->RightText(), rightBefore);
        // The message has to quote the requested name exactly, so that the log tells which target
        // could not be made.
        QVERIFY(LogText().contains(QString("no page named \"%1\"").arg(want->next)));
        // Ends this data row, because the checks below describe a page that was reached.
        return;
    }
    QVERIFY(switched);
    // Compares with the page's own name, since the factory name may differ: a row leading to
    // "Clone" must end on "CloneDecisionPage".
    QCOMPARE(QString::fromStdString(m_window->CurrentPage()->Name()), QString(next->pageName));
    // Together with the name check this shows that the content area was replaced too, not just the
    // current page.
    QVERIFY(wizard->Content() != contentBefore);
    // A scan page's finished search with nothing found enables Back and disables
    // the forward button, whatever the table set.
    const bool scanPage = QString(next->name).startsWith("Find");
    // Visibility and labels follow the table on scan pages as well; only the two enabled states
    // are overridden there.
    QCOMPARE(wizard->IsLeftShown(), want->left.shown);
    // Example: going forward from PointToPointServerSetup to FindTargetDevices, the row has the
    // left button off, yet it must be enabled here. Nothing is waited for between Navigate and
    // these checks, so the search has to be over by the time Navigate returns.
    QCOMPARE(wizard->IsLeftEnabled(), scanPage ? true : want->left.enabled);
    QCOMPARE(wizard->LeftText(), QString(want->left.label));
    QCOMPARE(wizard->IsRightShown(), want->right.shown);
    // Example: the forward row of OneRadioWarningPage has Continue enabled, but with no device
    // found on FindSourcesDevices it must be disabled.
    QCOMPARE(wizard->IsRightEnabled(), scanPage ? false : want->right.enabled);
    QCOMPARE(wizard->RightText(), QString(want->right.label));
    // Clears what the switch left for deferred deletion before the next data row. Rows that end
    // early skip this, and the Settle after the next arrival makes up for it.
    Settle();
}

// Unlike walk, this covers every factory name, including both that make a CloneSplashPage.
void NavigationGraphTest::catalogueNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pageName");
    for (const CatalogueName &entry : catalogue)
        QTest::newRow(entry.name) << QString(entry.name) << QString(entry.pageName);
}

// Makes the page on its own, outside the window, and asks it for both widgets. This also reaches
// pages that no transition row leads to, such as Testing.
void NavigationGraphTest::catalogueNames()
{
    QFETCH(QString, name);
    QFETCH(QString, pageName);
    NavigationContainer container;
    std::unique_ptr<WizardPage> page(WizardPageFactory::Instance()->CreatePage(name.toStdString(), container));
    QVERIFY(page);
    QCOMPARE(QString::fromStdString(page->Name()), pageName);
    // The test takes ownership of both widgets. Locals are destroyed in reverse order, so content
    // and header go before the page that made them; declaring the page first keeps it that way.
    std::unique_ptr<QWidget> header(page->Header());
    std::unique_ptr<QWidget> content(page->Content());
    QVERIFY(header);
    QVERIFY(content);
}

// The factory must match names exactly: different case, a missing letter or an extra one gives a
// null page, not the nearest match. The last two names in the list are the ones transition rows
// use although no page exists for them, which walk's unchanged branch relies on.
void NavigationGraphTest::unknownNamesGiveNoPage()
{
    NavigationContainer container;
    for (const char *name :
         {"splash", "Splas", "SplashX", "control", "", "PointToPointClientConfirm", "PeerToMultiFirstPeerSetup"})
        QVERIFY2(!WizardPageFactory::Instance()->CreatePage(name, container), name);
}

// Checks freshness twice, first on the factory alone and then through the window, where the
// previous page must also be destroyed.
void NavigationGraphTest::everySwitchCreatesAFreshPage()
{
    NavigationContainer container;
    std::unique_ptr<WizardPage> first(WizardPageFactory::Instance()->CreatePage("Splash", container));
    std::unique_ptr<WizardPage> second(WizardPageFactory::Instance()->CreatePage("Splash", container));
    QVERIFY(first && second);
    // Both pages are alive at this point, so different addresses prove different objects. Had the
    // first been released earlier, the second could have been given the same address.
    QVERIFY(first.get() != second.get());

    // Going back from "Splash" to "Splash" installs a new page object.
    TransitionEvent arrive(TransitionEvent::Forward, 0);
    QVERIFY(m_window->SwitchTo("Splash", arrive, {}, {}));
    // A QPointer turns null when its object is destroyed. Comparing raw addresses would prove
    // nothing here, since the new page could be placed where the old one was.
    QPointer<WizardPage> old = m_window->CurrentPage();
    TransitionEvent back(TransitionEvent::Backward, 0);
    QVERIFY(m_window->Navigate(back));
    // There is no Settle in between, so the old page has to be gone by the time Navigate returns;
    // a page merely queued with deleteLater() would fail this check.
    QVERIFY(old.isNull());
    QCOMPARE(QString::fromStdString(m_window->CurrentPage()->Name()), QString("SplashPage"));
}

// FirstTimeDecisionPage has back rows for conditions 0 and 1, which lead to FindSourcesDevices,
// and for condition 6, which leads to Control. In the working-radio workflow a press on the left
// button has to end at the last of these.
void NavigationGraphTest::workingRadioCloneLeavesTheNetworkChoiceForTheMainMenu()
{
    // The network choice of a working radio's clone has "Main Menu" on its left button;
    // pressing it must lead there, not to a condition only Continue has a row for.
    TransitionEvent arrive(TransitionEvent::Forward, 0);
    QVERIFY(m_window->SwitchTo("FirstTimeDecision", arrive, {true, true, "Main Menu"}, {true, true, "Continue"}));
    Settle();
    NavigationContainer &container = m_window->Wizard()->Navigator();
    // Set after the arrival, so the page has to consult the container when the button is pressed,
    // not just when it is made.
    container.workflow = wfCloneWorkingRadio;
    container.workflowPos = 0;
    // Condition 0 taken literally would select the row to FindSourcesDevices. Reaching ControlPage
    // therefore shows that the page replaced the condition because of the workflow.
    TransitionEvent back(TransitionEvent::Backward, 0);
    QVERIFY(m_window->Navigate(back));
    Settle();
    QCOMPARE(QString::fromStdString(m_window->CurrentPage()->Name()), QString("ControlPage"));
    // Going back must not have moved the workflow on to the complement clone. The reference is
    // still usable because the container belongs to the wizard, which outlasts the page switch.
    QVERIFY(container.workflow != wfCloneComplement);
}

// The second column is the flag value expected after the page has been made. The test starts from
// 51, so 0 means that making the page cleared the flags, and 51 means that they still read the
// same afterwards.
void NavigationGraphTest::overviewsResetCheckFlags_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("flags");
    QTest::newRow("PointToPointSplash") << "PointToPointSplash" << 0;
    QTest::newRow("PeerToPeerSplash") << "PeerToPeerSplash" << 0;
    QTest::newRow("PeerToMultiSplash") << "PeerToMultiSplash" << 0;
    QTest::newRow("DownloadSplash") << "DownloadSplash" << 0;
    QTest::newRow("PointToMultiSplash") << "PointToMultiSplash" << 51;
    QTest::newRow("Control") << "Control" << 51;
}

// Making the page is enough to trigger the reset: the test neither shows it nor asks for its
// widgets. Code that sets the flags for a search must therefore do so after these pages are
// created, or the value is lost.
void NavigationGraphTest::overviewsResetCheckFlags()
{
    QFETCH(QString, name);
    QFETCH(int, flags);
    NavigationContainer container;
    DevicesFound *found = WizardPageFactory::Instance()->Found();
    // With an argument CheckFlags stores the value, without one it returns it. It is set before
    // CreatePage so that a reset can be seen, and set anew for each data row because the object is
    // shared through the factory.
    found->CheckFlags(51);
    std::unique_ptr<WizardPage> page(WizardPageFactory::Instance()->CreatePage(name.toStdString(), container));
    QVERIFY(page);
    QCOMPARE(found->CheckFlags(), flags);
}

// A main of its own instead of QTEST_MAIN, because the process has to be prepared before the
// QApplication is constructed.
int main(int argc, char *argv[])
{
    // A stand-in port, so that the scan pages see one on any machine.
    WizardDriver::PrepareProcess(WizardDriver::ExtraPorts::standIn);
    QApplication app(argc, argv);
    // Declared after the application, so it is destroyed before it, and a window still held by the
    // fixture would go while the application exists.
    NavigationGraphTest test;
    // The result becomes the exit code, which is how a test runner learns of failures.
    return WizardDriver::RunTests(test, argc, argv);
}

#include "NavigationGraphTest.moc"
