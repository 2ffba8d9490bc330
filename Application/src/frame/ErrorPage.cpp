// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ErrorPage.h"

#include "frame/ErrorPageContent.h"
#include "TarsenHeader.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement ErrorPage::rows[] = {
    {TransitionEvent::Backward, Default, "FirstTimeDecision", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "Splash", {false, false, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

ErrorPage::ErrorPage(NavigationContainer &container) : WizardPage(container, "ErrorPage", rows) {}

QWidget *ErrorPage::Header()
{
    return new TarsenHeader(QString());
}

QWidget *ErrorPage::Content()
{
    m_content = new ErrorPageContent(Container());
    return m_content;
}

void ErrorPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
}
