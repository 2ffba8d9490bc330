// SPDX-License-Identifier: GPL-3.0-or-later
#include "clone/CloneSplashWorkingRadioContent.h"
#include "frame/HtmlFile.h"

// Shows the introduction to cloning from a working radio by handing a fixed title file and body
// file to the text panel base.
CloneSplashWorkingRadioContent::CloneSplashWorkingRadioContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, HtmlFile::Path("CloneSplashWorkingRadioTitle.html"),
                       HtmlFile::Path("CloneSplashWorkingRadioContent.html"), parent)
{
    setObjectName("CloneSplashWorkingRadioContent");
}
