// SPDX-License-Identifier: GPL-3.0-or-later
#include "multipoint/PointToMultiSplashPage.h"
#include "frame/HtmlFile.h"

#include "multipoint/PointToMultiSplashContent.h"
#include "TarsenHeader.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToMultiSplashPage::rows[] = {
    {TransitionEvent::Backward, Default, "FirstTimeDecision", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Default, "PointToMultiServerConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToMultiSplashPage::PointToMultiSplashPage(NavigationContainer &container)
    : WizardPage(container, "PointToMultiSplashPage", rows)
{}

QWidget *PointToMultiSplashPage::Header()
{
    // A new header is built on each call and not kept here, so the caller has to take it over.
    return new TarsenHeader(HtmlFile::Path("HeaderP2MPOverview.html"));
}

QWidget *PointToMultiSplashPage::Content()
{
    // Built without a parent, so it belongs to no one until it is installed in the wizard frame.
    // It takes no navigation container, as it only shows text. A second call points m_content at a
    // new widget and does not delete the earlier one.
    m_content = new PointToMultiSplashContent();
    return m_content;
}
