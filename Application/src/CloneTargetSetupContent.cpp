#include "CloneTargetSetupContent.h"

CloneTargetSetupContent::CloneTargetSetupContent(NavigationContainer &container, bool flag, DevicesFound *found,
                                                 QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Connect the clone target radio"), parent)
{
    Q_UNUSED(flag)
    Q_UNUSED(found)
}
