// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToPeerSplashPage.h"
#include "frame/HtmlFile.h"

#include "peer/PeerToPeerSplashContent.h"
#include "TarsenHeader.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PeerToPeerSplashPage::rows[] = {
    {TransitionEvent::Backward, Default, "FirstTimeDecision", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Default, "PeerToFirstPeerConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PeerToPeerSplashPage::PeerToPeerSplashPage(NavigationContainer &container)
    : WizardPage(container, "PeerToPeerSplashPage", rows)
{}

// Ownership of the new header passes to the caller, as the page stores no pointer to it.
QWidget *PeerToPeerSplashPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderPeerToPeerOverview.html"));
}

// Held as a plain QWidget pointer, since the page never calls into the content. The QPointer does
// not own the frame: it turns null once the frame is deleted, and the parentless frame itself must
// be adopted by the caller.
QWidget *PeerToPeerSplashPage::Content()
{
    m_content = new PeerToPeerSplashContent();
    return m_content;
}
