// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/PointToPointSplashPage.h"
#include "frame/HtmlFile.h"

#include "network/PointToPointSplashContent.h"
#include "TarsenHeader.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToPointSplashPage::rows[] = {
    {TransitionEvent::Backward, Default, "FirstTimeDecision", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Default, "PointToPointClientConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToPointSplashPage::PointToPointSplashPage(NavigationContainer &container)
    : WizardPage(container, "PointToPointSplashPage", rows)
{}

// Hands back a parentless header that the page does not remember, so deleting it is up to whoever
// receives it.
QWidget *PointToPointSplashPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderP2POverview.html"));
}

// The content gets neither the container nor a parent: it has no transition hooks to forward to,
// and the caller has to place it in a widget tree. A second call would build a second frame and
// point m_content at that one.
QWidget *PointToPointSplashPage::Content()
{
    m_content = new PointToPointSplashContent();
    return m_content;
}
