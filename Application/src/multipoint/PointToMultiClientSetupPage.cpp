// SPDX-License-Identifier: GPL-3.0-or-later
#include "multipoint/PointToMultiClientSetupPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "multipoint/PointToMultiClientSetupContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToMultiClientSetupPage::rows[] = {
    {TransitionEvent::Backward, Default, "Control", {false, false, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Default, "FindTargetDevices", {false, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToMultiClientSetupPage::PointToMultiClientSetupPage(NavigationContainer &container, DevicesFound *found)
    : WizardPage(container, "PointToMultiClientSetupPage", rows), m_found(found)
{}

QWidget *PointToMultiClientSetupPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderP2MPClient.html"));
}

QWidget *PointToMultiClientSetupPage::Content()
{
    m_content = new PointToMultiClientSetupContent(Container());
    return m_content;
}

void PointToMultiClientSetupPage::OnEnter(TransitionEvent &event)
{
    // The content goes first, so during its entry step it still sees the earlier position.
    if (m_content)
        m_content->OnEnter(event);
    // Entry sets the source scan position even though the server is already configured; only
    // leaving forward moves it on to the target scan.
    Container().workflowPos = wpSourceScan;
}

void PointToMultiClientSetupPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
    // The next page is FindTargetDevices, so the position has to say target scan before that page
    // is entered.
    if (event.direction == TransitionEvent::Forward)
        Container().workflowPos = wpTargetScan;
    // Going back leads to the main menu and gives up the whole setup: workflow, position and
    // device list are all cleared together. The content's OnExit has already run by then, so it
    // could still read them. m_found must not be null on this path.
    if (event.direction == TransitionEvent::Backward) {
        Container().workflow = wfNone;
        Container().workflowPos = wpReset;
        m_found->Empty();
    }
}

void PointToMultiClientSetupPage::SetCondition(TransitionEvent &event)
{
    // The condition is left as the content sets it. Both rows expect Default, so another value
    // would match neither of them.
    if (m_content)
        m_content->SetCondition(event);
}
