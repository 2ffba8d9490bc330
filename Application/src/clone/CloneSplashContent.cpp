// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneSplashContent.h"
#include "frame/HtmlFile.h"

#include "NavigationContainer.h"
#include "frame/Workflow.h"

#include <QTextEdit>
#include <QVBoxLayout>

CloneSplashContent::CloneSplashContent(NavigationContainer &container, bool flag, QWidget *parent)
    : TextPanelContent(container, QString(), BodyFile(container.workflow), parent)
{
    Q_UNUSED(flag)
    setObjectName("CloneSplashContent");
    // Only the body: the title panel stays out of the way.
    Title()->parentWidget()->hide();
    if (!Text()) {
        // No overview for this workflow: an empty body keeps the page's shape.
        auto *empty = new QTextEdit(this);
        empty->setObjectName("content");
        empty->setReadOnly(true);
        Layout()->insertWidget(1, empty, 1);
    }
    // Fills the page like the other overviews: a fixed size left a grey margin beside it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QString CloneSplashContent::BodyFile(int workflow)
{
    switch (workflow) {
    case wfCloneCopy:
        return HtmlFile::Path("CloneCopySplashContent.html");
    case wfCloneComplement:
        return HtmlFile::Path("CloneComplementSplashContent.html");
    default:
        return QString();
    }
}
