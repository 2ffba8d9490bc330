// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/PointToPointServerConfigPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "network/PointToPointServerConfigContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToPointServerConfigPage::rows[] = {
    {TransitionEvent::Backward, Default, "FindTargetDevices", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "ConfigurationSummary", {true, true, "Main Menu"}, {true, true, "Test"}},
    {TransitionEvent::Forward, Error, "ErrorPage", {false, false, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToPointServerConfigPage::PointToPointServerConfigPage(NavigationContainer &container, DevicesFound *found,
                                                           SearchManager *manager)
    : WizardPage(container, "PointToPointServerConfigPage", rows), m_found(found), m_manager(manager)
{}

QWidget *PointToPointServerConfigPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderP2PServer.html"));
}

QWidget *PointToPointServerConfigPage::Content()
{
    // The content matches its radio to the source recorded when the client page was left forward.
    // Without that source it shows only noSourceText and builds no parameters.
    m_content = new PointToPointServerConfigContent(Container(), m_found, m_manager);
    return m_content;
}

bool PointToPointServerConfigPage::CanExit(TransitionEvent &event)
{
    // Asks the content, which may refuse; with no content the page can be left.
    return m_content ? m_content->CanExit(event) : true;
}

void PointToPointServerConfigPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    Container().workflowPos = wpTarget;
}

void PointToPointServerConfigPage::OnExit(TransitionEvent &event)
{
    // Must run before the set is cleared below: the content still needs its device to update the
    // side bar and save the configuration copy.
    if (m_content)
        m_content->OnExit(event);
    // Going back returns to FindTargetDevices, so the targets and the scanned devices are dropped
    // for a fresh search. ClearSources is not called, unlike at the start of a set-up, because the
    // client recorded as source is still needed to match the next server radio.
    if (event.direction == TransitionEvent::Backward) {
        m_found->ClearTargets();
        m_found->RemoveAll();
    }
}
