// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/StartCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <iostream>

namespace {

// Tests an installation by looking at what the start page's widgets show, not at the files
// themselves. Run, queued by Schedule, asks Missing for the empty parts, prints one line and ends
// the event loop with the matching exit code. BoxText finds the boxes by object name, so a renamed
// widget is reported as missing text.
const char *const option = "--check-start";

// The text of a start-page text box, or nothing when the box is not there.
QString BoxText(QWidget *window, const char *frame, const char *box)
{
    auto *parent = window->findChild<QWidget *>(frame);
    auto *edit = parent ? parent->findChild<QTextEdit *>(box) : nullptr;
    return edit ? edit->toPlainText().trimmed() : QString();
}

} // namespace

bool StartCheck::Requested(int argc, char **argv)
{
    // Starts at 1 because argv[0] is the program name; the whole argument must match.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return true;
    return false;
}

StartCheck::StartCheck(QWidget *window, const QString &resourceDir) : m_window(window), m_resourceDir(resourceDir) {}

void StartCheck::Schedule()
{
    // QCoreApplication::exit has no effect before the event loop runs, so Run must be started from
    // inside it, which a zero timer does.
    QTimer::singleShot(0, this, &StartCheck::Run);
}

QStringList StartCheck::Missing() const
{
    QStringList missing;
    if (BoxText(m_window, "SplashHeader", "welcome").isEmpty())
        missing << "the start page's header (html/SplashHeader.html)";
    if (BoxText(m_window, "SplashContent", "message").isEmpty())
        missing << "the start page's text (html/SplashBody.html)";
    if (m_window->styleSheet().trimmed().isEmpty())
        missing << "the button style sheets (html/QPushButton.txt, html/HtmlActionButtonNormal.txt)";
    return missing;
}

void StartCheck::Run()
{
    const QStringList missing = Missing();
    const std::string dir = QDir::toNativeSeparators(m_resourceDir).toStdString();
    if (missing.isEmpty()) {
        std::cout << "Tunewright: start page loaded from " << dir << std::endl;
        QCoreApplication::exit(0);
        return;
    }
    std::cerr << "Tunewright: resources in " << dir << " are incomplete; empty: " << missing.join("; ").toStdString()
              << std::endl;
    QCoreApplication::exit(1);
}
