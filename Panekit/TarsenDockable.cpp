#include "TarsenDockable.h"

TarsenDockable::TarsenDockable(const QString& title, QWidget* parent) : QDockWidget(title, parent)
{
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}
