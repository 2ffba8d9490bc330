// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HelpResources.h"
#include "SlotConnector.h"

#include <QEvent>
#include <QList>
#include <QMetaMethod>
#include <QPointer>

#include <string>

// Adds help to a control (QLabel, QComboBox): the control carries a
// HelpResources and, when the mouse enters it, hands it to every registered
// receiver slot, e.g. a HelpTextEdit's "InsertHelp(HelpResources)".
template <class Base>
class InformationControlStyle : public Base
{
public:
    explicit InformationControlStyle(QWidget *parent = nullptr) : Base(parent) {}

    void Info(const HelpResources &help) { m_help = help; }
    const HelpResources &Info() const { return m_help; }

    bool RegisterReceiver(QObject *receiver, const std::string &slot)
    {
        const QMetaMethod method = SlotConnector::FindMethod(receiver, slot);
        if (!method.isValid())
            return false;
        for (const Receiver &r : m_receivers)
            if (r.object == receiver && r.method == method)
                return true;
        m_receivers.append(Receiver{QPointer<QObject>(receiver), method});
        return true;
    }

    bool UnregisterReceiver(QObject *receiver, const std::string &slot)
    {
        // Drop entries whose receiver is gone first; the receiver is only asked
        // for its methods when it is still registered (hence alive).
        bool known = false;
        for (int i = m_receivers.size() - 1; i >= 0; --i) {
            if (m_receivers[i].object.isNull())
                m_receivers.removeAt(i);
            else if (m_receivers[i].object == receiver)
                known = true;
        }
        if (!known)
            return false;
        const QMetaMethod method = SlotConnector::FindMethod(receiver, slot);
        bool removed = false;
        for (int i = m_receivers.size() - 1; i >= 0; --i) {
            if (m_receivers[i].object == receiver && m_receivers[i].method == method) {
                m_receivers.removeAt(i);
                removed = true;
            }
        }
        return removed;
    }

    int ReceiverCount() const { return m_receivers.size(); }

    // Hands the help to the receivers; also what hovering does.
    void SendHelp()
    {
        for (const Receiver &r : m_receivers) {
            if (r.object.isNull())
                continue;
            r.method.invoke(r.object.data(), Qt::DirectConnection, Q_ARG(HelpResources, m_help));
        }
    }

protected:
    void enterEvent(QEvent *event) override
    {
        Base::enterEvent(event);
        SendHelp();
    }

private:
    struct Receiver
    {
        QPointer<QObject> object;
        QMetaMethod method;
    };
    HelpResources m_help;
    QList<Receiver> m_receivers;
};
