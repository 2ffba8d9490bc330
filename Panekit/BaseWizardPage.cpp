// SPDX-License-Identifier: GPL-3.0-or-later
#include "BaseWizardPage.h"

#include "HtmlActionButton.h"
#include "LogControlsFrame.h"
#include "SlotConnector.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>

// Stacks a header area, a content area and a navigation bar, and forwards the bar's button clicks
// as three signals. AddHeader and AddContent swap widgets through Replace and then call OrderTabs
// to rebuild the keyboard order; new content also queues FocusFirstControl. The shortcuts and
// Enter go through Press, which ignores hidden or disabled buttons. The buttons themselves hold
// the navigation state that the setters change and the getters read.
BaseWizardPage::BaseWizardPage(QWidget *parent) : QFrame(parent)
{
    setObjectName("BaseWizardPage");
    setFrameShape(QFrame::NoFrame);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName("wizardLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *headerFrame = new QFrame(this);
    headerFrame->setObjectName("headerContainer");
    m_headerArea = new QVBoxLayout(headerFrame);
    m_headerArea->setContentsMargins(0, 0, 0, 0);
    m_headerArea->setSpacing(0);
    layout->addWidget(headerFrame, 0);

    auto *contentFrame = new QFrame(this);
    contentFrame->setObjectName("wizardContentContainer");
    m_contentArea = new QVBoxLayout(contentFrame);
    m_contentArea->setContentsMargins(0, 0, 0, 0);
    m_contentArea->setSpacing(0);
    // Stretch 1 against 0 for the header and the bar gives the content the spare height.
    layout->addWidget(contentFrame, 1);

    auto *bar = new QFrame(this);
    bar->setObjectName("navigationBar");
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 4, 6, 4);
    barLayout->setSpacing(6);

    m_home = new QPushButton(tr("Home"), bar);
    m_home->setObjectName("homeBtn");
    m_home->setToolTip(tr("Back to the main menu (Alt+H)"));
    const QString homeIcon = QStringLiteral("./html/img/HomeIcon.png");
    // The path is relative to the working directory of the process; without the file the button
    // shows only its text.
    if (QFile::exists(homeIcon))
        m_home->setIcon(QIcon(homeIcon));
    m_home->setEnabled(false);
    barLayout->addWidget(m_home);

    m_logControls = new LogControlsFrame(bar);
    barLayout->addWidget(m_logControls);
    barLayout->addStretch(1);

    m_left = new QPushButton(tr("Back"), bar);
    m_left->setObjectName("leftBtn");
    // Back starts both disabled and hidden, so a page needs LeftEnabled as well as ShowLeft before
    // a click or Alt+B has any effect.
    m_left->setEnabled(false);
    m_left->hide();
    barLayout->addWidget(m_left);

    m_right = new QPushButton(tr("Continue"), bar);
    m_right->setObjectName("rightBtn");
    m_right->setDefault(true);
    barLayout->addWidget(m_right);
    // Enter on a focused navigation button presses that button, as in a dialog.
    for (QPushButton *button : {m_home, m_left, m_right})
        button->setAutoDefault(true);
    m_left->setToolTip(tr("Alt+B"));
    m_right->setToolTip(tr("Alt+C"));
    const struct
    {
        const char *keys;
        QPushButton *button;
    } shortcuts[] = {{"Alt+H", m_home}, {"Alt+B", m_left}, {"Alt+C", m_right}};
    for (const auto &shortcut : shortcuts) {
        // A QShortcut works in the whole window by default, so the keys act wherever the focus is
        // there. The key text goes through tr(), so a translation can change the keys.
        auto *key = new QShortcut(QKeySequence(tr(shortcut.keys)), this);
        // Copied to a local because the lambda is called long after the loop variable and the
        // array are gone.
        QPushButton *button = shortcut.button;
        connect(key, &QShortcut::activated, this, [button] { Press(button); });
    }

    layout->addWidget(bar, 0);

    connect(m_home, &QPushButton::clicked, this, &BaseWizardPage::HomeActivated);
    connect(m_left, &QPushButton::clicked, this, &BaseWizardPage::LeftActivated);
    connect(m_right, &QPushButton::clicked, this, &BaseWizardPage::RightActivated);
}

