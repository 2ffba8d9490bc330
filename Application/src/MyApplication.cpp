// SPDX-License-Identifier: GPL-3.0-or-later
#include "MyApplication.h"

#include "MyStackWalker.h"
#include "SE_Exception.h"

#include <exception>
#include <iostream>

MyApplication::MyApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName("Tunewright");
    setOrganizationName("Tarsen");
}

// Qt delivers events through this override, so an exception leaving a handler is caught here
// before it can unwind into the event loop.
bool MyApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &) {
        MyStackWalker walker;
        walker.ShowCallstack();
        walker.Save();
        // exit() only asks the event loop to stop, so control still reaches the return below.
        QCoreApplication::exit(-1);
    } catch (const SE_Exception &fault) {
        MyStackWalker walker;
        walker.ShowCallstack(fault.pointers);
        walker.Save();
        QCoreApplication::exit(-1);
    } catch (...) {
        // Other exception types are printed and the program goes on.
        std::cout << "MyApplication::notify() Exception (...) " << (event ? int(event->type()) : -1) << std::endl;
    }
    return false;
}
