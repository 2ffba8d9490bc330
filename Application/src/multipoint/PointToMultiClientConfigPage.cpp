// SPDX-License-Identifier: GPL-3.0-or-later
#include "multipoint/PointToMultiClientConfigPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "multipoint/PointToMultiClientConfigContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToMultiClientConfigPage::rows[] = {
    {TransitionEvent::Backward, Default, "FindTargetDevices", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "ConfigurationSummary", {true, true, "Add Device"}, {true, true, "Main Menu"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToMultiClientConfigPage::PointToMultiClientConfigPage(NavigationContainer &container, DevicesFound *found,
                                                           SearchManager *manager)
    : WizardPage(container, "PointToMultiClientConfigPage", rows), m_found(found), m_manager(manager)
{}

QWidget *PointToMultiClientConfigPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderP2MPClient.html"));
}

QWidget *PointToMultiClientConfigPage::Content()
{
    // The device list and search manager are passed straight on to the content; the selector flag
    // keeps its default, false.
    m_content = new PointToMultiClientConfigContent(Container(), m_found, m_manager);
    return m_content;
}

bool PointToMultiClientConfigPage::CanExit(TransitionEvent &event)
{
    // The content decides whether the page may be left. Once it is gone there is nothing to hold
    // the user back, so the answer is true.
    return m_content ? m_content->CanExit(event) : true;
}

void PointToMultiClientConfigPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    Container().workflowPos = wpTarget;
}

void PointToMultiClientConfigPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
    // Going back leads to FindTargetDevices, so the devices found so far are dropped; going
    // forward to the summary keeps them. This runs after the content's OnExit, which can still use
    // the list. m_found must not be null here.
    if (event.direction == TransitionEvent::Backward)
        m_found->RemoveAll();
}

void PointToMultiClientConfigPage::SetCondition(TransitionEvent &event)
{
    // The content is not asked, unlike on the page that adds a client. Default is the condition of
    // both rows, so each direction finds its row.
    event.condition = Default;
}
