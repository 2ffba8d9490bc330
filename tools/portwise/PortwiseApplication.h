// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <mutex>

// portwise's application object. An error thrown while an event is handled (a state
// machine that meets an event it has no row for, for example) would end the process
// without a word; here it is caught, remembered and reported, and the tool ends the
// operation with exit status 1 instead. Created by main for the whole run.
class PortwiseApplication : public QCoreApplication
{
    Q_OBJECT

public:
    PortwiseApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The first error caught while handling events, empty when none was.
    static QString CaughtError();
    static bool HasError() { return s_failed.load(); }

private:
    static void Remember(const QString &error);

    static std::atomic<bool> s_failed;
    static std::mutex s_mutex;
    static QString s_error;
};
