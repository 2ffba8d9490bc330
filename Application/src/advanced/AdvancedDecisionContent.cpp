// SPDX-License-Identifier: GPL-3.0-or-later
#include "advanced/AdvancedDecisionContent.h"
#include "frame/HtmlFile.h"

#include "advanced/AdvancedDecisionPage.h"
#include "HtmlActionButton.h"

// Shows a two-by-two menu of HTML buttons and turns the one activated into the condition of a
// forward transition. The constructor creates the buttons through the base class and puts all four
// in its group. Selecting a button runs its slot, which passes a caption to Chosen(); later
// SetCondition() reads the buttons' state directly, not anything the slots stored.
AdvancedDecisionContent::AdvancedDecisionContent(NavigationContainer &container, QWidget *parent)
    : MenuContent(container, HtmlFile::Path("MainMenuTitle.html"), parent)
{
    setObjectName("AdvancedDecisionContent");
    const char *failure = "leftTop didn't get connected";
    // The two numbers are row and column, so 1, 0 is bottom left. The slots are given as text, so
    // renaming one without changing its string here still compiles.
    m_leftTop = AddMenuButton("leftTop", HtmlFile::Path("ButtonCloneBackup.html"), 0, 0, "LeftTopSelected()",
                              "LeftTopDeselected()", failure);
    m_rightTop = AddMenuButton("rightTop", HtmlFile::Path("ButtonCloneRestore.html"), 0, 1, "RightTopSelected()",
                               "RightTopDeselected()", failure);
    m_leftBottom = AddMenuButton("leftBottom", HtmlFile::Path("ButtonMainMenuAdvanced.html"), 1, 0,
                                 "LeftBottomSelected()", "LeftBottomDeselected()", failure);
    m_manual = AddMenuButton("manual", HtmlFile::Path("ButtonMainMenuAdvanced.html"), 1, 1, "ManualSelected()",
                             "ManualDeselected()", failure);
    m_group.AddButton(m_leftTop);
    m_group.AddButton(m_rightTop);
    m_group.AddButton(m_leftBottom);
    m_group.AddButton(m_manual);
}

void AdvancedDecisionContent::SetCondition(TransitionEvent &event)
{
    // Other directions keep the condition the event arrived with.
    if (event.direction != TransitionEvent::Forward)
        return;
    // Tested in a fixed order, so the first activated button wins. With none activated the
    // condition is left as it was.
    if (m_leftTop->IsActivated())
        event.condition = AdvancedDecisionPage::cdBackup;
    else if (m_rightTop->IsActivated())
        event.condition = AdvancedDecisionPage::cdRestore;
    else if (m_leftBottom->IsActivated())
        event.condition = AdvancedDecisionPage::cdAdvanced;
    else if (m_manual->IsActivated())
        event.condition = AdvancedDecisionPage::cdManual;
}

void AdvancedDecisionContent::LeftTopSelected()
{
    Chosen("Continue To Setup");
}

// Does nothing, but has to exist because the constructor names it as the button's deselect slot;
// the other Deselected slots are alike.
void AdvancedDecisionContent::LeftTopDeselected() {}

void AdvancedDecisionContent::RightTopSelected()
{
    Chosen("Continue To RightTop");
}

void AdvancedDecisionContent::RightTopDeselected() {}

void AdvancedDecisionContent::LeftBottomSelected()
{
    Chosen("Continue To Advanced");
}

void AdvancedDecisionContent::LeftBottomDeselected() {}

void AdvancedDecisionContent::ManualSelected()
{
    Chosen("Continue To Manual");
}

void AdvancedDecisionContent::ManualDeselected() {}
