#include "FirstTimeDecisionContent.h"

FirstTimeDecisionContent::FirstTimeDecisionContent(NavigationContainer &container, DevicesFound *found,
                                                   SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Choose the network type"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
