// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

// Wizard page "PeerToPeerSplashPage". Overview of a network type before its first radio is set up. Its
// content is text only, so the page answers every transition itself.
// Created by WizardPageFactory; owned by the main window while current.
class PeerToPeerSplashPage : public WizardPage
{
public:
    explicit PeerToPeerSplashPage(NavigationContainer &container);

    QWidget *Header() override;
    QWidget *Content() override;

    static const PageTransitionElement rows[];

private:
    QPointer<QWidget> m_content;
};
