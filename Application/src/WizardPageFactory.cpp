// SPDX-License-Identifier: GPL-3.0-or-later
#include "WizardPageFactory.h"

#include "DevicesFound.h"
#include "NavigationContainer.h"
#include "ScanSummary.h"
#include "SearchManager.h"

#include "AdvancedDecisionPage.h"
#include "AdvancedPage.h"
#include "ClientServerDecisionPage.h"
#include "CloneDecisionPage.h"
#include "CloneSourceSummaryPage.h"
#include "CloneSplashPage.h"
#include "CloneSplashWorkingRadioPage.h"
#include "CloneTargetConfigPage.h"
#include "CloneTargetSetupPage.h"
#include "ConfigurationSummaryPage.h"
#include "ControlPage.h"
#include "HistoryPage.h"
#include "DownloadFinishPage.h"
#include "DownloadSetupPage.h"
#include "DownloadSplashPage.h"
#include "ErrorPage.h"
#include "FindCloneDevicesPage.h"
#include "FindLoopbackDevicePage.h"
#include "FindSourcesDevicesPage.h"
#include "FindTargetDevicesPage.h"
#include "FirstTimeDecisionPage.h"
#include "ManualPage.h"
#include "OneRadioWarningPage.h"
#include "PeerToFirstPeerConfigPage.h"
#include "PeerToMultiFirstPeerConfigPage.h"
#include "PeerToMultiNextPeerConfigPage.h"
#include "PeerToMultiNextPeerSetupPage.h"
#include "PeerToMultiSplashPage.h"
#include "PeerToPeerSplashPage.h"
#include "PeerToSecondPeerConfigPage.h"
#include "PeerToSecondPeerSetupPage.h"
#include "PointToMultiAddClientPage.h"
#include "PointToMultiClientConfigPage.h"
#include "PointToMultiClientSetupPage.h"
#include "PointToMultiServerConfigPage.h"
#include "PointToMultiSplashPage.h"
#include "PointToPointClientConfigPage.h"
#include "PointToPointLoopbackLocalSetupPage.h"
#include "PointToPointLoopbackPage.h"
#include "PointToPointLoopbackRemoteSetupPage.h"
#include "PointToPointLoopbackRestartPage.h"
#include "PointToPointLoopbackSplashPage.h"
#include "PointToPointServerConfigPage.h"
#include "PointToPointServerSetupPage.h"
#include "PointToPointSplashPage.h"
#include "SplashPage.h"
#include "TestingPage.h"
#include "UploadFinishPage.h"
#include "UploadSetupPage.h"
#include "Workflow.h"


namespace {

using PageMaker = WizardPage *(*)(NavigationContainer &, DevicesFound *, SearchManager *);

// Ties a page name to the function that makes the page. The name need not follow the class:
// "Clone" makes a CloneDecisionPage, while "CopyClone" and "ComplementClone" both make a
// CloneSplashPage, with true and false.
struct CatalogueEntry
{
    // Points to a string literal, which lives as long as the program. It is compared with a
    // std::string, so the characters count and not the address.
    const char *name;
    // A lambda without captures converts to this plain function pointer, so an entry can use
    // nothing but its three arguments. Each call makes a new page.
    PageMaker make;
};

// Compared in this order; the first name that matches makes the page.
const CatalogueEntry catalogue[] = {
    {"Splash",
     [](NavigationContainer &container, DevicesFound *, SearchManager *) -> WizardPage * {
         // This page needs the container alone. The other two parameters stay unnamed but must be
         // declared, or the lambda would not fit PageMaker.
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
         // The pointers passed on are the factory's own, so the pages share one DevicesFound and
         // one SearchManager: what one page finds is there for the next.
         return new OneRadioWarningPage(container, found, manager);
     }},
    {"FindSourcesDevices",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new FindSourcesDevicesPage(container, found, manager);
     }},
    {"FindTargetDevices",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         // The eight page names in the rows of FindTargetDevicesPage, such as
         // "PointToPointServerConfig", are also entries of this catalogue. Renaming an entry means
         // changing the rows as well.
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
         return new HistoryPage(container, found);
     }},
    {"FirstTimeDecision",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         // FirstTimeDecisionContent asks found for the radio's family to choose its label and its
         // next page, so this decision page cannot do with the container alone.
         return new FirstTimeDecisionPage(container, found, manager);
     }},
    {"PointToPointClientConfig",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         return new PointToPointClientConfigPage(container, found, manager);
     }},
    {"PointToPointServerSetup",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *) -> WizardPage * {
         // Some setup pages, such as this one and "PeerToSecondPeerSetup", get found but no search
         // manager.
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
         return new PointToPointLoopbackSplashPage(container, found, manager);
     }},
    {"PointToPointLoopbackLocalSetup",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         // The local setup needs found because its content chooses the checks of the next scan on
         // leaving Forward.
         return new PointToPointLoopbackLocalSetupPage(container, found, manager);
     }},
    {"PointToPointLoopbackRemoteSetup",
     [](NavigationContainer &container, DevicesFound *, SearchManager *) -> WizardPage * {
         // The remote setup content takes no found or manager argument, so the container is enough
         // here, unlike for the local setup above.
         return new PointToPointLoopbackRemoteSetupPage(container);
     }},
    {"PointToPointLoopback",
     [](NavigationContainer &container, DevicesFound *found, SearchManager *manager) -> WizardPage * {
         // This name is the beginning of the four loopback names above. Whole strings are
         // compared, so the order of these entries does not matter.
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
    // Full names are compared, so a new overview that needs cleared checks must be added here as
    // well as to the catalogue.
    return name == "PointToPointSplash" || name == "PeerToPeerSplash" || name == "PeerToMultiSplash"
           || name == "DownloadSplash";
}

// The one factory, or null before the first Instance() and after DestroyInstance(). No lock guards
// it, so calls that create or destroy it belong on one thread.
WizardPageFactory *instance = nullptr;

} // namespace

