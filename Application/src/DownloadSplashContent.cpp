#include "DownloadSplashContent.h"

DownloadSplashContent::DownloadSplashContent(NavigationContainer &container, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Restore a radio from a profile"), parent)
{
}
