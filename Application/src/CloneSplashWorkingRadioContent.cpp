/*
 * Forwards container, caption and parent to PlaceholderContent and adds nothing itself.
 */
#include "CloneSplashWorkingRadioContent.h"

CloneSplashWorkingRadioContent::CloneSplashWorkingRadioContent(NavigationContainer &container, QWidget *parent)
    : PlaceholderContent(container, QStringLiteral("Clone from a working radio"), parent)
{
}
