// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/FirstTimeDecisionPage.h"

#include <tunewright/engine/DevicesFound.h>
#include "network/FirstTimeDecisionContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
const PageTransitionElement FirstTimeDecisionPage::rows[] = {
    {TransitionEvent::Backward, 1, "FindSourcesDevices", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Backward, 0, "FindSourcesDevices", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, 0, "PointToPointSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, 1, "PointToMultiSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, 2, "PeerToPeerSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, 3, "PeerToMultiSplash", {true, true, "Back"}, {true, true, "Continue"}},
    // A working radio being cloned, point-to-point chosen: the content sets 4 for it.
    {TransitionEvent::Forward, 4, "CloneTargetSetup", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, 5, "ClientServerDecision", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};

FirstTimeDecisionPage::FirstTimeDecisionPage(NavigationContainer &container, DevicesFound *found,
                                             SearchManager *manager)
    : WizardPage(container, "FirstTimeDecisionPage", rows), m_found(found), m_manager(manager)
{}

QWidget *FirstTimeDecisionPage::Header()
{
    return new TarsenHeader(QString());
}

QWidget *FirstTimeDecisionPage::Content()
{
    m_content = new FirstTimeDecisionContent(Container(), m_found, m_manager);
    return m_content;
}

void FirstTimeDecisionPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // The content has read workflow 2 or 3 left by the scan; from here on it is network setup again.
    if (Container().workflow != wfCloneWorkingRadio)
        Container().workflow = wfNetworkSetup;
}

void FirstTimeDecisionPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
    if (event.direction == TransitionEvent::Backward) {
        m_found->Empty();
    }
}

void FirstTimeDecisionPage::SetCondition(TransitionEvent &event)
{
    if (m_content)
        m_content->SetCondition(event);
    if (event.direction == TransitionEvent::Forward) {
        switch (event.condition) {
        case 0:
            Container().workflow = wfPointToPoint;
            break;
        case 1:
            Container().workflow = wfPointToMulti;
            break;
        case 2:
            Container().workflow = wfPeerToPeer;
            break;
        case 3:
            Container().workflow = wfPeerToMulti;
            break;
        default:
            break;
        }
    }
}
