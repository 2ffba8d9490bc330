// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class CloneSplashWorkingRadioContent;

// Wizard page "CloneSplashWorkingRadioPage". Overview of cloning from a working radio.
// Created by WizardPageFactory; owned by the main window while current.
class CloneSplashWorkingRadioPage : public WizardPage
{
public:
    CloneSplashWorkingRadioPage(NavigationContainer &container, bool flag);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnExit(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    bool m_flag = true;
    QPointer<CloneSplashWorkingRadioContent> m_content;
};
