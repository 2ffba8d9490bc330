// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/OneRadioWarningPage.h"

#include <tunewright/engine/DevicesFound.h>
#include "network/OneRadioWarningContent.h"
#include <tunewright/engine/ScanSummary.h>
#include "TarsenHeader.h"
#include "frame/Workflow.h"

// Buttons are {enabled, shown, label}; the first row answering an event wins.
// clang-format off
const PageTransitionElement OneRadioWarningPage::rows[] = {
    {TransitionEvent::Backward, Default, "Control", {true, true, "Back"}, {false, true, "Please Select An Option"}},
    {TransitionEvent::Forward, Default, "FindSourcesDevices", {true, true, "Back"}, {true, true, "Continue"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};
// clang-format on

OneRadioWarningPage::OneRadioWarningPage(NavigationContainer &container, DevicesFound *found, SearchManager *manager)
    : WizardPage(container, "OneRadioWarningPage", rows), m_found(found), m_manager(manager)
{}

QWidget *OneRadioWarningPage::Header()
{
    return new TarsenHeader(QString());
}

QWidget *OneRadioWarningPage::Content()
{
    m_content = new OneRadioWarningContent(Container());
    return m_content;
}

void OneRadioWarningPage::OnEnter(TransitionEvent &event)
{
    // Arriving forward starts a new network, so the old state goes first. A source left from an
    // earlier set-up would otherwise be taken as the first radio, since the configuration pages
    // match to Sources().first(). Coming back to this page clears nothing.
    if (event.direction == TransitionEvent::Forward) {
        m_found->ClearSources();
        m_found->CheckFlags(ScanSummary::ckNone);
        m_found->RemoveAll();
    }
    if (m_content)
        m_content->OnEnter(event);
    // Set in either direction, so returning from a later page also drops whatever workflow was
    // stored there.
    Container().workflow = wfNetworkSetup;
}

void OneRadioWarningPage::SetCondition(TransitionEvent &event)
{
    // Both rows answer only Default, so the content must leave the condition at that value for the
    // page to find its next page.
    if (m_content)
        m_content->SetCondition(event);
}
