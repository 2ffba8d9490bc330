// SPDX-License-Identifier: GPL-3.0-or-later
#include "advanced/AdvancedDecisionPage.h"

#include "advanced/AdvancedDecisionContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement AdvancedDecisionPage::rows[] = {
    {TransitionEvent::Backward, Default, "Control", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, cdBackup, "Clone", {true, true, "Back"}, {false, true, "Clone"}},
    {TransitionEvent::Forward, cdAdvanced, "Manual", {true, true, "Back"}, {false, true, "Manual"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

AdvancedDecisionPage::AdvancedDecisionPage(NavigationContainer &container)
    : WizardPage(container, "AdvancedDecisionPage", rows)
{}

QWidget *AdvancedDecisionPage::Header()
{
    return new TarsenHeader(QString());
}

QWidget *AdvancedDecisionPage::Content()
{
    // Held through a QPointer, which turns null once the widget is deleted; hence the checks in
    // the methods below.
    m_content = new AdvancedDecisionContent(Container());
    return m_content;
}

void AdvancedDecisionPage::OnEnter(TransitionEvent &event)
{
    // Home stays disabled while this page is shown; OnExit() enables it again, so the two calls
    // must stay paired.
    emit HomeEnabledSignal(false);
    if (m_content)
        m_content->OnEnter(event);
    // Entering the menu drops whatever workflow was active, so each choice starts from a clean
    // state.
    Container().workflow = wfNone;
    Container().workflowPos = wpReset;
}

void AdvancedDecisionPage::OnExit(TransitionEvent &event)
{
    emit HomeEnabledSignal(true);
    if (m_content)
        m_content->OnExit(event);
}

void AdvancedDecisionPage::SetCondition(TransitionEvent &event)
{
    // The content must write the chosen button into the event first, because the test below reads
    // event.condition.
    if (m_content)
        m_content->SetCondition(event);
    // The range covers conditions 0 to 2. A forward event with cdManual, 3, falls outside it and
    // leaves the workflow untouched, while a backward event resets it whatever its condition.
    if (event.direction == TransitionEvent::Backward || (event.condition >= cdBackup && event.condition <= cdAdvanced))
        Container().workflow = wfNone;
}
