// SPDX-License-Identifier: GPL-3.0-or-later
#include "FittedText.h"

#include <QEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>

void FittedText::Apply(QTextEdit *text, Mode mode)
{
    if (text && !text->findChild<FittedText *>(QString(), Qt::FindDirectChildrenOnly))
        new FittedText(text, mode);
}

FittedText::FittedText(QTextEdit *text, Mode mode) : QObject(text), m_text(text), m_mode(mode)
{
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A title is read, not used: Tab passes it by.
    if (mode == Mode::exact)
        text->setFocusPolicy(Qt::NoFocus);
    text->installEventFilter(this);
    connect(text->document(), &QTextDocument::contentsChanged, this, &FittedText::Fit);
    Fit();
}

int FittedText::NeededHeight(const QTextEdit *text)
{
    // The document laid out at the width inside the frame, plus the frame around it.
    const QRect inside = text->contentsRect();
    QTextDocument *document = text->document();
    document->setTextWidth(qMax(inside.width(), 1));
    return qCeil(document->size().height()) + text->height() - inside.height();
}

void FittedText::Fit()
{
    // Before its layout has given the box a width, the text would be laid out a few
    // pixels wide and ask for a height that grows the window for good.
    if (!m_text->testAttribute(Qt::WA_Resized))
        return;
    const int height = NeededHeight(m_text);
    if (m_mode == Mode::exact) {
        if (m_text->minimumHeight() != height || m_text->maximumHeight() != height)
            m_text->setFixedHeight(height);
    } else if (m_text->minimumHeight() != height) {
        m_text->setMinimumHeight(height);
        if (m_text->maximumHeight() < height)
            m_text->setMaximumHeight(height);
    }
}

bool FittedText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            Fit();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
