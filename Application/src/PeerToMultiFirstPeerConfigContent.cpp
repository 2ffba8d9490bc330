/*
 * Passes the step name for the first peer of a multipeer network to PlaceholderContent, which
 * builds the whole panel; found and manager play no part.
 */
#include "PeerToMultiFirstPeerConfigContent.h"

PeerToMultiFirstPeerConfigContent::PeerToMultiFirstPeerConfigContent(NavigationContainer &container,
                                                                     DevicesFound *found, SearchManager *manager,
                                                                     QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Configure the first peer of the multipeer network"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
