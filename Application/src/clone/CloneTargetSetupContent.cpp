// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneTargetSetupContent.h"
#include "frame/HtmlFile.h"

#include "NavigationContainer.h"
#include "frame/Workflow.h"

// Shows fixed instructions whose title and body files are picked from the workflow at
// construction. Both pickers are static because their results are needed for the base class,
// before this object exists. A workflow change after construction does not alter the text.
CloneTargetSetupContent::CloneTargetSetupContent(NavigationContainer &container, bool flag, DevicesFound *found,
                                                 QWidget *parent)
    : TextPanelContent(container, TitleFile(container.workflow), BodyFile(container.workflow), parent)
{
    // The flag and the found radios are accepted from the page but have no effect on the text.
    Q_UNUSED(flag)
    Q_UNUSED(found)
    setObjectName("CloneTargetSetupContent");
}

QString CloneTargetSetupContent::TitleFile(int workflow)
{
    switch (workflow) {
    case wfCloneCopy:
        return HtmlFile::Path("CloneCopyTargetSetupContentTitle.html");
    case wfCloneComplement:
        return HtmlFile::Path("CloneComplementTargetSetupContentTitle.html");
    // An empty path stands for a workflow without instructions; BodyFile must cover the same
    // workflows, or a title appears without its body.
    default:
        return QString();
    }
}

QString CloneTargetSetupContent::BodyFile(int workflow)
{
    switch (workflow) {
    case wfCloneCopy:
        return HtmlFile::Path("CloneCopyTargetSetupContent.html");
    case wfCloneComplement:
        return HtmlFile::Path("CloneComplementTargetSetupContent.html");
    default:
        return QString();
    }
}
