// SPDX-License-Identifier: GPL-3.0-or-later
#include "TarsenDockable.h"

// Lets the panel be moved and floated; without the closable feature it has no close button.
TarsenDockable::TarsenDockable(const QString &title, QWidget *parent) : QDockWidget(title, parent)
{
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}
