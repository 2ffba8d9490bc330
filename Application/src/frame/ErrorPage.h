// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/WizardPage.h"

#include <QPointer>

class ErrorPageContent;

// Wizard page "ErrorPage". Where the error branches of the workflows lead.
// Created by WizardPageFactory; owned by the main window while current.
class ErrorPage : public WizardPage
{
public:
    explicit ErrorPage(NavigationContainer &container);

    QWidget *Header() override;
    QWidget *Content() override;
    void OnEnter(TransitionEvent &event) override;

    static const PageTransitionElement rows[];

private:
    QPointer<ErrorPageContent> m_content;
};
