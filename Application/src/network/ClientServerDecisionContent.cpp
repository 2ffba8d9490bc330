// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/ClientServerDecisionContent.h"
#include "frame/HtmlFile.h"

#include "HtmlActionButton.h"
#include "NavigationContainer.h"
#include "frame/Workflow.h"

// Offers two buttons, client and server, and turns the choice into a workflow when the user goes
// forward. Picking either one only labels the way on; the decision itself is read from the client
// button in SetCondition. The device list and search manager are accepted but not used.
ClientServerDecisionContent::ClientServerDecisionContent(NavigationContainer &container, DevicesFound *,
                                                         SearchManager *, QWidget *parent)
    : MenuContent(container, HtmlFile::Path("firstTimeDecisionTitle.html"), parent)
{
    setObjectName("ClientServerDecisionContent");
    // The slots are given as text, so renaming one means changing it here too; the compiler will
    // not notice a mismatch.
    m_client = AddMenuButton("client", HtmlFile::Path("ButtonClientLabel.html"), 0, 0, "ClientSelected()",
                             "ClientDeselected()", "client didn't get connected");
    m_server = AddMenuButton("server", HtmlFile::Path("ButtonServerLabel.html"), 0, 1, "ServerSelected()",
                             "ServerDeselected()", "server didn't get connected");
    m_group.AddButton(m_client);
    m_group.AddButton(m_server);
    setStyleSheet("QFrame#titleContainer { border: 1px none red; } QTextEdit#title { border: 1px none gray; }");
}

void ClientServerDecisionContent::SetCondition(TransitionEvent &event)
{
    if (event.direction != TransitionEvent::Forward)
        return;
    // Both choices leave with the same condition; they differ only in the workflow set below.
    event.condition = Default;
    NavigationContainer &navigation = Navigator();
    if (navigation.workflow == wfCloneWorkingRadio) {
        navigation.workflowPos = wpTargetScan;
        // An activated client button gives wfCloneCopy; anything else, including no choice at all,
        // gives wfCloneComplement. Either value replaces wfCloneWorkingRadio, so a second pass
        // skips this branch unless that workflow is set again.
        navigation.workflow = m_client->IsActivated() ? wfCloneCopy : wfCloneComplement;
    }
}

void ClientServerDecisionContent::ClientSelected()
{
    Chosen("Continue");
}

void ClientServerDecisionContent::ClientDeselected() {}

void ClientServerDecisionContent::ServerSelected()
{
    Chosen("Continue");
}

void ClientServerDecisionContent::ServerDeselected() {}
