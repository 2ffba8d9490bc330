/*
 * Gives TextPanelContent the title and body files of the one-radio warning.
 */
#include "OneRadioWarningContent.h"

OneRadioWarningContent::OneRadioWarningContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, "./html/OneRadioWarningTitle.html", "./html/OneRadioWarningContent.html", parent)
{
    setObjectName("OneRadioWarningContent");
}
