// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/PointToPointLoopbackLocalSetupPage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "loopback/PointToPointLoopbackLocalSetupContent.h"
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement PointToPointLoopbackLocalSetupPage::rows[] = {
    {TransitionEvent::Backward, Default, "PointToPointLoopbackSplash", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "FindLoopbackDevice", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

PointToPointLoopbackLocalSetupPage::PointToPointLoopbackLocalSetupPage(NavigationContainer &container,
                                                                       DevicesFound *found, SearchManager *manager)
    : WizardPage(container, "PointToPointLoopbackLocalSetupPage", rows), m_found(found), m_manager(manager)
{}

// Makes a new header on each call and keeps no pointer to it, so the caller has to take it over.
QWidget *PointToPointLoopbackLocalSetupPage::Header()
{
    return new TarsenHeader(HtmlFile::Path("HeaderLoopbackLocal.html"));
}

// The QPointer turns null by itself when the widget is deleted, which is why OnExit tests it
// before use.
QWidget *PointToPointLoopbackLocalSetupPage::Content()
{
    m_content = new PointToPointLoopbackLocalSetupContent(Container(), m_found, m_manager);
    return m_content;
}

// The event is ignored, so entering by Back empties the device list just as entering by Continue
// does. The list must not be null here.
void PointToPointLoopbackLocalSetupPage::OnEnter(TransitionEvent &)
{
    // The splash, remote set-up and test pages set workflowPos alone and leave workflow as it
    // stands.
    Container().workflow = wfLoopback;
    Container().workflowPos = wpSourceScan;
    m_found->ClearSources();
    m_found->RemoveAll();
}

// The content sets its scan flag from this call; without the forwarding, going on would not set
// it.
void PointToPointLoopbackLocalSetupPage::OnExit(TransitionEvent &event)
{
    if (m_content)
        m_content->OnExit(event);
}
