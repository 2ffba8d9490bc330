// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlElement.h"

// Fills and queries one map of text properties, in which a later value replaces an earlier one of
// the same name, whether attribute or child value.
void XmlElement::AddAttributes(const QXmlStreamAttributes &attributes)
{
    for (const QXmlStreamAttribute &a : attributes)
        m_properties[a.name().toString().toStdString()] = a.value().toString().toStdString();
}

void XmlElement::AddProperty(const std::string &name, const std::string &value)
{
    m_properties[name] = value;
}

bool XmlElement::HasProperty(const std::string &name) const
{
    return m_properties.count(name) != 0;
}

std::string XmlElement::GetPropertyValue(const std::string &name) const
{
    // find, unlike operator[], adds no entry for an absent name.
    auto it = m_properties.find(name);
    return it == m_properties.end() ? std::string() : it->second;
}
