#include "ConfigurationSummaryContent.h"

ConfigurationSummaryContent::ConfigurationSummaryContent(NavigationContainer &container, DevicesFound *found,
                                                         SearchManager *manager, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Configuration summary"), parent)
{
    Q_UNUSED(found)
    Q_UNUSED(manager)
}