BaseWizardPage::~BaseWizardPage() = default;

// `slot` refers to m_header or m_content, so the member itself is updated here. Passing the widget
// already installed returns null and changes nothing, so a caller that deletes the result cannot
// delete the widget in use. Passing null empties the area and hands back what was there.
QWidget *BaseWizardPage::Replace(QWidget *&slot, QWidget *widget, QVBoxLayout *area)
{
    if (widget == slot)
        return nullptr;
    QWidget *previous = slot;
    if (previous) {
        area->removeWidget(previous);
        // Stays a hidden child until the caller disposes of it, so nothing leaks
        // if the caller keeps it.
        previous->hide();
    }
    slot = widget;
    if (widget) {
        area->addWidget(widget);
        widget->show();
    }
    return previous;
}

QWidget *BaseWizardPage::AddHeader(QWidget *header)
{
    QWidget *previous = Replace(m_header, header, m_headerArea);
    OrderTabs();
    return previous;
}

// The focus call is queued, so it waits until control returns to the event loop. It is bound to
// this page and is dropped if the page is destroyed first.
QWidget *BaseWizardPage::AddContent(QWidget *content)
{
    QWidget *previous = Replace(m_content, content, m_contentArea);
    OrderTabs();
    // Once the page has set its controls and buttons up.
    QMetaObject::invokeMethod(this, &BaseWizardPage::FocusFirstControl, Qt::QueuedConnection);
    return previous;
}

