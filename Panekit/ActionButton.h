#pragma once

#include "panekit_export.h"

#include <QIcon>
#include <QPushButton>

#include <string>

// Push button whose press is delivered to a slot named by signature.
// Owned by its parent widget.
class PANEKIT_EXPORT ActionButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ActionButton(QWidget* parent = nullptr);

    bool RegisterActivated(QObject* receiver, const std::string& slot);
    bool UnregisterActivated(QObject* receiver, const std::string& slot);
    void Icon(const QIcon& icon);

signals:
    void Activated();
};