// The factory owns both helper objects through plain pointers. DevicesFound is made first, outside
// the try block: if that fails, there is nothing to free yet.
WizardPageFactory::WizardPageFactory()
    : m_found(new DevicesFound())
{
    try {
        m_manager = new SearchManager();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so DevicesFound must
        // be freed by hand here or it would leak.
        delete m_found;
        // Passing the exception on keeps Instance() from storing a half-built factory; its pointer
        // stays null and the next call tries again.
        throw;
    }
}

// Pages receive these same pointers and may keep them, as FindTargetDevicesPage does, so no page
// may use them once the factory is gone. The order is the reverse of construction.
WizardPageFactory::~WizardPageFactory()
{
    delete m_manager;
    delete m_found;
}

WizardPageFactory *WizardPageFactory::Instance()
{
    // Created on first use; later calls return the same object until DestroyInstance() runs.
    if (!instance)
        instance = new WizardPageFactory();
    return instance;
}

void WizardPageFactory::DestroyInstance()
{
    // Deleting a null pointer does nothing, so this may be called twice or before a factory
    // exists.
    delete instance;
    // Without this reset, Instance() would return the deleted object and ResetWorkflow() would use
    // it.
    instance = nullptr;
}

void WizardPageFactory::ResetWorkflow(NavigationContainer &container)
{
    // Tests the pointer instead of calling Instance(), so a reset does not create a factory. With
    // none, the container's workflow is left alone too.
    if (!instance)
        return;
    instance->m_found->Empty();
    // Both parts of the reset belong together: DevicesFound is emptied and the container no longer
    // names a workflow, so pages that switch on its number fall to their default case.
    container.workflow = wfNone;
}

// Uses the same comparison as CreatePage, so it tells beforehand whether that call would find an
// entry, without making a page or touching the check flags. Case counts: "Manual" is known,
// "manual" is not.
bool WizardPageFactory::Knows(const std::string &name)
{
    for (const CatalogueEntry &entry : catalogue)
        if (name == entry.name)
            return true;
    return false;
}

// Walks the catalogue to the first matching name and makes that page. "DownloadSplash", for
// instance, first sets the check flags to ckNone and then yields a DownloadSplashPage;
// "FindTargetDevices" leaves the flags alone and yields a page holding the shared found and
// manager.
WizardPage *WizardPageFactory::CreatePage(std::string name, NavigationContainer &container)
{
    for (const CatalogueEntry &entry : catalogue) {
        if (name != entry.name)
            continue;
        // Done after a match, so an unknown name leaves the flags unchanged, and before the page
        // is made, so that flags set by the new page are not wiped out afterwards.
        if (ResetsCheckFlags(name))
            m_found->CheckFlags(ScanSummary::ckNone);
        // The factory keeps no pointer to the page and does not delete it. A second call with the
        // same name gives a second, separate page.
        return entry.make(container, m_found, m_manager);
    }
    // No entry matched, so callers must be ready for null, for instance after a misspelt name in a
    // transition row.
    return nullptr;
}
