// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/ClientServerDecisionPage.h"

#include "network/ClientServerDecisionContent.h"
#include <tunewright/engine/DevicesFound.h>
#include "TarsenHeader.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement ClientServerDecisionPage::rows[] = {
    {TransitionEvent::Backward, Default, "FirstTimeDecision", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, Default, "CloneTargetSetup", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

ClientServerDecisionPage::ClientServerDecisionPage(NavigationContainer &container, DevicesFound *found,
                                                   SearchManager *manager)
    : WizardPage(container, "ClientServerDecisionPage", rows), m_found(found), m_manager(manager)
{}

QWidget *ClientServerDecisionPage::Header()
{
    return new TarsenHeader(QString());
}

QWidget *ClientServerDecisionPage::Content()
{
    // The widget is created without a parent, so whoever calls Content() takes it over. m_content
    // is a QPointer and turns null once that widget is destroyed, which is why the handlers below
    // test it on each call.
    m_content = new ClientServerDecisionContent(Container(), m_found, m_manager);
    return m_content;
}

void ClientServerDecisionPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
}

void ClientServerDecisionPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
    // The set of found devices is shared with the other wizard pages, so it is emptied only on a
    // step back. Going forward leaves it alone for CloneTargetSetup.
    if (event.direction == TransitionEvent::Backward) {
        m_found->Empty();
    }
}

void ClientServerDecisionPage::SetCondition(TransitionEvent &event)
{
    // The rows of this page answer only the condition Default, in both directions. A content that
    // sets another condition needs a row for it.
    if (m_content)
        m_content->SetCondition(event);
}
