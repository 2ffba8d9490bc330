#include "PointToPointLoopbackRemoteSetupContent.h"

#include "HtmlFile.h"

#include <QTextEdit>
#include <QVBoxLayout>

PointToPointLoopbackRemoteSetupContent::PointToPointLoopbackRemoteSetupContent(NavigationContainer &container,
                                                                               QWidget *parent)
    : QFrame(parent),
      NavigationInterface(container)
{
    setObjectName(metaObject()->className());
    auto *layout = new QVBoxLayout(this);
    m_text = new QTextEdit(this);
    m_text->setObjectName("content");
    m_text->setReadOnly(true);
    m_text->setFixedSize(800, 350);
    layout->addWidget(m_text);
    layout->addStretch(1);
    setStyleSheet("QTextEdit {background: rgb(255,255,255);}"
                  "QTextEdit {border: 0px none rgb(240,240,240);}"
                  "QTextEdit {text-align: center;}");
    QString text;
    if (HtmlFile::Read("./html/LoopbackRemoteSetupContent.html", text))
        m_text->setHtml(text);
}
