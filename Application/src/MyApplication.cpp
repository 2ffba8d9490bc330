#include "MyApplication.h"

#include "MyStackWalker.h"
#include "SE_Exception.h"

#include <QThread>

#include <exception>
#include <iostream>

MyApplication::MyApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName("Tunewright");
    setOrganizationName("Tarsen");
}

bool MyApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &) {
        MyStackWalker walker(MyStackWalker::DefaultDumpPath());
        walker.ShowCallstack();
        QCoreApplication::exit(-1);
    } catch (const SE_Exception &fault) {
        MyStackWalker walker(MyStackWalker::DefaultDumpPath());
        walker.ShowCallstack(fault.pointers);
        QThread::msleep(2);
        QCoreApplication::exit(-1);
    } catch (...) {
        std::cout << "MyApplication::notify() Exception (...) " << (event ? int(event->type()) : -1) << std::endl;
    }
    return false;
}
