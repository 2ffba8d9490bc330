// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/WizardPageFactory.h"

#include <tunewright/engine/DevicesFound.h>
#include "NavigationContainer.h"
#include <tunewright/engine/ScanSummary.h>
#include <tunewright/engine/SearchManager.h>

#include "advanced/AdvancedDecisionPage.h"
#include "advanced/AdvancedPage.h"
#include "network/ClientServerDecisionPage.h"
#include "clone/CloneDecisionPage.h"
#include "clone/CloneSourceSummaryPage.h"
#include "clone/CloneSplashPage.h"
#include "clone/CloneSplashWorkingRadioPage.h"
#include "clone/CloneTargetConfigPage.h"
#include "clone/CloneTargetSetupPage.h"
#include "summary/ConfigurationSummaryPage.h"
#include "menu/ControlPage.h"
#include "summary/HistoryPage.h"
#include "fleet/FleetStationPage.h"
#include "backup/DownloadFinishPage.h"
#include "backup/DownloadSetupPage.h"
#include "backup/DownloadSplashPage.h"
#include "frame/ErrorPage.h"
#include "finder/FindCloneDevicesPage.h"
#include "finder/FindLoopbackDevicePage.h"
#include "finder/FindSourcesDevicesPage.h"
#include "finder/FindTargetDevicesPage.h"
#include "network/FirstTimeDecisionPage.h"
#include "advanced/ManualPage.h"
#include "network/OneRadioWarningPage.h"
#include "peer/PeerToFirstPeerConfigPage.h"
#include "peer/PeerToMultiFirstPeerConfigPage.h"
#include "peer/PeerToMultiNextPeerConfigPage.h"
#include "peer/PeerToMultiNextPeerSetupPage.h"
#include "peer/PeerToMultiSplashPage.h"
#include "peer/PeerToPeerSplashPage.h"
#include "peer/PeerToSecondPeerConfigPage.h"
#include "peer/PeerToSecondPeerSetupPage.h"
#include "multipoint/PointToMultiAddClientPage.h"
#include "multipoint/PointToMultiClientConfigPage.h"
#include "multipoint/PointToMultiClientSetupPage.h"
#include "multipoint/PointToMultiServerConfigPage.h"
#include "multipoint/PointToMultiSplashPage.h"
#include "network/PointToPointClientConfigPage.h"
#include "loopback/PointToPointLoopbackLocalSetupPage.h"
#include "loopback/PointToPointLoopbackPage.h"
#include "loopback/PointToPointLoopbackRemoteSetupPage.h"
#include "loopback/PointToPointLoopbackRestartPage.h"
#include "loopback/PointToPointLoopbackSplashPage.h"
#include "network/PointToPointServerConfigPage.h"
#include "network/PointToPointServerSetupPage.h"
#include "network/PointToPointSplashPage.h"
#include "menu/SplashPage.h"
#include "loopback/TestingPage.h"
#include "backup/UploadFinishPage.h"
#include "backup/UploadSetupPage.h"
#include "frame/Workflow.h"

