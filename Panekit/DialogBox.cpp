// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogBox.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

// Puts the tabs, a read-only text panel and the button row in one column, and wires the buttons to
// QDialog's own reject and accept. AddTab and AddConfigText fill the upper two parts; the panel
// stays hidden until it is given some text.
DialogBox::DialogBox(QWidget *parent) : QDialog(parent)
{
    setObjectName("DialogBox");
    setWindowTitle(tr("Advanced Settings"));
    setModal(false);
    resize(640, 480);

    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("dialogTabs");
    layout->addWidget(m_tabs, 1);

    m_configText = new QTextEdit(this);
    m_configText->setObjectName("configText");
    m_configText->setReadOnly(true);
    m_configText->hide();
    layout->addWidget(m_configText, 1);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_left = new QPushButton(tr("Cancel"), this);
    m_left->setObjectName("dialogLeftBtn");
    m_right = new QPushButton(tr("OK"), this);
    m_right->setObjectName("dialogRightBtn");
    m_right->setDefault(true);
    buttons->addWidget(m_left);
    buttons->addWidget(m_right);
    layout->addLayout(buttons);

    connect(m_left, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_right, &QPushButton::clicked, this, &QDialog::accept);
}

// A null page adds nothing and returns -1, which is not a valid tab index.
int DialogBox::AddTab(QWidget *page, const QString &title)
{
    if (!page)
        return -1;
    return m_tabs->addTab(page, title);
}

void DialogBox::AddConfigText(const QString &text)
{
    // This is Qt's quick guess based on finding a tag, so plain text that opens with something
    // like a bold tag is shown as HTML.
    if (Qt::mightBeRichText(text))
        m_configText->setHtml(text);
    else {
        // Plain text here is a hex dump: its columns only line up in a fixed font.
        m_configText->document()->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        m_configText->setPlainText(text);
    }
    // An empty text therefore clears the panel and hides it again.
    m_configText->setVisible(!text.isEmpty());
}

void DialogBox::ShowLeft(bool state)
{
    m_left->setVisible(state);
}
void DialogBox::ShowRight(bool state)
{
    m_right->setVisible(state);
}

// Gives the text without markup, so HTML passed to AddConfigText does not come back as HTML.
QString DialogBox::ConfigText() const
{
    return m_configText->toPlainText();
}
