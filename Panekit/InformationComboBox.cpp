// SPDX-License-Identifier: GPL-3.0-or-later
#include "InformationComboBox.h"

#include "SlotConnector.h"

// Puts a combo box behind calls that also take std::string and C strings, both read as UTF-8.
// Index changes reach receivers through SlotConnector by slot signature, while help on hover comes
// from the base template.
InformationComboBox::InformationComboBox(bool transparent, QWidget *parent) : InformationControlStyle<QComboBox>(parent)
{
    if (transparent)
        TransparentBackground(true);
}

void InformationComboBox::AddItem(const QString &text)
{
    addItem(text);
}
void InformationComboBox::AddItem(const std::string &text)
{
    addItem(QString::fromStdString(text));
}
void InformationComboBox::AddItem(const char *text)
{
    addItem(QString::fromUtf8(text));
}

int InformationComboBox::CurrentIndex() const
{
    return currentIndex();
}

void InformationComboBox::CurrentIndex(int index)
{
    // A change made here emits currentIndexChanged just as a user's choice does, so registered
    // slots hear it too.
    setCurrentIndex(index);
}

bool InformationComboBox::RegisterIndexChanged(QObject *receiver, const std::string &slot)
{
    return SlotConnector::Connect(this, "currentIndexChanged(int)", receiver, slot);
}

bool InformationComboBox::UnregisterIndexChanged(QObject *receiver, const std::string &slot)
{
    return SlotConnector::Disconnect(this, "currentIndexChanged(int)", receiver, slot);
}

void InformationComboBox::TransparentBackground(bool on)
{
    // Replaces the box's whole style sheet, so rules set on it earlier are lost.
    setStyleSheet(on ? QStringLiteral("QComboBox { background: transparent; }") : QString());
}
