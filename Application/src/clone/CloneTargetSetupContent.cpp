// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneTargetSetupContent.h"

#include "NavigationContainer.h"
#include "frame/Workflow.h"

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
    case wfCloneCopy:
        return QStringLiteral("./html/CloneCopyTargetSetupContentTitle.html");
    case wfCloneComplement:
        return QStringLiteral("./html/CloneComplementTargetSetupContentTitle.html");
    default:
        return QString();
    }
}

QString CloneTargetSetupContent::BodyFile(int workflow)
{
    switch (workflow) {
    case wfCloneCopy:
        return QStringLiteral("./html/CloneCopyTargetSetupContent.html");
    case wfCloneComplement:
        return QStringLiteral("./html/CloneComplementTargetSetupContent.html");
    default:
        return QString();
    }
}
