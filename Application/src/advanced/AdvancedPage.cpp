// SPDX-License-Identifier: GPL-3.0-or-later
#include "advanced/AdvancedPage.h"

#include "advanced/AdvancedContent.h"
#include <tunewright/engine/DevicesFound.h>
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement AdvancedPage::rows[] = {
    {TransitionEvent::Backward, Default, "FirstTimeDecision", {false, false, "Back"}, {false, false, "Continue"}},
    {TransitionEvent::Forward, Default, "PointToPointClientConfirm", {false, false, "Back"}, {false, false, "Continue"}},
    {TransitionEvent::Forward, Error, "ErrorPage", {false, false, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

AdvancedPage::AdvancedPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager)
    : WizardPage(container, "AdvancedPage", rows), m_found(found), m_manager(manager)
{}

QWidget *AdvancedPage::Header()
{
    return new TarsenHeader(QString());
}

QWidget *AdvancedPage::Content()
{
    // The device list and search manager are only passed through to the content. The QPointer does
    // not own the widget; it becomes null when the widget is deleted, which the methods below rely
    // on.
    m_content = new AdvancedContent(Container(), m_found, m_manager);
    return m_content;
}

bool AdvancedPage::CanExit(TransitionEvent &event)
{
    // The content decides whether the page may be left. Without content nothing can object, so
    // leaving is allowed.
    return m_content ? m_content->CanExit(event) : true;
}

void AdvancedPage::OnEnter(TransitionEvent &event)
{
    // Skipped when Content() has not run yet or its widget is already gone.
    if (m_content)
        m_content->OnEnter(event);
    // Set even without content, and only after the content's own OnEnter() has run.
    Container().workflow = wfAdvanced;
}

void AdvancedPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
}
