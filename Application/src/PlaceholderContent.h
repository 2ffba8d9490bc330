#pragma once

#include "TextPanelContent.h"

// Stand-in panel for a workflow step whose own panel is not part of this build:
// it names the step, answers every transition with the defaults and leaves the
// wizard buttons as the transition row set them. Owned by the wizard frame.
class PlaceholderContent : public TextPanelContent
{
    Q_OBJECT

public:
    PlaceholderContent(NavigationContainer &container, const QString &step, QWidget *parent = nullptr);
};
