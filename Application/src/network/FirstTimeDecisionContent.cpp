// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/FirstTimeDecisionContent.h"
#include "frame/HtmlFile.h"

#include "network/FirstTimeDecisionPage.h"
#include <tunewright/engine/CloneRules.h>
#include "config/ConfirmationSideBar.h"
#include <tunewright/engine/DevicesFound.h>
#include "HtmlActionButton.h"
#include "NavigationContainer.h"
#include "frame/Workflow.h"

#include <QGridLayout>

FirstTimeDecisionContent::FirstTimeDecisionContent(NavigationContainer &container, DevicesFound *found,
                                                   SearchManager *manager, QWidget *parent)
    : MenuContent(container, HtmlFile::Path("firstTimeDecisionTitle.html"), parent), m_found(found)
{
    setObjectName("FirstTimeDecisionContent");
    // Read here only to pick a label. SetCondition asks again when the page is left, so the
    // condition follows the set as it is then.
    const bool peer = RadioIsPeer();
    // The radio the scan found, on the left of the two choices.
    m_sideBar = new ConfirmationSideBar(found, manager, this);
    m_sideBar->setObjectName("sideBar");
    connect(m_sideBar, &DeviceFinder::DeviceSelected, this, &FirstTimeDecisionContent::DeviceSelected);
    m_buttons->addWidget(m_sideBar, 0, 0);
    // The two slots are passed as text, which the compiler does not check. Renaming a slot of this
    // class means changing the string here as well.
    m_pointToPoint =
        AddMenuButton("pointToPoint", HtmlFile::Path("pointToPointLabel.html"), 0, 1, "PointToPointSelected()",
                      "PointToPointDeselected()", "pointToPoint didn't get connected");
    // A peer radio changes only the label. Button and slots are the same for both families, and
    // the difference comes back in SetCondition.
    m_pointToMulti = AddMenuButton(
        "pointToMulti", peer ? HtmlFile::Path("pointToMultiLabelPeer.html") : HtmlFile::Path("pointToMultiLabel.html"),
        0, 2, "PointToMultiSelected()", "PointToMultiDeselected()", "pointToMulti didn't get connected");
    m_group.AddButton(m_pointToPoint);
    m_group.AddButton(m_pointToMulti);
}

bool FirstTimeDecisionContent::RadioIsPeer() const
{
    // Without a set the pointer stays null, and the && in the return stops before it is
    // dereferenced.
    const DevicesFound::DevicePtr radio = m_found ? m_found->FoundDevice(QString()) : DevicesFound::DevicePtr();
    return radio && CloneRules::IsPeer(*radio);
}

void FirstTimeDecisionContent::SetCondition(TransitionEvent &event)
{
    const bool peer = RadioIsPeer();
    NavigationContainer &navigation = Navigator();
    // Cloning a working radio is settled first and returns, so its conditions 4 to 6 never mix
    // with the network types 0 to 3 below.
    if (navigation.workflow == wfCloneWorkingRadio) {
        // Leaving any way but forward leads to the main menu here: cdWorkingMainMenu has a
        // backward row to Control, while the backward rows of a network set-up go to
        // FindSourcesDevices.
        if (event.direction != TransitionEvent::Forward) {
            event.condition = FirstTimeDecisionPage::cdWorkingMainMenu;
            return;
        }
        navigation.workflowPos = wpTargetScan;
        // Point-to-point leaves no further choice, so the workflow becomes the complement at once.
        // Otherwise it stays wfCloneWorkingRadio and ClientServerDecision comes next; that branch
        // also runs when neither button is activated.
        if (m_pointToPoint->IsActivated()) {
            navigation.workflow = wfCloneComplement;
            event.condition = FirstTimeDecisionPage::cdWorkingPointToPoint;
        } else {
            event.condition = FirstTimeDecisionPage::cdWorkingPointToMulti;
        }
        return;
    }
    if (event.direction != TransitionEvent::Forward)
        return;
    // With neither button activated the condition keeps the value it came with. Example: a peer
    // radio with multipoint chosen gives cdPeerToMulti (3), whose forward row opens
    // PeerToMultiSplash.
    if (m_pointToPoint->IsActivated())
        event.condition = peer ? FirstTimeDecisionPage::cdPeerToPeer : FirstTimeDecisionPage::cdPointToPoint;
    else if (m_pointToMulti->IsActivated())
        event.condition = peer ? FirstTimeDecisionPage::cdPeerToMulti : FirstTimeDecisionPage::cdPointToMulti;
}

void FirstTimeDecisionContent::PointToPointSelected()
{
    Chosen("Continue");
}

void FirstTimeDecisionContent::PointToPointDeselected() {}

void FirstTimeDecisionContent::PointToMultiSelected()
{
    Chosen("Continue");
}

void FirstTimeDecisionContent::PointToMultiDeselected() {}

void FirstTimeDecisionContent::DeviceSelected(QString) {}
