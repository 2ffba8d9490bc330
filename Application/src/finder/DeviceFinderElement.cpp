// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder/DeviceFinderElement.h"

#include "HtmlActionButton.h"

DeviceFinderElement::DeviceFinderElement(QString name, QString html, bool flag)
    : QObject(nullptr), MemoryLogger("DeviceFinder", __LINE__), m_button(new HtmlActionButton()), m_name(name)
{
    if (!html.isEmpty())
        m_button->setHtml(html);
    else
        m_button->setPlainText(name);
    m_button->Flag(flag);
    m_button->setMinimumSize(100, 100);
    // A long port name (/dev/serial/by-id/...) breaks inside the card rather than run out of it.
    m_button->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    ConnectButton();
}

// A QObject cannot be copied, so the copy starts without a parent and without the connections
// others made to the original's signals.
DeviceFinderElement::DeviceFinderElement(const DeviceFinderElement &other)
    : QObject(nullptr), MemoryLogger(other), m_button(new HtmlActionButton()), m_name(other.m_name)
{
    // The original's button is null once the table has deleted it; the copy then keeps an empty
    // face and its button's own default flag.
    if (other.m_button) {
        m_button->setPlainText(other.m_button->toPlainText());
        m_button->Flag(other.m_button->Flag());
    }
    m_button->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    ConnectButton();
}

DeviceFinderElement::~DeviceFinderElement()
{
    // Disconnecting first keeps anything the button emits during its deletion from reaching this
    // half-destroyed entry.
    disconnect(m_activated);
    disconnect(m_deactivated);
    // If the table deleted the button first, the QPointer is null and this delete does nothing, so
    // the button is not freed twice.
    delete m_button.data();
}

void DeviceFinderElement::ConnectButton()
{
    // The signal and the slot share a name; the empty QOverload picks the slot without arguments,
    // which then adds the port name.
    m_activated = connect(m_button.data(), &HtmlActionButton::Activated, this,
                          QOverload<>::of(&DeviceFinderElement::DeviceSelected), Qt::UniqueConnection);
    m_deactivated = connect(m_button.data(), &HtmlActionButton::Deactivated, this,
                            QOverload<>::of(&DeviceFinderElement::DeviceUnselected), Qt::UniqueConnection);
}

void DeviceFinderElement::DeviceSelected()
{
    // The argument selects the signal; without it this slot would call itself endlessly.
    emit DeviceSelected(m_name);
}

void DeviceFinderElement::DeviceUnselected()
{
    emit DeviceUnselected(m_name);
}

std::ostream &operator<<(std::ostream &os, const DeviceFinderElement &element)
{
    return os << (element.Name().isEmpty() ? std::string("Unknown") : element.Name().toStdString());
}
