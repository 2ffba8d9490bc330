// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Reads the page texts (HTML templates, style sheets) that live beside the
// program. A missing file is not an error: the caller keeps its default text.
class HtmlFile
{
public:
    // The whole file as text, or an empty string when it does not exist or cannot be read.
    static QString Read(const QString &path);
    // True and `text` set when the file could be read; `text` untouched otherwise.
    static bool Read(const QString &path, QString &text);
};
