// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneSplashWorkingRadioContent.h"

CloneSplashWorkingRadioContent::CloneSplashWorkingRadioContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, "./html/CloneSplashWorkingRadioTitle.html",
                       "./html/CloneSplashWorkingRadioContent.html", parent)
{
    setObjectName("CloneSplashWorkingRadioContent");
}
