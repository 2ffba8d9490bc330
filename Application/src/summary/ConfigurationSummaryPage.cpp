// SPDX-License-Identifier: GPL-3.0-or-later
#include "summary/ConfigurationSummaryPage.h"
#include "frame/HtmlFile.h"

#include "summary/ConfigurationSummaryContent.h"
#include <tunewright/engine/DevicesFound.h>
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement ConfigurationSummaryPage::rows[] = {
    {TransitionEvent::Backward, cdAddPeer, "PeerToMultiNextPeerSetup", {true, true, "Finish"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, cdAddClient, "PointToMultiAddClient", {true, true, "Finish"}, {true, true, "Continue"}},
    {TransitionEvent::Backward, cdTwoRadios, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, cdTwoRadios, "PointToPointLoopbackSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, cdAddClient, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, cdAddPeer, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

ConfigurationSummaryPage::ConfigurationSummaryPage(NavigationContainer &container, DevicesFound *found,
                                                   SearchManager *manager)
    : WizardPage(container, "ConfigurationSummaryPage", rows), m_found(found), m_manager(manager)
{}

// The container's workflow alone picks the title file. A workflow without a case leaves the path
// empty, and a header is still built from it, so the caller gets a widget either way. Backup and
// restore share one file, while the two kinds of clone have one each.
QWidget *ConfigurationSummaryPage::Header()
{
    QString file;
    switch (Container().workflow) {
    case wfPointToPoint:
        file = HtmlFile::Path("HeaderP2PComplete.html");
        break;
    case wfPeerToPeer:
        file = HtmlFile::Path("HeaderPeerToPeerComplete.html");
        break;
    case wfPointToMulti:
        file = HtmlFile::Path("HeaderP2MPComplete.html");
        break;
    case wfPeerToMulti:
        file = HtmlFile::Path("HeaderPeerToMultipeerComplete.html");
        break;
    case wfCloneCopy:
        file = HtmlFile::Path("HeaderCloneCopySummary.html");
        break;
    case wfCloneComplement:
        file = HtmlFile::Path("HeaderCloneComplementSummary.html");
        break;
    case wfBackup:
    case wfRestore:
        file = HtmlFile::Path("HeaderCloneBackupSummary.html");
        break;
    default:
        break;
    }
    return new TarsenHeader(file);
}

// The content is made without a parent and remembered in a QPointer, which turns null once the
// widget is destroyed. That is why the methods below test it before forwarding.
QWidget *ConfigurationSummaryPage::Content()
{
    m_content = new ConfigurationSummaryContent(Container(), m_found, m_manager);
    return m_content;
}

// The content decides whether the page may be left. With no content, not yet built or already
// destroyed, nothing holds the user back.
bool ConfigurationSummaryPage::CanExit(TransitionEvent &event)
{
    return m_content ? m_content->CanExit(event) : true;
}

void ConfigurationSummaryPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // Set after the content's own OnEnter, which therefore still sees the position left by the
    // previous step.
    Container().workflowPos = wpSummary;
}

void ConfigurationSummaryPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
}

// The condition set here, together with the direction, selects the row in the table above. A
// wfPeerToMulti summary gets cdAddPeer, so Backward leads to "PeerToMultiNextPeerSetup" and
// Forward to "Control". Clones, backups and restores have no branch of their own and fall to
// cdAddClient.
void ConfigurationSummaryPage::SetCondition(TransitionEvent &event)
{
    const int workflow = Container().workflow;
    if (workflow == wfPointToPoint || workflow == wfPeerToPeer)
        event.condition = cdTwoRadios;
    else if (workflow == wfPeerToMulti)
        event.condition = cdAddPeer;
    else
        event.condition = cdAddClient;
}
