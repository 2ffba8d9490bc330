/*
 * Passes the step name "Configure the second peer" to PlaceholderContent, which builds the whole
 * panel; found and manager play no part.
 */
#include "PeerToSecondPeerConfigContent.h"

PeerToSecondPeerConfigContent::PeerToSecondPeerConfigContent(NavigationContainer &container, DevicesFound *found,
                                                             SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Configure the second peer"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
