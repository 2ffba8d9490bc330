// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/FirstTimeDecisionPage.h"

#include <tunewright/engine/DevicesFound.h>
#include "network/FirstTimeDecisionContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement FirstTimeDecisionPage::rows[] = {
    {TransitionEvent::Backward, cdPointToMulti, "FindSourcesDevices", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Backward, cdPointToPoint, "FindSourcesDevices", {true, true, "Back"}, {false, true, "Continue"}},
    {TransitionEvent::Forward, cdPointToPoint, "PointToPointSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdPointToMulti, "PointToMultiSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdPeerToPeer, "PeerToPeerSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdPeerToMulti, "PeerToMultiSplash", {true, true, "Back"}, {true, true, "Continue"}},
    // A working radio being cloned, point-to-point chosen.
    {TransitionEvent::Forward, cdWorkingPointToPoint, "CloneTargetSetup", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdWorkingPointToMulti, "ClientServerDecision", {true, true, "Back"}, {true, true, "Continue"}},
    // Its left button reads "Main Menu" there (the source summary sets it).
    {TransitionEvent::Backward, cdWorkingMainMenu, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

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
    // Set and manager are only passed on; the page does not own them. Each call builds a new
    // content and m_content then follows that one.
    m_content = new FirstTimeDecisionContent(Container(), m_found, m_manager);
    return m_content;
}

// The workflow is also reset when the user returns from a splash page, so a network type stored by
// an earlier forward step, such as wfPointToPoint, does not outlive the choice. A working radio's
// clone keeps its workflow, because the content's SetCondition branches on it.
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
    // Runs after the content's own OnExit, so the content still sees the filled set. A forward
    // step keeps the radio for the pages that follow.
    if (event.direction == TransitionEvent::Backward) {
        m_found->Empty();
    }
}

void FirstTimeDecisionPage::SetCondition(TransitionEvent &event)
{
    // The content has to go first: it writes the condition that the switch below turns into a
    // workflow.
    if (m_content)
        m_content->SetCondition(event);
    // The direction must be tested because cdPointToPoint is 0. A backward event carrying 0 would
    // otherwise switch the workflow to wfPointToPoint while the user is leaving the choice.
    if (event.direction == TransitionEvent::Forward) {
        switch (event.condition) {
        case cdPointToPoint:
            Container().workflow = wfPointToPoint;
            break;
        case cdPointToMulti:
            Container().workflow = wfPointToMulti;
            break;
        case cdPeerToPeer:
            Container().workflow = wfPeerToPeer;
            break;
        case cdPeerToMulti:
            Container().workflow = wfPeerToMulti;
            break;
        // The clone conditions 4 and 5 end here on purpose: the content has already set the
        // workflow for them, for example wfCloneComplement for cdWorkingPointToPoint, and it must
        // not be overwritten.
        default:
            break;
        }
    }
}
