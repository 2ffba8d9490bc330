// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/OneRadioWarningContent.h"
#include "frame/HtmlFile.h"

OneRadioWarningContent::OneRadioWarningContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, HtmlFile::Path("OneRadioWarningTitle.html"),
                       HtmlFile::Path("OneRadioWarningContent.html"), parent)
{
    setObjectName("OneRadioWarningContent");
    // This page comes before the first scan, so the steps for the first radio are used.
    FillContent(Steps(true));
}

// The keys are the marks in the warning text that the steps replace. They must match the HTML
// file, and both branches have to supply the same two.
QMap<QString, QString> OneRadioWarningContent::Steps(bool firstRadio)
{
    if (firstRadio)
        return {{"%DISCONNECT%", "Disconnect or switch off every other radio."},
                {"%CONNECT%", "Connect the radio you want to set up first and power it on."}};
    return {{"%DISCONNECT%", "Disconnect the radio you have just configured."},
            {"%CONNECT%", "Connect the next radio and power it on."}};
}
