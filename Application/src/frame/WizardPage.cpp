// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/WizardPage.h"

#include "AccessingNullPtrError.h"
#include "BadAllocException.h"
#include "PanekitLog.h"

#include <QMetaMethod>

#include <new>

namespace {

// Holds what the wizard's pages share: the search for the next transition and the wiring of the
// home-enabled signal to slots named as text. FindTransition lets SetCondition update the event
// before the table reads it. Connecting and disconnecting both resolve the slot through FindSlot
// and return false on failure.
const char *const sourceName = "PageTransitionFramework";

// The receiver's slot for a signature, or an invalid method after a log line.
QMetaMethod FindSlot(QObject *receiver, const std::string &signature)
{
    // Leaves before the log line below, which reads the receiver's class and object name.
    if (!receiver)
        return QMetaMethod();
    // indexOfSlot compares normalised text, so "setOn( bool )" must first become "setOn(bool)".
    const QByteArray normalised = QMetaObject::normalizedSignature(signature.c_str());
    const QMetaObject *meta = receiver->metaObject();
    const int index = meta->indexOfSlot(normalised.constData());
    if (index < 0) {
        TW_LOG(lcGui, logError,
               "Slot: " << signature << " could not be found for the " << meta->className()
                        << " name: " << receiver->objectName().toStdString());
        return QMetaMethod();
    }
    return meta->method(index);
}

} // namespace

WizardPage::WizardPage(NavigationContainer &container, std::string name, const PageTransitionElement *rows)
    : m_name(std::move(name)), m_navigation(container)
{
    if (!rows) {
        TW_LOG(lcGui, logError, "Wizard Page Constructor AccessingNullPtr for a PageTransitionElement");
        throw general::AccessingNullPtrError(3, sourceName, __LINE__);
    }
    // Only exceptions derived from std::bad_alloc are translated; others leave the constructor
    // unchanged.
    try {
        m_table = std::make_unique<PageTransitionTable>(rows);
    } catch (const std::bad_alloc &) {
        throw general::BadAllocException(sourceName, __LINE__);
    }
}

WizardPage::~WizardPage() = default;

const PageTransitionElement *WizardPage::FindTransition(TransitionEvent &event)
{
    // The event is a reference, so the condition set here stays in the caller's event after the
    // lookup.
    SetCondition(event);
    return m_table->Find(event);
}

bool WizardPage::ConnectHomeEnabled(QObject *receiver, std::string slotSignature)
{
    const QMetaMethod slot = FindSlot(receiver, slotSignature);
    if (!slot.isValid())
        return false;
    const QMetaMethod signal = QMetaMethod::fromSignal(&WizardPage::HomeEnabledSignal);
    // Arguments are checked at run time: the slot must accept the signal's bool or take no
    // argument, otherwise this fails.
    if (!connect(this, signal, receiver, slot, Qt::AutoConnection)) {
        TW_LOG(lcGui, logError, "HomeEnabledSignal could not be connected to the slot " << slotSignature);
        return false;
    }
    return true;
}

bool WizardPage::DisconnectHomeEnabled(QObject *receiver, std::string slotSignature)
{
    const QMetaMethod slot = FindSlot(receiver, slotSignature);
    if (!slot.isValid())
        return false;
    const QMetaMethod signal = QMetaMethod::fromSignal(&WizardPage::HomeEnabledSignal);
    // Also false when no such connection exists, so disconnecting the same slot twice logs an
    // error the second time.
    if (!disconnect(this, signal, receiver, slot)) {
        TW_LOG(lcGui, logError, "HomeEnabledSignal could not be disconnected from the slot " << slotSignature);
        return false;
    }
    return true;
}
