// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Steps on the configuration pages that several GUI tests take the way a user does:
// the page's configuration content, and a baud rate picked in the first radio's table.

#include "config/BaseConfigContent.h"
#include "config/ParametersTable.h"
#include "WizardDriver.h"

#include <QComboBox>
#include <QString>

// The current page's configuration content; null on a page without one.
inline BaseConfigContent *ConfigContent(WizardDriver &driver)
{
    return qobject_cast<BaseConfigContent *>(driver.Content());
}

// Picks a baud rate in the first radio's table, as the user does in its selector; false
// when the page has no such selector or rate, or the parameters did not follow.
inline bool ChooseBaud(WizardDriver &driver, const QString &baud)
{
    BaseConfigContent *content = ConfigContent(driver);
    QComboBox *selector = content ? content->Table()->findChild<QComboBox *>("Baud Rate") : nullptr;
    if (!selector)
        return false;
    const int index = selector->findText(baud, Qt::MatchContains);
    if (index < 0)
        return false;
    selector->setCurrentIndex(index);
    return QString::fromStdString(content->Parameters().baudRate.value).contains(baud);
}
