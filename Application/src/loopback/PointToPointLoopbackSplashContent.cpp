// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopback/PointToPointLoopbackSplashContent.h"

#include "loopback/PointToPointLoopbackPage.h"
#include "loopback/PointToPointLoopbackSplashPage.h"
#include "menu/ControlPage.h"
#include "frame/HtmlFile.h"

#include <QTextEdit>
#include <QVBoxLayout>

// Shows a read-only text loaded from an HTML file and steers the way out by the condition the page
// was entered with. This constructor passes the splash text to the protected one, which builds the
// form for the restart content too. OnEnter stores the condition and SetCondition later translates
// it, so OnEnter has to come first.
PointToPointLoopbackSplashContent::PointToPointLoopbackSplashContent(NavigationContainer &container, DevicesFound *,
                                                                     SearchManager *, QWidget *parent)
    : PointToPointLoopbackSplashContent(container, HtmlFile::Path("LoopbackSplash.html"), parent)
{}

PointToPointLoopbackSplashContent::PointToPointLoopbackSplashContent(NavigationContainer &container,
                                                                     const QString &htmlFile, QWidget *parent)
    : QFrame(parent), NavigationInterface(container)
{
    // In a constructor metaObject() answers for the class being built, so the restart content also
    // gets this class's name.
    setObjectName(metaObject()->className());
    auto *layout = new QVBoxLayout(this);

    auto *titleContainer = new QFrame(this);
    titleContainer->setObjectName("titleContainer");
    auto *titleLayout = new QVBoxLayout(titleContainer);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_title = new QTextEdit(titleContainer);
    m_title->setObjectName("title");
    m_title->setReadOnly(true);
    titleLayout->addWidget(m_title);
    layout->addWidget(titleContainer, 1);

    auto *messageContainer = new QFrame(this);
    messageContainer->setObjectName("messageContainer");
    auto *messageLayout = new QVBoxLayout(messageContainer);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    m_message = new QTextEdit(messageContainer);
    m_message->setObjectName("message");
    m_message->setReadOnly(true);
    m_message->hide();
    messageLayout->addWidget(m_message);
    layout->addWidget(messageContainer);

    // The selectors match the object names set above, so the two must change together. Border
    // style none draws nothing, whatever the width and colour.
    setStyleSheet("QFrame#titleContainer { border: 1px none red; }"
                  "QTextEdit#title { border: 1px none red; }"
                  "QTextEdit#message { border: 1px none red; }");
    QString text;
    // If the file cannot be read, the title stays empty and the page still opens.
    if (HtmlFile::Read(htmlFile, text))
        m_title->setHtml(text);
}

void PointToPointLoopbackSplashContent::OnEnter(TransitionEvent &event)
{
    m_entryCondition = event.condition;
}

// Entry condition 1, cdTroubleshoot, becomes cdRemoteSetup. A value matching neither test leaves
// event.condition untouched. The direction is not checked, so a step back gets a condition as
// well.
void PointToPointLoopbackSplashContent::SetCondition(TransitionEvent &event)
{
    if (m_entryCondition == PointToPointLoopbackPage::cdTroubleshoot)
        event.condition = PointToPointLoopbackSplashPage::cdRemoteSetup;
    else if (m_entryCondition == ControlPage::cdTesting)
        event.condition = PointToPointLoopbackSplashPage::cdLocalSetup;
}
