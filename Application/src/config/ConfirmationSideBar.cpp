// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfirmationSideBar.h"

ConfirmationSideBar::ConfirmationSideBar(DevicesFound *found, SearchManager *manager, QWidget *parent)
    // Built showing only the selected radios, so its compact entries are made once.
    : DeviceFinder(found, manager, true, parent)
{
    setStyleSheet(QStringLiteral("QFrame#controlsFrame { border: 1px none rgb( 0, 100, 100 ); }"
                                 "QFrame#radiosFrame { border: 1px none rgb( 0, 100, 100 ); }"
                                 "QTableWidget { border: 3px solid rgb(110, 110, 110); border-radius: 10px; }"));
    // The finder reads the same entry templates ("DeviceFoundButton.html",
    // "DeviceFoundButtonShrink.html") when it is built, so nothing is reloaded here.
    ShowCount(false);
    ShowProgress(false);
    ShowStatusControls(false);
}
