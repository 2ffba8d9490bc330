// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QMetaMethod>
#include <QObject>

#include <string>

// Connects a widget's signal to a slot given by its text signature
// ("OnAdvancedDialog()"). Pages hand Panekit slot names, not member pointers;
// a name that does not resolve is reported (false and a log line), never fatal.
class PANEKIT_EXPORT SlotConnector
{
public:
    // Finds the method by its normalised signature; an invalid QMetaMethod when
    // the receiver is null or has no such method.
    static QMetaMethod FindMethod(const QObject *receiver, const std::string &signature);

    // Connects sender's signal (signature without SIGNAL(), e.g. "Activated()")
    // to the receiver's slot. A repeated registration keeps a single connection.
    static bool Connect(QObject *sender, const char *signalSignature, QObject *receiver,
                        const std::string &slotSignature, Qt::ConnectionType type = Qt::AutoConnection);

    static bool Disconnect(QObject *sender, const char *signalSignature, QObject *receiver,
                           const std::string &slotSignature);
};
