// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/SplashContent.h"

#include "FittedText.h"
#include "frame/HtmlFile.h"
#include "Preferences.h"

#include <QRegularExpression>
#include <QTextEdit>
#include <QVBoxLayout>

// Builds the welcome text in one pass: it sets up a read-only view, reads the page body, splices
// in a notice about refused preferences, and only then hands the result to the view. The notice
// comes from a static function that depends on nothing but the list it is given.
SplashContent::SplashContent(QWidget *parent) : QFrame(parent)
{
    setObjectName("SplashContent");
    auto *layout = new QVBoxLayout(this);
    m_message = new QTextEdit(this);
    m_message->setObjectName("message");
    m_message->setReadOnly(true);
    // The whole welcome is shown, at any font size.
    FittedText::Apply(m_message, FittedText::Mode::atLeast);
    m_message->setStyleSheet("QTextEdit {background: rgb(255,255,255);}"
                             " QTextEdit {border: 0px none rgb(240,240,240);}"
                             " QTextEdit {text-align: center;}");
    layout->addWidget(m_message);
    QString text;
    HtmlFile::Read(HtmlFile::Path("SplashBody.html"), text);
    // Refused preferences are told first, where the user looks before anything else.
    const QString notice = PreferencesNotice(Preferences::Instance().Problems());
    if (!notice.isEmpty()) {
        // If an html tag is directly followed by a plain body tag, the match is at 6, its closing
        // bracket at 11, and the notice goes in at 12. Without a body tag, or with no text at all,
        // the notice is put in front.
        const int body = text.indexOf(QRegularExpression("<body[^>]*>", QRegularExpression::CaseInsensitiveOption));
        if (body < 0)
            text.prepend(notice);
        else
            text.insert(text.indexOf('>', body) + 1, notice);
    }
    if (!text.isEmpty())
        m_message->setHtml(text);
}

QString SplashContent::PreferencesNotice(const QStringList &problems)
{
    if (problems.isEmpty())
        return QString();
    QString items;
    // Each entry is taken by value, so capitalising it leaves the caller's list unchanged. Entries
    // must not be empty, because at(0) needs a first character.
    for (QString problem : problems) {
        problem[0] = problem.at(0).toUpper();
        // The values come from a file the user edits: text, never markup.
        items += "<li>" + problem.toHtmlEscaped() + ".</li>";
    }
    // The percent sign in the width is followed by a quote, not a digit, so arg replaces only %1.
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"8\" bgcolor=\"#FDF2E2\"><tr><td>"
                          "<p><span style=\"color:#B5651D\"><b>Some preferences were not used</b></span></p>"
                          "<ul>%1</ul></td></tr></table><p style=\"font-size:4pt\">&nbsp;</p>")
        .arg(items);
}
