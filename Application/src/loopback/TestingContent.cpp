// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/TestingContent.h"
#include "frame/HtmlFile.h"

#include "loopback/TestingPage.h"
#include "HtmlActionButton.h"

// Offers two kinds of test as menu buttons and turns the activated one into the condition of the
// step. The Selected slots, registered by name, hand a text for the choice to Chosen.
TestingContent::TestingContent(NavigationContainer &container, DevicesFound *, SearchManager *, QWidget *parent)
    : MenuContent(container, HtmlFile::Path("FirstTimeDecisionTitle.html"), parent)
{
    setObjectName("TestingContent");
    // The slots are given as text, which the compiler does not check: renaming one means changing
    // its string here too.
    m_pointToPointLoopback = AddMenuButton("pointToPointLoopback", HtmlFile::Path("PointToPointLabel.html"), 0, 0,
                                           "PointToPointLoopbackSelected()", "PointToPointLoopbackDeselected()",
                                           "pointToPointLoopback didn't get connected");
    m_pointToMulti =
        AddMenuButton("pointToMulti", HtmlFile::Path("PointToMultiLabel.html"), 0, 1, "PointToMultiSelected()",
                      "PointToMultiDeselected()", "pointToMulti didn't get connected");
    // As large as their faces need, like the other menus' choices.
    for (HtmlActionButton *button : {m_pointToPointLoopback, m_pointToMulti})
        m_group.AddButton(button);
}

// Runs on each entry, whatever the direction, so an earlier choice does not leave the right button
// enabled.
void TestingContent::OnEnter(TransitionEvent &)
{
    RightEnabled(false);
}

// With neither button activated, the condition keeps the value it came with.
void TestingContent::SetCondition(TransitionEvent &event)
{
    if (m_pointToPointLoopback->IsActivated())
        event.condition = TestingPage::cdPointToPointLoopback;
    else if (m_pointToMulti->IsActivated())
        event.condition = TestingPage::cdPointToMulti;
}

void TestingContent::PointToPointLoopbackSelected()
{
    Chosen("Loopback Test");
}

// Does nothing, but has to exist because the button registration names it.
void TestingContent::PointToPointLoopbackDeselected() {}

void TestingContent::PointToMultiSelected()
{
    Chosen("Configure Server");
}

void TestingContent::PointToMultiDeselected() {}
