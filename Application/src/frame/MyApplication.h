// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// The program's application object. Any error that escapes an event handler
// ends here: a std::exception or a processor fault writes the call-stack dump
// and ends the event loop with -1; anything else is reported and the run goes on.
class MyApplication : public QApplication
{
    Q_OBJECT

public:
    MyApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
