// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/ControlContent.h"
#include "frame/HtmlFile.h"

#include "menu/ControlPage.h"
#include "HtmlActionButton.h"
#include "Preferences.h"

// Builds the main menu and turns the activated button into the condition that tells the control
// page where to go. The constructor registers six buttons with their slots by name, placing two of
// them according to the advanced features preference. A Selected slot passes a text for the choice
// to Chosen; on the step forward, SetCondition asks the buttons which one is active.
ControlContent::ControlContent(NavigationContainer &container, QWidget *parent)
    : MenuContent(container, HtmlFile::Path("MainMenuTitle.html"), parent)
{
    setObjectName("ControlContent");
    // Whichever registration fails, the message names the first button.
    const char *failure = "firstTimer didn't get connected";
    // The two numbers are row and column. The slot names are plain text, so a renamed slot has to
    // be changed here by hand.
    m_firstTimer = AddMenuButton("firstTimer", HtmlFile::Path("ButtonMainMenuFirstTimeSetup.html"), 0, 0,
                                 "FirstTimeSetupSelected()", "FirstTimeSetupDeselected()", failure);
    m_clone = AddMenuButton("clone", HtmlFile::Path("ButtonMainMenuClone.html"), 0, 1, "CloneSelected()",
                            "CloneDeselected()", failure);
    m_testing = AddMenuButton("testing", HtmlFile::Path("ButtonMainMenuTesting.html"), 1, 0, "TestingSelected()",
                              "TestingDeselected()", failure);
    // Created even when it will be hidden, because SetCondition asks this button without a null
    // check.
    m_manual = AddMenuButton("manual", HtmlFile::Path("ButtonMainMenuAdvanced.html"), 1, 1, "ManualSelected()",
                             "ManualDeselected()", failure);
    // Beside Testing when Manual Operations is hidden, below them when it is shown.
    const bool advanced = Preferences::Instance().AdvancedFeatures();
    // With advanced features on, this goes to row 2, column 0. With them off it takes row 1,
    // column 1, the same cell as Manual Operations, which is hidden below. The preference is read
    // once, so a later change does not move the buttons of this menu.
    m_history = AddMenuButton("history", HtmlFile::Path("ButtonMainMenuHistory.html"), advanced ? 2 : 1,
                              advanced ? 0 : 1, "HistorySelected()", "HistoryDeselected()", failure);
    // Follows the history button: row 2, column 1 with advanced features, otherwise row 2, column
    // 0, which history then leaves free.
    m_fleet = AddMenuButton("fleet", HtmlFile::Path("ButtonMainMenuFleet.html"), 2, advanced ? 1 : 0, "FleetSelected()",
                            "FleetDeselected()", failure);
    m_clone->Enable(true);
    m_manual->Enable(true);
    m_group.AddButton(m_clone);
    m_group.AddButton(m_manual);
    m_group.AddButton(m_testing);
    m_group.AddButton(m_firstTimer);
    m_group.AddButton(m_history);
    m_group.AddButton(m_fleet);
    m_history->Enable(true);
    m_fleet->Enable(true);
    // Without this, the manual and history buttons would share one visible cell.
    if (!advanced)
        m_manual->hide();
}

// A step back keeps its condition, since the buttons describe only where to go next. Going
// forward, the first activated button in this order decides; if none is activated, the condition
// is unchanged. A new button needs a branch here as well as its registration.
void ControlContent::SetCondition(TransitionEvent &event)
{
    if (event.direction != TransitionEvent::Forward)
        return;
    if (m_firstTimer->IsActivated())
        event.condition = ControlPage::cdNetworkSetup;
    else if (m_clone->IsActivated())
        event.condition = ControlPage::cdClone;
    else if (m_testing->IsActivated())
        event.condition = ControlPage::cdTesting;
    else if (m_manual->IsActivated())
        event.condition = ControlPage::cdManual;
    else if (m_history->IsActivated())
        event.condition = ControlPage::cdHistory;
    else if (m_fleet->IsActivated())
        event.condition = ControlPage::cdFleet;
}

void ControlContent::FirstTimeSetupSelected()
{
    Chosen("Continue To Setup");
}

// This and the other empty Deselected slots must stay, as the constructor registers them by name.
void ControlContent::FirstTimeSetupDeselected() {}

void ControlContent::TestingSelected()
{
    Chosen("Continue To Testing");
}

void ControlContent::TestingDeselected() {}

void ControlContent::CloneSelected()
{
    Chosen("Continue To Clone");
}

void ControlContent::CloneDeselected() {}

void ControlContent::ManualSelected()
{
    Chosen("Continue To Manual");
}

void ControlContent::ManualDeselected() {}

void ControlContent::HistorySelected()
{
    Chosen("Continue To History");
}

void ControlContent::HistoryDeselected() {}

// The fleet choice is announced to the user as provisioning, unlike its slot and condition names.
void ControlContent::FleetSelected()
{
    Chosen("Continue To Provisioning");
}

void ControlContent::FleetDeselected() {}
