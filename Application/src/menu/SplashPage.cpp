// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/SplashPage.h"

#include "menu/SplashContent.h"
#include "menu/SplashHeader.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement SplashPage::rows[] = {
    {TransitionEvent::Backward, Default, "Splash", {false, false, "    "}, {false, true, "Continue"}},
    {TransitionEvent::Forward, Default, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

SplashPage::SplashPage(NavigationContainer &container) : WizardPage(container, "SplashPage", rows) {}

QWidget *SplashPage::Header()
{
    return new SplashHeader();
}

QWidget *SplashPage::Content()
{
    m_content = new SplashContent();
    return m_content;
}
