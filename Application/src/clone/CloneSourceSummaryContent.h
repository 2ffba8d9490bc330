// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/BaseConfigContent.h"

// The radio read at the start of a duplicate, a complement or a clone from a
// working radio: its parameters (read-only) and a panel about it. Going on
// records it as the source, or, for a working radio, decides by its role where
// the workflow goes. Created by CloneSourceSummaryPage; owned by the wizard frame.
class CloneSourceSummaryContent : public BaseConfigContent
{
    Q_OBJECT

public:
    CloneSourceSummaryContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                              QWidget *parent = nullptr);

    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;
    void SetCondition(TransitionEvent &event) override;

    // The device panel as shown (empty for a working radio).
    QString DeviceHtml() const { return m_deviceHtml; }

protected:
    QString StatusHtml() override;

private:
    QString m_deviceHtml;
};
