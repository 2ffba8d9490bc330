// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlActionButton.h"

#include "SlotConnector.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QStyle>

namespace {
// Face files are small templates; anything larger is not one.
constexpr qint64 maxFaceBytes = 1024 * 1024;
} // namespace

HtmlActionButton::HtmlActionButton(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setUndoRedoEnabled(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    connect(this, &QTextEdit::textChanged, this, &HtmlActionButton::NameFromFace);
}

void HtmlActionButton::NameFromFace()
{
    // Pictures stand in the text as object characters; they have no words.
    QString text = toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.simplified();
    lines.removeAll(QString());
    setAccessibleName(lines.isEmpty() ? QString() : lines.takeFirst());
    setAccessibleDescription(lines.join(' '));
}

bool HtmlActionButton::LoadHtml(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.exists() || file.size() > maxFaceBytes || !file.open(QIODevice::ReadOnly))
        return false;
    // setHtml emits textChanged, which names the button from its new face.
    setHtml(QString::fromUtf8(file.readAll()));
    return true;
}

bool HtmlActionButton::LoadHtml(const std::string &path)
{
    return LoadHtml(QString::fromStdString(path));
}
bool HtmlActionButton::LoadHtml(const char *path)
{
    return LoadHtml(QString::fromUtf8(path));
}

bool HtmlActionButton::RegisterActivated(QObject *receiver, const std::string &slot)
{
    return SlotConnector::Connect(this, "Activated()", receiver, slot);
}

bool HtmlActionButton::RegisterDeactivated(QObject *receiver, const std::string &slot)
{
    return SlotConnector::Connect(this, "Deactivated()", receiver, slot);
}

bool HtmlActionButton::UnregisterActivated(QObject *receiver, const std::string &slot)
{
    return SlotConnector::Disconnect(this, "Activated()", receiver, slot);
}

bool HtmlActionButton::UnregisterDeactivated(QObject *receiver, const std::string &slot)
{
    return SlotConnector::Disconnect(this, "Deactivated()", receiver, slot);
}

void HtmlActionButton::Enable(bool state)
{
    setEnabled(state);
    viewport()->setCursor(state ? Qt::PointingHandCursor : Qt::ArrowCursor);
    Repolish();
}

bool HtmlActionButton::Enabled() const
{
    return isEnabled();
}

void HtmlActionButton::Activate()
{
    if (m_activated)
        return;
    m_activated = true;
    Repolish();
    emit Activated();
}

void HtmlActionButton::Deactivate()
{
    if (!m_activated)
        return;
    m_activated = false;
    Repolish();
    emit Deactivated();
}

void HtmlActionButton::Clicked()
{
    if (!isEnabled())
        return;
    if (!m_activated)
        Activate();
    else if (m_flag)
        Deactivate();
}

void HtmlActionButton::Repolish()
{
    // The activated property only changes the look once the style is reapplied.
    style()->unpolish(this);
    style()->polish(this);
    style()->unpolish(viewport());
    style()->polish(viewport());
    viewport()->update();
}

void HtmlActionButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    event->accept();
}

void HtmlActionButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    event->accept();
    // A press dragged off the face is not a click.
    if (wasPressed && event->button() == Qt::LeftButton && viewport()->rect().contains(event->pos()))
        Clicked();
}

void HtmlActionButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void HtmlActionButton::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void HtmlActionButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        Clicked();
        event->accept();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Chooses this face (never deselects it) and lets the page go on, as Enter does
        // everywhere in the wizard.
        if (isEnabled() && !m_activated)
            Activate();
        event->ignore();
        break;
    default:
        event->ignore();
        break;
    }
}

void HtmlActionButton::contextMenuEvent(QContextMenuEvent *event)
{
    event->ignore();
}

void HtmlActionButton::wheelEvent(QWheelEvent *event)
{
    // Let the page scroll; the face itself never does.
    event->ignore();
}
