// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class DownloadSplashContent;

// Wizard page "DownloadSplashPage". Overview of restoring a radio from a profile.
// Created by WizardPageFactory; owned by the main window while current.
class DownloadSplashPage : public WizardPage
{
public:
    explicit DownloadSplashPage(NavigationContainer &container);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    QPointer<DownloadSplashContent> m_content;
};
