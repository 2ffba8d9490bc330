// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class PointToPointLoopbackRemoteSetupContent;

// Wizard page "PointToPointLoopbackRemoteSetupPage". Set-up of the remote radio of a loopback test.
// Created by WizardPageFactory; owned by the main window while current.
class PointToPointLoopbackRemoteSetupPage : public WizardPage
{
public:
    explicit PointToPointLoopbackRemoteSetupPage(NavigationContainer &container);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    QPointer<PointToPointLoopbackRemoteSetupContent> m_content;
};
