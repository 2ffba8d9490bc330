// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/ControlPage.h"

#include "menu/ControlContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement ControlPage::rows[] = {
    {TransitionEvent::Backward, Default, "Splash", {false, false, "____"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdNetworkSetup, "OneRadioWarning", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdClone, "Clone", {true, true, "Back"}, {false, true, "Clone"}},
    {TransitionEvent::Forward, cdTesting, "PointToPointLoopbackSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdManual, "Manual", {true, true, "Back"}, {false, true, "Manual"}},
    {TransitionEvent::Forward, cdHistory, "History", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, cdFleet, "FleetStation", {true, true, "Back"}, {false, false, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

ControlPage::ControlPage(NavigationContainer &container) : WizardPage(container, "ControlPage", rows) {}

QWidget *ControlPage::Header()
{
    // An empty string is passed here, where the multipoint pages pass the path of a header file.
    return new TarsenHeader(QString());
}

QWidget *ControlPage::Content()
{
    // m_content is a QPointer, which turns null when the widget is destroyed, so the handlers
    // below test it before each use.
    m_content = new ControlContent(Container());
    return m_content;
}

void ControlPage::OnEnter(TransitionEvent &event)
{
    emit HomeEnabledSignal(false);
    if (m_content)
        m_content->OnEnter(event);
    // Both values are reset on every entry, so whatever a previous workflow left behind cannot
    // reach the next one.
    Container().workflow = wfNone;
    Container().workflowPos = wpReset;
}

void ControlPage::OnExit(TransitionEvent &event)
{
    emit HomeEnabledSignal(true);
    if (m_content)
        m_content->OnExit(event);
}

void ControlPage::SetCondition(TransitionEvent &event)
{
    // The content has to run first: it puts the chosen button into event.condition, which the
    // branches below read.
    if (m_content)
        m_content->SetCondition(event);
    // Direction is tested before condition, so going back clears the workflow whatever was chosen.
    // Going forward, 0 (cdNetworkSetup) starts wfNetworkSetup and 1 to 5 give wfNone; any other
    // value leaves the workflow as it was. A condition added after cdFleet needs this range
    // widened.
    if (event.direction == TransitionEvent::Backward)
        Container().workflow = wfNone;
    else if (event.condition == cdNetworkSetup)
        Container().workflow = wfNetworkSetup;
    else if (event.condition >= cdClone && event.condition <= cdFleet)
        Container().workflow = wfNone;
}
