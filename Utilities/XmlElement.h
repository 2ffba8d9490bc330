// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "utilities_export.h"

#include <QString>
#include <QXmlStreamAttributes>

#include <map>
#include <string>

// An XML element's name with its properties (attributes or child values) as text.
class UTILITIES_EXPORT XmlElement
{
public:
    XmlElement() = default;
    explicit XmlElement(const QString &name) : m_name(name) {}

    const QString &Name() const { return m_name; }
    void AddAttributes(const QXmlStreamAttributes &attributes);
    void AddProperty(const std::string &name, const std::string &value);
    bool HasProperty(const std::string &name) const;
    // Empty when the property is absent.
    std::string GetPropertyValue(const std::string &name) const;
    const std::map<std::string, std::string> &Properties() const { return m_properties; }

    bool operator==(const XmlElement &other) const
    {
        return m_name == other.m_name && m_properties == other.m_properties;
    }
    bool operator!=(const XmlElement &other) const { return !(*this == other); }

private:
    QString m_name;
    std::map<std::string, std::string> m_properties;
};
