// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Names and reads the page texts (HTML templates, images, style sheets) that live in
// the "html" folder beside the program. A missing file is not an error: the caller
// keeps its default text.
class HtmlFile
{
public:
    // The folder of the page texts, relative to the working directory.
    static const char *const folder;
    // The path of one page text, image or style sheet in that folder:
    // Path("EndDevice.html"), Path("img/InfoIcon.png").
    static QString Path(const QString &name);

    // The whole file as text, or an empty string when it does not exist or cannot be read.
    static QString Read(const QString &path);
    // True and `text` set when the file could be read; `text` untouched otherwise.
    static bool Read(const QString &path, QString &text);
};