namespace {

using PageMaker = WizardPage *(*)(NavigationContainer &, DevicesFound *, SearchManager *);

// Turns page names into new wizard pages and holds the objects these pages share. CreatePage walks
// the catalogue, and the matching entry's function receives the container, the found-devices set
// and the search manager, then passes on what its page's constructor takes. Knows walks the same
// catalogue, so the two agree on which names exist. The shared objects live in a single instance
// that Instance makes on demand, ResetWorkflow partly clears and DestroyInstance deletes.
struct CatalogueEntry
{
    // Compared through std::string, so the characters decide and not the pointer. A new page needs
    // an entry here before CreatePage or Knows will accept its name.
    const char *name;
    // A plain function pointer. The lambdas in the catalogue convert to it because they capture
    // nothing, so whatever a page needs from the factory has to arrive through these three
    // parameters.
    PageMaker make;
};

// Compared in this order; the first name that matches makes the page.
const CatalogueEntry catalogue[] = {
    {"Splash",
     [](NavigationContainer &container, DevicesFound *, SearchManager *) -> WizardPage * {
         // The makers share one signature, and a parameter the page does not take is left unnamed.
         // The factory keeps no pointer to the new page, so the caller must see to its deletion.
         return new SplashPage(container);
     }},
    {"PointToPointSplash",
     [](NavigationContainer &container, DevicesFound *, SearchManager *) -> WizardPage * {
         return new PointToPointSplashPage(container);
     }},
    {"PointToMultiSplash",
     [](NavigationContainer &container, DevicesFound *, SearchManager *) -> WizardPage * {
         return new PointToMultiSplashPage(container);
     }},
    {"PeerToPeerSplash",
     [](NavigationContainer &container, DevicesFound *, SearchManager *) -> WizardPage * {
         return new PeerToPeerSplashPage(container);
     }},
    {"PeerToMultiSplash",
     [](NavigationContainer &container, DevicesFound *, SearchManager *) -> WizardPage * {
         return new PeerToMultiSplashPage(container);
     }},
    {"OneRadioWarning",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         // The set and the manager are lent, not given: the factory deletes both in its
         // destructor. A page must not delete them, nor use them after DestroyInstance.
         return new OneRadioWarningPage(container, found, manager);
     }},
    {"FindSourcesDevices",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new FindSourcesDevicesPage(container, found, manager);
     }},
    {"FindTargetDevices",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new FindTargetDevicesPage(container, found, manager);
     }},
    {"FindLoopbackDevice",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new FindLoopbackDevicePage(container, found, manager);
     }},
    {"FindCloneDevices",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new FindCloneDevicesPage(container, found, manager);
     }},
    {"Control",
     [](NavigationContainer &container, DevicesFound *, SearchManager *) -> WizardPage * {
         return new ControlPage(container);
     }},
    {"History",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *) -> WizardPage * {
         // This page is handed the found-devices set but not the search manager.
         return new HistoryPage(container, found);
     }},
    {"FleetStation",
     [](NavigationContainer &container, DevicesFound *, SearchManager *manager) -> WizardPage * {
         // The one entry that passes the manager without the set, so the second parameter is the
         // unnamed one here.
         return new FleetStationPage(container, manager);
     }},
    {"FirstTimeDecision",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new FirstTimeDecisionPage(container, found, manager);
     }},
    {"PointToPointClientConfig",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new PointToPointClientConfigPage(container, found, manager);
     }},
    {"PointToPointServerSetup",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *) -> WizardPage * {
         // The server setup page is handed the set alone, while the server config page in the next
         // entry takes the manager as well.
         return new PointToPointServerSetupPage(container, found);
     }},
    {"PointToPointServerConfig",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new PointToPointServerConfigPage(container, found, manager);
     }},
    {"PeerToFirstPeerConfig",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new PeerToFirstPeerConfigPage(container, found, manager);
     }},
    {"PeerToSecondPeerSetup",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *) -> WizardPage * {
         return new PeerToSecondPeerSetupPage(container, found);
     }},
    {"PeerToSecondPeerConfig",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new PeerToSecondPeerConfigPage(container, found, manager);
     }},
    {"ConfigurationSummary",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new ConfigurationSummaryPage(container, found, manager);
     }},
    {"PointToMultiServerConfig",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new PointToMultiServerConfigPage(container, found, manager);
     }},
    {"PointToMultiClientSetup",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *) -> WizardPage * {
         return new PointToMultiClientSetupPage(container, found);
     }},
    {"PointToMultiAddClient",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *) -> WizardPage * {
         return new PointToMultiAddClientPage(container, found);
     }},
    {"PointToMultiClientConfig",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new PointToMultiClientConfigPage(container, found, manager);
     }},
    {"PeerToMultiFirstPeerConfig",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new PeerToMultiFirstPeerConfigPage(container, found, manager);
     }},
    {"PeerToMultiNextPeerSetup",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *) -> WizardPage * {
         return new PeerToMultiNextPeerSetupPage(container, found);
     }},
    {"PeerToMultiNextPeerConfig",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new PeerToMultiNextPeerConfigPage(container, found, manager);
     }},
    {"Testing",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new TestingPage(container, found, manager);
     }},
    {"PointToPointLoopbackRestart",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new PointToPointLoopbackRestartPage(container, found, manager);
     }},
    {"PointToPointLoopbackSplash",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         // Unlike the splash entries at the top of the catalogue, which need just the container,
         // this one also takes the set and the manager.
         return new PointToPointLoopbackSplashPage(container, found, manager);
     }},
    {"PointToPointLoopbackLocalSetup",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new PointToPointLoopbackLocalSetupPage(container, found, manager);
     }},
    {"PointToPointLoopbackRemoteSetup",
     [](NavigationContainer &container, DevicesFound *, SearchManager *) -> WizardPage * {
         // The remote setup page gets only the container, whereas its local counterpart above also
         // gets both shared objects.
         return new PointToPointLoopbackRemoteSetupPage(container);
     }},
    {"PointToPointLoopback",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         // The longer names above begin with this one, but whole names are compared, so their
         // order in the catalogue makes no difference.
         return new PointToPointLoopbackPage(container, found, manager);
     }},
    {"Manual",
     [](NavigationContainer &container, DevicesFound *found,
        SearchManager *manager) -> WizardPage * { return new ManualPage(container, found, manager); }},
    {"AdvancedDecision",
     [](NavigationContainer &container, DevicesFound *,
        SearchManager *) -> WizardPage * { return new AdvancedDecisionPage(container); }},
    {"Advanced",
     [](NavigationContainer &container, DevicesFound *found,
        SearchManager *manager) -> WizardPage * { return new AdvancedPage(container, found, manager); }},
    {"Clone",
     [](NavigationContainer &container, DevicesFound *found,
        SearchManager *manager) -> WizardPage * { return new CloneDecisionPage(container, found, manager); }},
    {"CloneTargetSetup",
     [](NavigationContainer &container, DevicesFound *found,
        SearchManager *) -> WizardPage * { return new CloneTargetSetupPage(container, true, found); }},
    {"CloneSourceSummary",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new CloneSourceSummaryPage(container, found, manager);
     }},
    {"ClientServerDecision",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new ClientServerDecisionPage(container, found, manager);
     }},
    {"CloneTargetConfig",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new CloneTargetConfigPage(container, found, manager);
     }},
    {"UploadSetup",
     [](NavigationContainer &container, DevicesFound *found,
        SearchManager *manager) -> WizardPage * { return new UploadSetupPage(container, found, manager); }},
    {"UploadFinish",
     [](NavigationContainer &container, DevicesFound *found,
        SearchManager *manager) -> WizardPage * { return new UploadFinishPage(container, found, manager); }},
    {"DownloadSplash",
     [](NavigationContainer &container, DevicesFound *,
        SearchManager *) -> WizardPage * { return new DownloadSplashPage(container); }},
    {"DownloadSetup",
     [](NavigationContainer &container, DevicesFound *found,
        SearchManager *manager) -> WizardPage * { return new DownloadSetupPage(container, found, manager); }},
    {"DownloadFinish",
     [](NavigationContainer &container, DevicesFound *found,
        SearchManager *manager) -> WizardPage * { return new DownloadFinishPage(container, found, manager); }},
    {"CopyClone",
     [](NavigationContainer &container, DevicesFound *,
        SearchManager *) -> WizardPage * { return new CloneSplashPage(container, true); }},
    {"CloneSplashWorkingRadio",
     [](NavigationContainer &container, DevicesFound *,
        SearchManager *) -> WizardPage * { return new CloneSplashWorkingRadioPage(container, true); }},
    {"ComplementClone",
     [](NavigationContainer &container, DevicesFound *,
        SearchManager *) -> WizardPage * { return new CloneSplashPage(container, false); }},
    {"ErrorPage",
     [](NavigationContainer &container, DevicesFound *,
        SearchManager *) -> WizardPage * { return new ErrorPage(container); }},
};

