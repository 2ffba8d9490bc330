/*
 * Shows fixed instructions for the local radio and, when the user goes on, tells DevicesFound what
 * the next scan must check.
 */
#include "PointToPointLoopbackLocalSetupContent.h"

#include "DevicesFound.h"
#include "HtmlFile.h"
#include "ScanSummary.h"

#include <QTextEdit>
#include <QVBoxLayout>

PointToPointLoopbackLocalSetupContent::PointToPointLoopbackLocalSetupContent(NavigationContainer &container,
                                                                             DevicesFound *found, SearchManager *,
                                                                             QWidget *parent)
    : QFrame(parent),
      NavigationInterface(container),
      m_found(found)
{
    // During construction metaObject() yields this class, even when a derived object is being
    // built.
    setObjectName(metaObject()->className());
    auto *layout = new QVBoxLayout(this);
    m_text = new QTextEdit(this);
    m_text->setObjectName("content");
    m_text->setReadOnly(true);
    m_text->setFixedSize(800, 400);
    layout->addWidget(m_text);
    layout->addStretch(1);
    setStyleSheet("QTextEdit {background: rgb(255,255,255);}"
                  "QTextEdit {border: 0px none rgb(240,240,240);}"
                  "QTextEdit {text-align: center;}");
    QString text;
    // If the file cannot be read the text stays empty and the panel is still usable.
    if (HtmlFile::Read("./html/LoopbackLocalSetupContent.html", text))
        m_text->setHtml(text);
}

// Going back leaves the checks untouched, and so does a null found pointer; the flags must be set
// before the scan page does its work.
void PointToPointLoopbackLocalSetupContent::OnExit(TransitionEvent &event)
{
    // The local radio of a loopback test must not be a client.
    if (event.direction == TransitionEvent::Forward && m_found)
        m_found->CheckFlags(ScanSummary::ckClientA);
}