// With no content or no suitable control it tries the right button; if that is hidden or disabled
// too, the focus stays where it is.
void BaseWizardPage::FocusFirstControl()
{
    if (m_content) {
        // The content's controls in the order Tab visits them.
        for (QWidget *w = m_content->nextInFocusChain(); w && w != m_content; w = w->nextInFocusChain()) {
            // The focus chain is a ring through the whole window, so widgets outside the content
            // are skipped and the walk ends on coming back to the content itself.
            if (!m_content->isAncestorOf(w))
                continue;
            // isVisibleTo looks only at hiding between the control and the content, so it also
            // works before the window is on screen.
            if (IsControl(w) && w->isEnabled() && w->isVisibleTo(m_content)) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }
    if (!m_right->isHidden() && m_right->isEnabled())
        m_right->setFocus(Qt::TabFocusReason);
}

// Finds the last header or content widget in the window's focus chain and links the bar's widgets
// behind it one by one. For a chain of Home, Back, Continue, a log control, C1 and C2, `last` ends
// as C2 and the new order is C1, C2, Home, Back, Continue, log control.
void BaseWizardPage::OrderTabs()
{
    // A widget joins the end of its window's tab chain when it gets its parent, so the
    // contents installed (and the controls they add later) come after the bar built first.
    QWidget *top = window();
    // Stays null when neither area has a child widget in the chain; Home then keeps its place and
    // the others line up behind it.
    QWidget *last = nullptr;
    // Collected in chain order, so the log controls keep their order among themselves.
    QList<QWidget *> logs;
    for (QWidget *w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain()) {
        if ((m_content && m_content->isAncestorOf(w)) || (m_header && m_header->isAncestorOf(w)))
            last = w;
        else if (m_logControls->isAncestorOf(w))
            logs << w;
    }
    QList<QWidget *> order = {m_home, m_left, m_right};
    order += logs;
    for (QWidget *w : order) {
        if (last)
            setTabOrder(last, w);
        last = w;
    }
}

// A focused child passes Tab and Shift+Tab up through its parents by this virtual method, so the
// order is refreshed before the base class moves the focus.
bool BaseWizardPage::focusNextPrevChild(bool next)
{
    // Controls a page added since it was installed take their place before the bar.
    OrderTabs();
    return QFrame::focusNextPrevChild(next);
}

bool BaseWizardPage::IsControl(const QWidget *widget)
{
    // A widget that takes the focus only by mouse click does not count.
    if (!(widget->focusPolicy() & Qt::TabFocus))
        return false;
    // Texts to read and the frames around controls are not controls; the faces one
    // chooses from are.
    if (qobject_cast<const HtmlActionButton *>(widget))
        return true;
    if (auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->isReadOnly();
    // QScrollArea is the plain container. Lists and tables derive from QAbstractScrollArea
    // instead, so they still count as controls.
    return !qobject_cast<const QScrollArea *>(widget);
}

void BaseWizardPage::Press(QPushButton *button)
{
    // click() ignores a disabled button by itself but would still fire on a hidden one, so
    // visibility must be tested here.
    if (button->isVisibleTo(button->window()) && button->isEnabled())
        button->click();
}

void BaseWizardPage::keyPressEvent(QKeyEvent *event)
{
    // Reaches the frame only when the focused control had no use for the key.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        Press(m_right);
        // Accepted even when Press did nothing, so Enter on a page with a disabled right button
        // does not travel on to the parent widget.
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void BaseWizardPage::EnableHome(bool state)
{
    m_home->setEnabled(state);
}
void BaseWizardPage::LeftEnabled(bool state)
{
    m_left->setEnabled(state);
}
void BaseWizardPage::RightEnabled(bool state)
{
    m_right->setEnabled(state);
}
void BaseWizardPage::ShowLeft(bool state)
{
    m_left->setVisible(state);
}
void BaseWizardPage::ShowRight(bool state)
{
    m_right->setVisible(state);
}
void BaseWizardPage::LeftLabel(const QString &label)
{
    m_left->setText(label);
}
// The std::string and char overloads read their bytes as UTF-8.
void BaseWizardPage::LeftLabel(const std::string &label)
{
    LeftLabel(QString::fromStdString(label));
}
void BaseWizardPage::LeftLabel(const char *label)
{
    LeftLabel(QString::fromUtf8(label));
}
void BaseWizardPage::RightLabel(const QString &label)
{
    m_right->setText(label);
}
void BaseWizardPage::RightLabel(const std::string &label)
{
    RightLabel(QString::fromStdString(label));
}
void BaseWizardPage::RightLabel(const char *label)
{
    RightLabel(QString::fromUtf8(label));
}

// Also false while the page or a parent of it is disabled, since Qt disables children along with
// their parent; the left and right queries behave alike.
bool BaseWizardPage::HomeEnabled() const
{
    return m_home->isEnabled();
}
bool BaseWizardPage::IsLeftEnabled() const
{
    return m_left->isEnabled();
}
bool BaseWizardPage::IsRightEnabled() const
{
    return m_right->isEnabled();
}
// isHidden, not isVisible: the answer must not depend on whether the window is on screen.
bool BaseWizardPage::IsLeftShown() const
{
    return !m_left->isHidden();
}
bool BaseWizardPage::IsRightShown() const
{
    return !m_right->isHidden();
}
QString BaseWizardPage::LeftText() const
{
    return m_left->text();
}
QString BaseWizardPage::RightText() const
{
    return m_right->text();
}

// The signal is named by text that the compiler does not check, so renaming HomeActivated means
// changing this string as well.
bool BaseWizardPage::RegisterHomeActivate(QObject *receiver, const std::string &slot)
{
    return SlotConnector::Connect(this, "HomeActivated()", receiver, slot);
}

bool BaseWizardPage::RegisterLeftActivate(QObject *receiver, const std::string &slot)
{
    return SlotConnector::Connect(this, "LeftActivated()", receiver, slot);
}

bool BaseWizardPage::RegisterRightActivate(QObject *receiver, const std::string &slot)
{
    return SlotConnector::Connect(this, "RightActivated()", receiver, slot);
}
