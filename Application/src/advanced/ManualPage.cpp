// SPDX-License-Identifier: GPL-3.0-or-later
#include "advanced/ManualPage.h"

#include <tunewright/engine/DevicesFound.h>
#include "advanced/ManualContent.h"
#include "TarsenHeader.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement ManualPage::rows[] = {
    {TransitionEvent::Backward, Default, "FirstTimeDecision", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "PointToPointClientConfirm", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Error, "ErrorPage", {false, false, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

ManualPage::ManualPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager)
    : WizardPage(container, "ManualPage", rows), m_found(found), m_manager(manager)
{}

// The page keeps no pointer to the header, so whoever asks for it takes it over.
QWidget *ManualPage::Header()
{
    return new TarsenHeader(QString());
}

QWidget *ManualPage::Content()
{
    // m_content is a QPointer: it turns null by itself when the widget is destroyed, so the
    // methods below can test it instead of being told that the content is gone.
    m_content = new ManualContent(Container(), m_found, m_manager);
    return m_content;
}

bool ManualPage::CanExit(TransitionEvent &event)
{
    // With no content, before Content() has run or after its widget was destroyed, nothing can
    // object and the page may be left.
    return m_content ? m_content->CanExit(event) : true;
}

void ManualPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
}

void ManualPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
}