// Entering these overviews starts a workflow whose scans choose their own checks.
bool ResetsCheckFlags(const std::string &name)
{
    // CreatePage asks this after a catalogue match, so a name listed here has an effect only if it
    // is spelled exactly as in the catalogue. Other names, such as "PointToPointLoopbackSplash",
    // give false and leave the check flags as they were.
    return name == "PointToPointSplash" || name == "PeerToPeerSplash" || name == "PeerToMultiSplash" ||
           name == "DownloadSplash";
}

// Null means that no factory exists, which is the state before the first Instance call and again
// after DestroyInstance. The static methods depend on that meaning.
WizardPageFactory *instance = nullptr;

} // namespace

// The set is made first, in the initialiser list. If that throws, nothing else has been allocated
// yet and there is nothing to undo.
WizardPageFactory::WizardPageFactory() : m_found(new DevicesFound())
{
    try {
        m_manager = new SearchManager();
    } catch (...) {
        // C++ runs no destructor for an object whose constructor throws, so the set has to be
        // freed here. Rethrowing also keeps the assignment in Instance from happening: the pointer
        // stays null and a later call tries again.
        delete m_found;
        throw;
    }
}

WizardPageFactory::~WizardPageFactory()
{
    // The reverse of the order of creation, so the set still exists while the manager's destructor
    // runs.
    delete m_manager;
    delete m_found;
}

