/*
 * Names the step "Testing" through PlaceholderContent and does nothing with found or manager.
 */
#include "TestingContent.h"

TestingContent::TestingContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                               QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Testing"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
