// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/MainWindowForm.h"

#include "BaseWizardPage.h"

#include <QFrame>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>
#include <QToolBar>

// Builds the widget tree from the outside in: the central widget holds the frame, the frame holds
// the wizard page, and menu, tool and status bars are attached to the window itself. Each widget
// gets its parent on creation, so this record never has to delete one. Call it once, before
// anything reads the pointers, which are null until then.
void MainWindowForm::SetupUi(QMainWindow *window)
{
    window->setObjectName("MainWindow");
    window->resize(900, 600);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(window->sizePolicy().hasHeightForWidth());
    window->setSizePolicy(policy);
    window->setMinimumSize(0, 0);
    window->setMaximumSize(16777215, 16777215);

    centralWidget = new QWidget(window);
    centralWidget->setObjectName("centralWidget");
    gridLayout = new QGridLayout(centralWidget);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    frame = new QFrame(centralWidget);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    gridLayout_2 = new QGridLayout(frame);
    gridLayout_2->setObjectName("gridLayout_2");
    gridLayout_2->setSpacing(0);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);

    // The frame must stay the parent: ~MainWindow deletes the frame and counts on the wizard page
    // going with it.
    wizardPage = new BaseWizardPage(frame);
    wizardPage->setObjectName("wizardPage");
    gridLayout_2->addWidget(wizardPage, 0, 0, 1, 1);
    gridLayout->addWidget(frame, 0, 0, 1, 1);
    window->setCentralWidget(centralWidget);

    menuBar = new QMenuBar(window);
    menuBar->setObjectName("menuBar");
    menuBar->setGeometry(QRect(0, 0, 900, 21));
    window->setMenuBar(menuBar);
    mainToolBar = new QToolBar(window);
    mainToolBar->setObjectName("mainToolBar");
    window->addToolBar(Qt::TopToolBarArea, mainToolBar);
    statusBar = new QStatusBar(window);
    statusBar->setObjectName("statusBar");
    window->setStatusBar(statusBar);

    // Finds children by object name to connect window slots named on_<object>_<signal>, so it has
    // to come after all widgets are created and named.
    QMetaObject::connectSlotsByName(window);
}
