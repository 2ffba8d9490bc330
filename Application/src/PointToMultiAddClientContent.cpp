/*
 * Shows the title file for adding a point-to-multipoint client and passes an empty body file name.
 */
#include "PointToMultiAddClientContent.h"

PointToMultiAddClientContent::PointToMultiAddClientContent(NavigationContainer &container, QWidget *parent)
    : TextPanelContent(container, "./html/PointToMultipointClientAddTitle.html", "", parent)
{
    setObjectName("PointToMultiAddClientContent");
}
