/*
 * Passes the step name "Configure the first peer" to PlaceholderContent, which builds the whole
 * panel; found and manager play no part.
 */
#include "PeerToFirstPeerConfigContent.h"

PeerToFirstPeerConfigContent::PeerToFirstPeerConfigContent(NavigationContainer &container, DevicesFound *found,
                                                           SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Configure the first peer"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
