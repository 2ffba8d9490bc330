// SPDX-License-Identifier: GPL-3.0-or-later
#include "multipoint/PointToMultiServerConfigPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "multipoint/PointToMultiServerConfigContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToMultiServerConfigPage::rows[] = {
    {TransitionEvent::Backward, Default, "PointToMultiSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "PointToMultiClientSetup", {true, true, "Main Menu"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Error, "ErrorPage", {false, false, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToMultiServerConfigPage::PointToMultiServerConfigPage(NavigationContainer &container, DevicesFound *found,
                                                           SearchManager *manager)
    : WizardPage(container, "PointToMultiServerConfigPage", rows), m_found(found), m_manager(manager)
{}

QWidget *PointToMultiServerConfigPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderP2MPServer.html"));
}

QWidget *PointToMultiServerConfigPage::Content()
{
    // This page makes no use of m_found or m_manager itself; it keeps them only to pass them on
    // here, so both must be set by the constructor before Content is called.
    m_content = new PointToMultiServerConfigContent(Container(), m_found, m_manager);
    return m_content;
}

bool PointToMultiServerConfigPage::CanExit(TransitionEvent &event)
{
    // The content can refuse the exit, for either direction, since the event is passed on
    // unchanged. With no content the page may always be left.
    return m_content ? m_content->CanExit(event) : true;
}

void PointToMultiServerConfigPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // wpSource marks the server as the first radio of the setup; the client page uses wpTarget in
    // the same place. It is set after the content's entry step, which still sees the old position.
    Container().workflowPos = wpSource;
}

void PointToMultiServerConfigPage::OnExit(TransitionEvent &event)
{
    // Nothing else is cleaned up here: unlike the client configuration page, going back does not
    // remove the found devices, and the workflow position stays at wpSource.
    if (m_content)
        m_content->OnExit(event);
}
