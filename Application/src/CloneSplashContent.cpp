/*
 * Gives PlaceholderContent the step's caption; the flag changes nothing in the panel.
 */
#include "CloneSplashContent.h"

CloneSplashContent::CloneSplashContent(NavigationContainer &container, bool flag, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Clone overview"), parent)
{
    Q_UNUSED(flag)
}
