// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QObject>

class QTextEdit;

// Keeps a text box as tall as its text at the width it is given, so that a larger
// font (a desktop at 150 % or 200 %) makes the box taller instead of cutting or
// scrolling the text. Exact: the box is exactly that tall and Tab passes it by
// (titles); atLeast: at least that tall (faces one chooses from). Lives as a child of its text box, on its thread.
class PANEKIT_EXPORT FittedText : public QObject
{
    Q_OBJECT
public:
    enum class Mode { exact, atLeast };

    static void Apply(QTextEdit *text, Mode mode = Mode::exact);

    // The height the box needs for its text at its current width.
    static int NeededHeight(const QTextEdit *text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FittedText(QTextEdit *text, Mode mode);
    void Fit();

    QTextEdit *m_text;
    Mode m_mode;
};
