/*
 * Places the configuration summary in the wizard and connects it to page navigation. Content()
 * creates the panel, and the transition methods forward to it. SetCondition turns the workflow
 * into a condition number, which the rows combine with the direction to name a page and its
 * buttons.
 */
#include "ConfigurationSummaryPage.h"

#include "ConfigurationSummaryContent.h"
#include "DevicesFound.h"
#include "TarsenHeader.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
const PageTransitionElement ConfigurationSummaryPage::rows[] = {
    {TransitionEvent::Backward, 2, "PeerToMultiNextPeerSetup", {true, true, "Finish"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, 1, "PointToMultiAddClient", {true, true, "Finish"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, 0, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, 0, "PointToPointLoopbackSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, 1, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, 2, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};

ConfigurationSummaryPage::ConfigurationSummaryPage(NavigationContainer &container, DevicesFound *found,
                                                   SearchManager *manager)
    : WizardPage(container, "ConfigurationSummaryPage", rows),
      m_found(found),
      m_manager(manager)
{
}

QWidget *ConfigurationSummaryPage::Header()
{
    // A workflow not listed here leaves the name empty; 11 and 12 share one header.
    QString file;
    switch (Container().workflow) {
    case 4: file = "./html/HeaderP2PComplete.html"; break;
    case 5: file = "./html/HeaderPeerToPeerComplete.html"; break;
    case 6: file = "./html/HeaderP2MPComplete.html"; break;
    case 7: file = "./html/HeaderPeerToMultipeerComplete.html"; break;
    case 9: file = "./html/HeaderCloneCopySummary.html"; break;
    case 10: file = "./html/HeaderCloneComplementSummary.html"; break;
    case 11:
    case 12: file = "./html/HeaderCloneBackupSummary.html"; break;
    default: break;
    }
    return new TarsenHeader(file);
}

QWidget *ConfigurationSummaryPage::Content()
{
    // m_content is null until this runs, which is why the transition methods test it. A second
    // call would make them use the newer panel.
    m_content = new ConfigurationSummaryContent(Container(), m_found, m_manager);
    return m_content;
}

bool ConfigurationSummaryPage::CanExit(TransitionEvent &event)
{
    // With no panel yet, nothing objects to leaving.
    return m_content ? m_content->CanExit(event) : true;
}

void ConfigurationSummaryPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // Set after the panel has been entered; the position is shared through the container, where
    // FindCloneDevicesPage, for one, reads it.
    Container().workflowPos = 7;
}

void ConfigurationSummaryPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
}

void ConfigurationSummaryPage::SetCondition(TransitionEvent &event)
{
    const int workflow = Container().workflow;
    // Workflow 7 gives condition 2, so a Backward event matches the row "PeerToMultiNextPeerSetup"
    // and a Forward event the row "Control". Workflows outside 4, 5 and 7 get 1. New conditions
    // need matching rows for both directions.
    if (workflow == 4 || workflow == 5)
        event.condition = 0;
    else if (workflow == 7)
        event.condition = 2;
    else
        event.condition = 1;
}
