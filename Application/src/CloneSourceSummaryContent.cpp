/*
 * Supplies PlaceholderContent with the step's caption; the constructor takes the device set and
 * search manager without using them.
 */
#include "CloneSourceSummaryContent.h"

CloneSourceSummaryContent::CloneSourceSummaryContent(NavigationContainer &container, DevicesFound *found,
                                                     SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Clone source summary"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
