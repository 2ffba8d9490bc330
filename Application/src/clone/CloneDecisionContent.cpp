// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneDecisionContent.h"
#include "frame/HtmlFile.h"

#include "clone/CloneDecisionPage.h"
#include "HtmlActionButton.h"

// Builds the clone menu from four buttons and turns the activated one into the condition of a
// forward switch. Pressing a button runs its slot, which hands the text of the choice to Chosen().
// SetCondition() later asks the buttons themselves, not that text, which one is active.
// CloneDecisionPage uses the resulting condition both to find the next page in its rows and to set
// the workflow in OnExit().
CloneDecisionContent::CloneDecisionContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                           QWidget *parent)
    : MenuContent(container, HtmlFile::Path("CloneDecisionPanelTitle.html"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
    setObjectName("CloneDecisionContent");
    const char *failure = "upload didn't get connected";
    // The slots are given as text, so the compiler does not check them: renaming a slot means
    // changing its string here too. Back-up uses the Upload slots and restore the Download slots.
    m_backup = AddMenuButton("backup", HtmlFile::Path("ButtonCloneBackup.html"), 0, 0, "UploadSelected()",
                             "UploadDeselected()", failure);
    m_restore = AddMenuButton("restore", HtmlFile::Path("ButtonCloneRestore.html"), 0, 1, "DownloadSelected()",
                              "DownloadDeselected()", failure);
    m_copy = AddMenuButton("copy", HtmlFile::Path("ButtonCloneCopy.html"), 1, 0, "CopySelected()", "CopyDeselected()",
                           failure);
    m_complement = AddMenuButton("complement", HtmlFile::Path("ButtonCloneComplement.html"), 1, 1,
                                 "ComplementSelected()", "ComplementDeselected()", failure);
    m_copy->Enable(true);
    m_complement->Enable(true);
    // The four buttons share one group, which is what keeps the choice down to a single button.
    m_group.AddButton(m_copy);
    m_group.AddButton(m_complement);
    m_group.AddButton(m_backup);
    m_group.AddButton(m_restore);
}

void CloneDecisionContent::SetCondition(TransitionEvent &event)
{
    // A backward event keeps the condition it came with; the page's Backward row asks for Default,
    // not for a menu choice.
    if (event.direction != TransitionEvent::Forward)
        return;
    // The first active button in this order decides. With none active the condition stays as it
    // came in; note that 0 is a real choice (cdBackup), not a mark for "nothing chosen".
    if (m_backup->IsActivated())
        event.condition = CloneDecisionPage::cdBackup;
    else if (m_restore->IsActivated())
        event.condition = CloneDecisionPage::cdRestore;
    else if (m_copy->IsActivated())
        event.condition = CloneDecisionPage::cdDuplicate;
    else if (m_complement->IsActivated())
        event.condition = CloneDecisionPage::cdComplement;
}

void CloneDecisionContent::UploadSelected()
{
    Chosen("Back Up Configuration");
}

// Empty, but it has to exist because the constructor names it as the button's deselect slot; the
// same goes for the other three.
void CloneDecisionContent::UploadDeselected() {}

void CloneDecisionContent::DownloadSelected()
{
    Chosen("Restore Configuration");
}

void CloneDecisionContent::DownloadDeselected() {}

void CloneDecisionContent::CopySelected()
{
    Chosen("Create Duplicate");
}

void CloneDecisionContent::CopyDeselected() {}

void CloneDecisionContent::ComplementSelected()
{
    Chosen("Create Complement");
}

void CloneDecisionContent::ComplementDeselected() {}
