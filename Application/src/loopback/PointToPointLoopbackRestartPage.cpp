// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/PointToPointLoopbackRestartPage.h"

#include <tunewright/engine/DevicesFound.h>
#include "loopback/PointToPointLoopbackRestartContent.h"
#include "TarsenHeader.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToPointLoopbackRestartPage::rows[] = {
    {TransitionEvent::Backward, Default, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Default, "PointToPointLoopbackSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToPointLoopbackRestartPage::PointToPointLoopbackRestartPage(NavigationContainer &container, DevicesFound *found,
                                                                 SearchManager *manager)
    : WizardPage(container, "PointToPointLoopbackRestartPage", rows), m_found(found), m_manager(manager)
{}

// Like Content, this makes a new widget on each call, so calling it twice gives two headers.
QWidget *PointToPointLoopbackRestartPage::Header()
{
    return new TarsenHeader(QString());
}

// Must run before SetCondition has an effect. A second call makes m_content follow the new widget
// and does not delete the earlier one.
QWidget *PointToPointLoopbackRestartPage::Content()
{
    m_content = new PointToPointLoopbackRestartContent(Container(), m_found, m_manager);
    return m_content;
}

// Runs the method inherited from the splash content, which may rewrite event.condition from the
// entry condition it holds. Once the content is gone the event passes unchanged.
void PointToPointLoopbackRestartPage::SetCondition(TransitionEvent &event)
{
    if (m_content)
        m_content->SetCondition(event);
}
