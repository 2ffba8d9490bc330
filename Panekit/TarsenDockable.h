// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QDockWidget>
#include <QString>

// Base of the dockable panels of the main window: a dock widget that can
// (re)load what it shows. Owned by the main window.
class PANEKIT_EXPORT TarsenDockable : public QDockWidget
{
    Q_OBJECT
public:
    explicit TarsenDockable(const QString &title = QString(), QWidget *parent = nullptr);

    // Refreshes the panel's contents.
    virtual void Load() {}
};
