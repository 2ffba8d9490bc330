/*
 * Fills the welcome page once, at construction, from an HTML file; the layout and the text are
 * children of the frame and are deleted with it.
 */
#include "SplashContent.h"

#include "HtmlFile.h"

#include <QTextEdit>
#include <QVBoxLayout>

SplashContent::SplashContent(QWidget *parent)
    : QFrame(parent)
{
    setObjectName("SplashContent");
    auto *layout = new QVBoxLayout(this);
    m_message = new QTextEdit(this);
    m_message->setObjectName("message");
    m_message->setReadOnly(true);
    m_message->resize(800, 350);
    m_message->setStyleSheet("QTextEdit {background: rgb(255,255,255);}"
                             " QTextEdit {border: 0px none rgb(240,240,240);}"
                             " QTextEdit {text-align: center;}");
    layout->addWidget(m_message);
    QString text;
    // A file that cannot be read leaves the text empty.
    if (HtmlFile::Read("./html/SplashBody.html", text))
        m_message->setHtml(text);
}
