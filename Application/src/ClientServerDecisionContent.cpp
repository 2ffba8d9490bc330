/*
 * Builds the step's panel by handing its caption to PlaceholderContent; the device set and search
 * manager are not used.
 */
#include "ClientServerDecisionContent.h"

ClientServerDecisionContent::ClientServerDecisionContent(NavigationContainer &container, DevicesFound *found,
                                                         SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Choose client or server"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
