// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneTargetConfigPage.h"
#include "frame/HtmlFile.h"

#include "clone/CloneTargetConfigContent.h"
#include <tunewright/engine/DevicesFound.h>
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement CloneTargetConfigPage::rows[] = {
    {TransitionEvent::Backward, Default, "FindCloneDevices", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "ConfigurationSummary", {false, false, "Back"}, {true, true, "Main Menu"}},
    {TransitionEvent::Forward, Error, "ErrorPage", {false, false, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

CloneTargetConfigPage::CloneTargetConfigPage(NavigationContainer &container, DevicesFound *found,
                                             SearchManager *manager)
    : WizardPage(container, "CloneTargetConfigPage", rows), m_found(found), m_manager(manager)
{}

QWidget *CloneTargetConfigPage::Header()
{
    // Another workflow leaves the path empty; the header is still created.
    QString file;
    if (Container().workflow == wfCloneCopy)
        file = HtmlFile::Path("HeaderCloneCopyTargetConfig.html");
    else if (Container().workflow == wfCloneComplement)
        file = HtmlFile::Path("HeaderCloneComplementTargetConfig.html");
    return new TarsenHeader(file);
}

QWidget *CloneTargetConfigPage::Content()
{
    m_content = new CloneTargetConfigContent(Container(), m_found, m_manager);
    return m_content;
}

bool CloneTargetConfigPage::CanExit(TransitionEvent &event)
{
    // The content refuses while a write is running. Without a content, or after it was deleted and
    // the QPointer became null, nothing holds the page back.
    return m_content ? m_content->CanExit(event) : true;
}

void CloneTargetConfigPage::OnEnter(TransitionEvent &event)
{
    // The content goes first and may disable the forward button, which it does only when it has a
    // proposal.
    if (m_content)
        m_content->OnEnter(event);
    // Other workflows keep their position.
    if (Container().workflow == wfCloneCopy || Container().workflow == wfCloneComplement)
        Container().workflowPos = wpTargetScan;
}

void CloneTargetConfigPage::OnExit(TransitionEvent &event)
{
    // The content must finish before the list of found radios is changed: it cancels its writer
    // here and still uses m_found when going forward.
    if (m_content)
        m_content->OnExit(event);
    // Backward leads to FindCloneDevices, as the first row says, and the radios found so far are
    // dropped first. Going forward keeps them, including the target the content has just added.
    if (event.direction == TransitionEvent::Backward)
        m_found->RemoveAll();
}
