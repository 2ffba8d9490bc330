// SPDX-License-Identifier: GPL-3.0-or-later
#include "peer/PeerToPeerSplashPage.h"

#include "peer/PeerToPeerSplashContent.h"
#include "TarsenHeader.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
const PageTransitionElement PeerToPeerSplashPage::rows[] = {
    {TransitionEvent::Backward, 0, "FirstTimeDecision", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, 0, "PeerToFirstPeerConfig", {true, true, "Back"}, {false, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};

PeerToPeerSplashPage::PeerToPeerSplashPage(NavigationContainer &container)
    : WizardPage(container, "PeerToPeerSplashPage", rows)
{}

QWidget *PeerToPeerSplashPage::Header()
{
    return new TarsenHeader(QString("./html/HeaderPeerToPeerOverview.html"));
}

QWidget *PeerToPeerSplashPage::Content()
{
    m_content = new PeerToPeerSplashContent();
    return m_content;
}
