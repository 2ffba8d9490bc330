/*
 * Shows a fixed warning title through TextPanelContent, with no body file.
 */
#include "ErrorPageContent.h"

ErrorPageContent::ErrorPageContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, "./html/OneRadioWarningTitle.html", QString(), parent)
{
    setObjectName("ErrorPageContent");
}
