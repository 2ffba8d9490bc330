// SPDX-License-Identifier: GPL-3.0-or-later
#include "InformationLabel.h"

// Builds labels that carry help for the base template to send on hover. The std::string and C
// string constructors read their text as UTF-8 and delegate to the QString one, which does the
// setup.
InformationLabel::InformationLabel(QWidget *parent) : InformationControlStyle<QLabel>(parent) {}

InformationLabel::InformationLabel(const std::string &text, bool transparent, QWidget *parent)
    : InformationLabel(QString::fromStdString(text), transparent, parent)
{}

InformationLabel::InformationLabel(const char *text, bool transparent, QWidget *parent)
    : InformationLabel(QString::fromUtf8(text), transparent, parent)
{}

InformationLabel::InformationLabel(const QString &text, bool transparent, QWidget *parent)
    : InformationControlStyle<QLabel>(parent)
{
    // Values shown here come from radios and files: never interpret them as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    if (transparent)
        TransparentBackground(true);
}

void InformationLabel::TransparentBackground(bool on)
{
    // Filling is switched off along with the styled background; the next call replaces any style
    // sheet the label had.
    setAutoFillBackground(!on);
    setStyleSheet(on ? QStringLiteral("background: transparent;") : QString());
}
