// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QMetaType>
#include <QString>

// The help a control carries: a title and a plain text body, the body given
// inline or read from a help file. A value type, passed through the slot
// "InsertHelp(HelpResources)".
class PANEKIT_EXPORT HelpResources
{
public:
    HelpResources() = default;

    // Sets the title (when not empty) and appends `text` to the body.
    void InsertText(const QString &title, const QString &text = QString());
    // As InsertText, the body read from a help file; a missing file adds
    // nothing and returns false.
    bool InsertTextResource(const QString &title, const QString &path);

    QString Title() const { return m_title; }
    QString Text() const { return m_text; }
    bool IsEmpty() const { return m_title.isEmpty() && m_text.isEmpty(); }
    // Title in bold above the body, both escaped for rich text.
    QString Html() const;

    void Clear();

private:
    QString m_title;
    QString m_text;
};

Q_DECLARE_METATYPE(HelpResources)
