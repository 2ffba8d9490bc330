/*
 * Chooses the title and body HTML of the panel from the container's workflow at construction. Both
 * choices are made in the initializer list, before the base class exists, so TitleFile and
 * BodyFile depend on their argument alone.
 */
#include "CloneTargetSetupContent.h"

#include "CloneRules.h"
#include "NavigationContainer.h"

CloneTargetSetupContent::CloneTargetSetupContent(NavigationContainer &container, bool flag, DevicesFound *found,
                                                 QWidget *parent)
    : TextPanelContent(container, TitleFile(container.workflow), BodyFile(container.workflow), parent)
{
    Q_UNUSED(flag)
    Q_UNUSED(found)
    setObjectName("CloneTargetSetupContent");
}

QString CloneTargetSetupContent::TitleFile(int workflow)
{
    switch (workflow) {
    case CloneRules::wfDuplicate: return QStringLiteral("./html/CloneCopyTargetSetupContentTitle.html");
    case CloneRules::wfComplement: return QStringLiteral("./html/CloneComplementTargetSetupContentTitle.html");
    // A workflow other than duplicate or complement gets a null file name, here and in BodyFile.
    default: return QString();
    }
}

QString CloneTargetSetupContent::BodyFile(int workflow)
{
    switch (workflow) {
    case CloneRules::wfDuplicate: return QStringLiteral("./html/CloneCopyTargetSetupContent.html");
    case CloneRules::wfComplement: return QStringLiteral("./html/CloneComplementTargetSetupContent.html");
    default: return QString();
    }
}
