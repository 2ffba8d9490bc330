// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/MyApplication.h"

#include "PanekitLog.h"
#include "platform/MyStackWalker.h"
#include "platform/SE_Exception.h"

#include <exception>

// Sets the application's names and guards event delivery against escaping exceptions. Qt keeps the
// reference to argc, so argc and argv must outlive this object.
MyApplication::MyApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName("Tunewright");
    setOrganizationName("Tarsen");
}

bool MyApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &) {
        MyStackWalker walker;
        walker.ShowCallstack();
        walker.Save();
        // Only asks the event loop to end; this call still returns false to its caller first.
        QCoreApplication::exit(-1);
    } catch (const SE_Exception &fault) {
        MyStackWalker walker;
        walker.ShowCallstack(fault.pointers);
        walker.Save();
        QCoreApplication::exit(-1);
    } catch (...) {
        // A null event is logged as type -1.
        TW_LOG(lcGui, logError,
               "MyApplication::notify: an exception of no known type, event type "
                   << (event ? int(event->type()) : -1));
    }
    return false;
}
