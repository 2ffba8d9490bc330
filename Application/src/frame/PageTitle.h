// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextEdit;
class QWidget;

// The framed-less title text at the top of a page content ("title"), read from a page text
// beside the program and as tall as its text at any font size. The text stays empty when the
// file cannot be read. The box is owned by `parent`.
class PageTitle
{
public:
    static QTextEdit *Create(const QString &htmlFile, QWidget *parent);
};
