// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/FleetStationPage.h"

#include "TarsenHeader.h"
#include "fleet/FleetStationContent.h"
#include "frame/Workflow.h"
#include <tunewright/engine/Ledger.h>

// Buttons are {enabled, shown, label}; the first row answering an event wins.
const PageTransitionElement FleetStationPage::rows[] = {
    {TransitionEvent::Backward, Default, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};

// The manager is only kept here, to be passed on when Content builds the station.
FleetStationPage::FleetStationPage(NavigationContainer &container, SearchManager *manager)
    : WizardPage(container, "FleetStationPage", rows), m_manager(manager)
{}

QWidget *FleetStationPage::Header()
{
    return new TarsenHeader(QString());
}

// Made without a parent, for the caller to place. m_content is a QPointer, so it turns null when
// the widget is deleted elsewhere.
QWidget *FleetStationPage::Content()
{
    m_content = new FleetStationContent(Container(), m_manager, Ledger::Default());
    return m_content;
}

// Clears any workflow left from another page and hides the right button, since the transition
// table has no forward row.
void FleetStationPage::OnEnter(TransitionEvent &)
{
    Container().workflow = wfNone;
    Container().workflowPos = wpReset;
    Container().RightEnabled(false);
    Container().HideRight();
}
