// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/PointToPointClientConfigPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "network/PointToPointClientConfigContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToPointClientConfigPage::rows[] = {
    {TransitionEvent::Backward, Default, "PointToPointSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "PointToPointServerSetup", {true, true, "Main Menu"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Error, "ErrorPage", {false, false, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToPointClientConfigPage::PointToPointClientConfigPage(NavigationContainer &container, DevicesFound *found,
                                                           SearchManager *manager)
    : WizardPage(container, "PointToPointClientConfigPage", rows), m_found(found), m_manager(manager)
{}

QWidget *PointToPointClientConfigPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderP2PClient.html"));
}

QWidget *PointToPointClientConfigPage::Content()
{
    // The content's constructor already looks up the selected device and builds its parameters
    // from it, so the scan has to have filled the set before Content() is called. The selector
    // flag keeps its default, false.
    m_content = new PointToPointClientConfigContent(Container(), m_found, m_manager);
    return m_content;
}

bool PointToPointClientConfigPage::CanExit(TransitionEvent &event)
{
    // Without a content there is nothing to hold the user back, so leaving is allowed.
    return m_content ? m_content->CanExit(event) : true;
}

void PointToPointClientConfigPage::OnEnter(TransitionEvent &event)
{
    if (m_content)
        m_content->OnEnter(event);
    // Marks the first radio's place in the workflow; the server page sets wpTarget at the same
    // point.
    Container().workflowPos = wpSource;
}

void PointToPointClientConfigPage::OnExit(TransitionEvent &event)
{
    // The recording happens in the content: leaving forward closes the port, adds the radio as
    // source and sets ckClientA for the next scan. The server page depends on that source, so this
    // call must stay.
    if (m_content)
        m_content->OnExit(event);
}
