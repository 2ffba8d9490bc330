/*
 * Passes the step name for a further multipeer radio to PlaceholderContent, which builds the whole
 * panel; found and manager play no part.
 */
#include "PeerToMultiNextPeerConfigContent.h"

PeerToMultiNextPeerConfigContent::PeerToMultiNextPeerConfigContent(NavigationContainer &container, DevicesFound *found,
                                                                   SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Configure the next peer of the multipeer network"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
