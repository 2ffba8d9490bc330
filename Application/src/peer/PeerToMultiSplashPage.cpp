// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToMultiSplashPage.h"
#include "frame/HtmlFile.h"

#include "peer/PeerToMultiSplashContent.h"
#include "TarsenHeader.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PeerToMultiSplashPage::rows[] = {
    {TransitionEvent::Backward, Default, "FirstTimeDecision", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Default, "PeerToMultiFirstPeerConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PeerToMultiSplashPage::PeerToMultiSplashPage(NavigationContainer &container)
    : WizardPage(container, "PeerToMultiSplashPage", rows)
{}

// The header is returned without a parent and not kept, so the caller becomes responsible for it.
QWidget *PeerToMultiSplashPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderPeerToMultipeerOverview.html"));
}

// Nothing is passed to the content because it takes no part in navigation; the rows table alone
// decides where Back and Continue lead. It starts without a parent, so the caller has to insert it
// into a window.
QWidget *PeerToMultiSplashPage::Content()
{
    m_content = new PeerToMultiSplashContent();
    return m_content;
}
