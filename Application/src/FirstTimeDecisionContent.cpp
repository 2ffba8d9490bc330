/*
 * Menu that lets the user choose between a point-to-point and a point-to-multipoint network.
 * Choosing a button enables going on through Chosen, and SetCondition later reads which button is
 * active and combines it with the radio's family to select the next page.
 */
#include "FirstTimeDecisionContent.h"

#include "DevicesFound.h"
#include "HtmlActionButton.h"
#include "NavigationContainer.h"

FirstTimeDecisionContent::FirstTimeDecisionContent(NavigationContainer &container, DevicesFound *found,
                                                   SearchManager *, QWidget *parent)
    : MenuContent(container, "./html/firstTimeDecisionTitle.html", parent),
      m_found(found)
{
    setObjectName("FirstTimeDecisionContent");
    const bool peer = Family().contains("6680");
    m_pointToPoint = AddMenuButton("pointToPoint", "./html/pointToPointLabel.html", 0, 0, "PointToPointSelected()",
                                   "PointToPointDeselected()", "pointToPoint didn't get connected");
    // The label is settled once, at construction, while SetCondition asks for the family again on
    // each transition.
    m_pointToMulti = AddMenuButton("pointToMulti",
                                   peer ? "./html/pointToMultiLabelPeer.html" : "./html/pointToMultiLabel.html", 0, 1,
                                   "PointToMultiSelected()", "PointToMultiDeselected()",
                                   "pointToMulti didn't get connected");
    m_group.AddButton(m_pointToPoint);
    m_group.AddButton(m_pointToMulti);
}

// Without a DevicesFound object or a radio the result is an empty string, which callers treat as a
// family other than "6680".
QString FirstTimeDecisionContent::Family() const
{
    const DevicesFound::DevicePtr radio = m_found ? m_found->FoundDevice(QString()) : DevicesFound::DevicePtr();
    return radio ? QString::fromStdString(radio->Family()) : QString();
}

void FirstTimeDecisionContent::SetCondition(TransitionEvent &event)
{
    const bool peer = Family().contains("6680");
    NavigationContainer &navigation = Navigator();
    // Workflow 8 is handled before the direction test, so it applies both ways. Point-to-point
    // switches to workflow 10 with condition 4; otherwise workflow 8 stays, with condition 5.
    if (navigation.workflow == 8) {
        navigation.workflowPos = 4;
        if (m_pointToPoint->IsActivated()) {
            navigation.workflow = 10;
            event.condition = 4;
        } else {
            event.condition = 5;
        }
        return;
    }
    if (event.direction != TransitionEvent::Forward)
        return;
    // Point-to-point gives 0, or 2 for the "6680" family; point-to-multipoint gives 1 or 3. With
    // neither button active the condition is unchanged.
    if (m_pointToPoint->IsActivated())
        event.condition = peer ? 2 : 0;
    else if (m_pointToMulti->IsActivated())
        event.condition = peer ? 3 : 1;
}

void FirstTimeDecisionContent::PointToPointSelected()
{
    Chosen("Continue");
}

// Empty, but the constructor names this slot in a string, so it must exist.
void FirstTimeDecisionContent::PointToPointDeselected() {}

void FirstTimeDecisionContent::PointToMultiSelected()
{
    Chosen("Continue");
}

void FirstTimeDecisionContent::PointToMultiDeselected() {}

void FirstTimeDecisionContent::DeviceSelected(QString) {}
