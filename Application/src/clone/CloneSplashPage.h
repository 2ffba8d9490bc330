// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class CloneSplashContent;

// Wizard page "CloneSplashPage". Overview of a duplicate (flag true) or complement clone.
// Created by WizardPageFactory; owned by the main window while current.
class CloneSplashPage : public WizardPage
{
public:
    CloneSplashPage(NavigationContainer &container, bool flag);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnExit(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    bool m_flag = true;
    QPointer<CloneSplashContent> m_content;
};
