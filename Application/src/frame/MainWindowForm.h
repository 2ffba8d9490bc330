// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class BaseWizardPage;
class QFrame;
class QGridLayout;
class QMainWindow;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QWidget;

// The widgets of the main window under their fixed object names (style sheets
// address them by name). Built into the window by SetupUi; the window owns the
// widgets, MainWindow owns this record.
class MainWindowForm
{
public:
    void SetupUi(QMainWindow *window);

    QWidget *centralWidget = nullptr;
    QGridLayout *gridLayout = nullptr;
    QFrame *frame = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    BaseWizardPage *wizardPage = nullptr;
    QMenuBar *menuBar = nullptr;
    QToolBar *mainToolBar = nullptr;
    QStatusBar *statusBar = nullptr;
};
