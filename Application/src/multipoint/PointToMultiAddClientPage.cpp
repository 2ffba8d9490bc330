// SPDX-License-Identifier: GPL-3.0-or-later
#include "multipoint/PointToMultiAddClientPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "multipoint/PointToMultiAddClientContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToMultiAddClientPage::rows[] = {
    {TransitionEvent::Backward, Default, "ConfigurationSummary", {true, true, "Add Device"}, {true, true, "Main Menu"}},
    {TransitionEvent::Forward, Default, "FindTargetDevices", {false, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToMultiAddClientPage::PointToMultiAddClientPage(NavigationContainer &container, DevicesFound *found)
    : WizardPage(container, "PointToMultiAddClientPage", rows), m_found(found)
{}

QWidget *PointToMultiAddClientPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderP2MPClient.html"));
}

QWidget *PointToMultiAddClientPage::Content()
{
    // The QPointer follows the widget without owning it and turns null once the widget is
    // destroyed, hence the checks in the handlers below.
    m_content = new PointToMultiAddClientContent(Container());
    return m_content;
}

void PointToMultiAddClientPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // Set after the content's own entry step, which therefore still sees the position left by the
    // page before.
    Container().workflowPos = wpTargetScan;
}

void PointToMultiAddClientPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
    // The position is the same for both directions, so leaving backward does not reset the
    // workflow or touch the device list.
    Container().workflowPos = wpTargetScan;
}

void PointToMultiAddClientPage::SetCondition(TransitionEvent &event)
{
    if (m_content)
        m_content->SetCondition(event);
    // Whatever the content put into the condition is overwritten, because both rows of this page
    // are keyed on Default. Moving this above the content's call would let the content's value
    // through.
    event.condition = Default;
}
