// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlotConnector.h"

#include "PanekitLog.h"

#include <QByteArray>

namespace {

// Looks up a signal by its text, inherited ones included. Null input and unknown names both give
// an invalid method, so the callers need a single check.
QMetaMethod FindSignal(const QObject *sender, const char *signalSignature)
{
    if (!sender || !signalSignature)
        return QMetaMethod();
    // Qt stores signatures in normalised form: "Changed(const QString &)" is looked up as
    // "Changed(QString)".
    const QByteArray normalized = QMetaObject::normalizedSignature(signalSignature);
    const int index = sender->metaObject()->indexOfSignal(normalized.constData());
    return index < 0 ? QMetaMethod() : sender->metaObject()->method(index);
}

// Takes null because the error messages are also written when the lookup failed for want of an
// object.
const char *ClassName(const QObject *object)
{
    return object ? object->metaObject()->className() : "(null)";
}

} // namespace

QMetaMethod SlotConnector::FindMethod(const QObject *receiver, const std::string &signature)
{
    if (!receiver || signature.empty())
        return QMetaMethod();
    const QByteArray normalized = QMetaObject::normalizedSignature(signature.c_str());
    // Searches signals and invokable methods as well as slots, so a signal can be the receiving
    // end too.
    const int index = receiver->metaObject()->indexOfMethod(normalized.constData());
    return index < 0 ? QMetaMethod() : receiver->metaObject()->method(index);
}

bool SlotConnector::Connect(QObject *sender, const char *signalSignature, QObject *receiver,
                            const std::string &slotSignature, Qt::ConnectionType type)
{
    const QMetaMethod signal = FindSignal(sender, signalSignature);
    const QMetaMethod slot = FindMethod(receiver, slotSignature);
    // Past this check the sender, the receiver and signalSignature are known not to be null, since
    // null gives an invalid method. The later messages rely on that.
    if (!signal.isValid() || !slot.isValid()) {
        TW_LOG(lcGui, logError,
               "Slot: " << slotSignature << " could not be found for the " << ClassName(receiver)
                        << " name: " << (receiver ? receiver->objectName().toStdString() : std::string()) << " (signal "
                        << (signalSignature ? signalSignature : "") << " of " << ClassName(sender) << ")");
        return false;
    }
    // A slot may take fewer arguments than the signal sends, but those it takes must match in
    // order and type.
    if (!QMetaObject::checkConnectArgs(signal, slot)) {
        TW_LOG(lcGui, logError,
               "Slot: " << slotSignature << " does not take the arguments of " << ClassName(sender)
                        << "::" << signalSignature);
        return false;
    }
    // Registering the same pair again must not double the deliveries.
    QObject::disconnect(sender, signal, receiver, slot);
    // As the old connection is gone by now, a repeated call with another type replaces the type
    // too.
    const QMetaObject::Connection connection = QObject::connect(sender, signal, receiver, slot, type);
    if (!connection) {
        TW_LOG(lcGui, logError,
               "Could not connect " << ClassName(sender) << "::" << signalSignature << " to " << ClassName(receiver)
                                    << "::" << slotSignature);
        return false;
    }
    return true;
}

bool SlotConnector::Disconnect(QObject *sender, const char *signalSignature, QObject *receiver,
                               const std::string &slotSignature)
{
    const QMetaMethod signal = FindSignal(sender, signalSignature);
    const QMetaMethod slot = FindMethod(receiver, slotSignature);
    if (!signal.isValid() || !slot.isValid()) {
        TW_LOG(lcGui, logError, "Slot: " << slotSignature << " could not be found for the " << ClassName(receiver));
        return false;
    }
    // Also false when both methods exist but were not connected; that case writes no log line.
    return QObject::disconnect(sender, signal, receiver, slot);
}
