// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/MenuContent.h"

class DevicesFound;
class HtmlActionButton;
class SearchManager;

// The clone menu: back-up, restore, duplicate ("copy") and complement, at most one
// chosen; the choice becomes the condition of the forward switch. Created by
// CloneDecisionPage; owned by the wizard frame.
class CloneDecisionContent : public MenuContent
{
    Q_OBJECT

public:
    CloneDecisionContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                         QWidget *parent = nullptr);

    void SetCondition(TransitionEvent &event) override;

public slots:
    void UploadSelected();
    void UploadDeselected();
    void DownloadSelected();
    void DownloadDeselected();
    void CopySelected();
    void CopyDeselected();
    void ComplementSelected();
    void ComplementDeselected();

private:
    HtmlActionButton *m_backup = nullptr;
    HtmlActionButton *m_restore = nullptr;
    HtmlActionButton *m_copy = nullptr;
    HtmlActionButton *m_complement = nullptr;
};
