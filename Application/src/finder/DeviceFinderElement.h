// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HtmlActionButton.h"
#include "MemoryLogger.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <ostream>

// One port shown by the device finder: a clickable face that reports its
// selection with the port's name. Owned by the finder through a shared
// pointer; the button sits in the finder's table but is deleted with the entry.
class DeviceFinderElement : public QObject, public MemoryLogger
{
    Q_OBJECT

public:
    DeviceFinderElement(QString name, QString html, bool flag);
    // A new button with the other's face as plain text and the other's flag.
    DeviceFinderElement(const DeviceFinderElement &other);
    ~DeviceFinderElement() override;

    DeviceFinderElement &operator=(const DeviceFinderElement &) = delete;

    HtmlActionButton *Button() const { return m_button; }
    QString Name() const { return m_name; }

signals:
    void DeviceSelected(QString port);
    void DeviceUnselected(QString port);

private slots:
    void DeviceSelected();
    void DeviceUnselected();

private:
    void ConnectButton();

    // The table that shows the button may delete it first when it drops its cells.
    QPointer<HtmlActionButton> m_button;
    QString m_name;
    QMetaObject::Connection m_activated;
    QMetaObject::Connection m_deactivated;
};

std::ostream &operator<<(std::ostream &os, const DeviceFinderElement &element);
