// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Checks an installation without anyone looking at the screen: once the main window
// is up, tells whether the start page and the style sheet were read from the resource
// folder, prints one line and ends the event loop with 0 (all there) or 1.
// Created by main for the option "--check-start"; main owns it.
class StartCheck : public QObject
{
    Q_OBJECT

public:
    static bool Requested(int argc, char **argv);

    StartCheck(QWidget *window, const QString &resourceDir);

    // Runs the check once the event loop has started.
    void Schedule();
    // What is missing from the start page; empty when nothing is.
    QStringList Missing() const;

private:
    void Run();

    QWidget *m_window = nullptr;
    QString m_resourceDir;
};
