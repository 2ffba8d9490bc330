// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/TextPanelContent.h"

// Warning, before the first scan, that only one radio may be connected. Its text is
// shared with the set-up pages before each further radio; the steps differ. Created by
// its page; owned by the wizard frame.
class OneRadioWarningContent : public TextPanelContent
{
    Q_OBJECT

public:
    explicit OneRadioWarningContent(NavigationContainer &container, QWidget *parent = nullptr);

    // The steps of the warning text ("%DISCONNECT%", "%CONNECT%"): before the first radio
    // nothing has been configured yet; before a further one the last radio comes off.
    static QMap<QString, QString> Steps(bool firstRadio);
};
