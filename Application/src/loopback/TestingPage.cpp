// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/TestingPage.h"

#include <tunewright/engine/DevicesFound.h>
#include "TarsenHeader.h"
#include "loopback/TestingContent.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement TestingPage::rows[] = {
    {TransitionEvent::Backward, Default, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, cdPointToPointLoopback, "PointToPointLoopbackLocalSetup", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

TestingPage::TestingPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager)
    : WizardPage(container, "TestingPage", rows), m_found(found), m_manager(manager)
{}

QWidget *TestingPage::Header()
{
    return new TarsenHeader(QString());
}

// Until this has run, OnEnter finds no content and skips it.
QWidget *TestingPage::Content()
{
    m_content = new TestingContent(Container(), m_found, m_manager);
    return m_content;
}

// Continuing into the page starts with an empty device list; coming back to it keeps the devices
// found. The list must not be null for a forward step.
void TestingPage::OnEnter(TransitionEvent &event)
{
    if (event.direction == TransitionEvent::Forward) {
        m_found->ClearSources();
        m_found->RemoveAll();
    }
    // Outside the direction test on purpose: the content resets the right button on a step back
    // too.
    if (m_content)
        m_content->OnEnter(event);
}