WizardPageFactory *WizardPageFactory::Instance()
{
    // The first call pays for building the set and the manager; later calls return the same
    // object. The pointer is good until DestroyInstance, so code that may run after that should
    // ask again and not keep a copy.
    if (!instance)
        instance = new WizardPageFactory();
    return instance;
}

void WizardPageFactory::DestroyInstance()
{
    delete instance;
    // Deleting a null pointer does nothing, so this method may be called twice or before a factory
    // was made. Without this reset, Instance would hand out the deleted object, because it tests
    // only for null.
    instance = nullptr;
}

void WizardPageFactory::ResetWorkflow(NavigationContainer &container)
{
    // Looks at the pointer and does not call Instance, which would build a set and a manager just
    // to empty the set. When no factory exists, the container's workflow is left as it is too.
    if (!instance)
        return;
    // The set is emptied, not replaced, so pointers that pages took from CreatePage or Found stay
    // valid. The search manager is not touched.
    instance->m_found->Empty();
    container.workflow = wfNone;
}

bool WizardPageFactory::Knows(const std::string &name)
{
    // Makes no page and needs no instance, so a name can be tested before the factory exists. The
    // cost is at most one pass over the catalogue.
    for (const CatalogueEntry &entry : catalogue)
        if (name == entry.name)
            return true;
    return false;
}

WizardPage *WizardPageFactory::CreatePage(std::string name, NavigationContainer &container)
{
    for (const CatalogueEntry &entry : catalogue) {
        // The whole name must match: "Clone" passes over "CloneTargetSetup" and the other longer
        // names and stops at its own entry.
        if (name != entry.name)
            continue;
        // Done before the page is made, so its constructor already meets the reset flags and
        // whatever it sets itself is kept. For "PeerToPeerSplash" the flags are reset first; for
        // "Splash" they stay as the previous pages left them.
        if (ResetsCheckFlags(name))
            m_found->CheckFlags(ScanSummary::ckNone);
        // Each call makes a new page, even for a name used before. Two names may lead to one
        // class: "CopyClone" and "ComplementClone" both make a CloneSplashPage, the first with
        // true and the second with false. An exception from the page's constructor goes on to the
        // caller.
        return entry.make(container, m_found, m_manager);
    }
    // An unknown name is answered with null and not with an exception, so a caller must test the
    // result or ask Knows first. The check flags are unchanged in this case.
    return nullptr;
}
