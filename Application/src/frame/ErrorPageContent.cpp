// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ErrorPageContent.h"

ErrorPageContent::ErrorPageContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, "./html/OneRadioWarningTitle.html", QString(), parent)
{
    setObjectName("ErrorPageContent");
}
