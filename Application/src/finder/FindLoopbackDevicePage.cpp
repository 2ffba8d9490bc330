// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder/FindLoopbackDevicePage.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/DevicesFound.h>
#include "finder/FindDevicesContent.h"
#include "Preferences.h"
#include "TarsenHeader.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement FindLoopbackDevicePage::rows[] = {
    {TransitionEvent::Backward, Default, "PointToPointLoopbackLocalSetup", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, Default, "PointToPointLoopbackRemoteSetup", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

FindLoopbackDevicePage::FindLoopbackDevicePage(NavigationContainer &container, DevicesFound *found,
                                               SearchManager *manager)
    : WizardPage(container, "FindLoopbackDevicePage", rows), m_found(found), m_manager(manager)
{}

// This page has no workflow-dependent header, so the file name is empty.
QWidget *FindLoopbackDevicePage::Header()
{
    return new TarsenHeader(QString());
}

// The title is final here, as OnEnter loads no other. The QPointer keeps track of the widget
// without owning it.
QWidget *FindLoopbackDevicePage::Content()
{
    m_content = new FindDevicesContent(Container(), m_found, m_manager, HtmlFile::Path("LoopbackFindRadioTitle.html"));
    return m_content;
}

bool FindLoopbackDevicePage::CanExit(TransitionEvent &event)
{
    return m_content ? m_content->CanExit(event) : true;
}

// Unlike the other scan pages, this one sets no check flags and no selection options before
// entering the content.
void FindLoopbackDevicePage::OnEnter(TransitionEvent &event)
{
    Preferences::Instance().DynamicPreferences(false);
    if (m_content)
        m_content->OnEnter(event);
}

// Restores the preference setting changed in OnEnter and lets the content cancel its search. The
// list of radios is left as it is in both directions, so a later visit can show them again without
// a new search.
void FindLoopbackDevicePage::OnExit(TransitionEvent &event)
{
    Preferences::Instance().DynamicPreferences(true);
    if (m_content)
        m_content->OnExit(event);
}
