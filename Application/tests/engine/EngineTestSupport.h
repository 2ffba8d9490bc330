#pragma once

// Shared set-up of the engine tests: an application object that records (instead
// of dying on) errors thrown out of slots, a wait on a condition that runs the event
// loop meanwhile, simulated radios by name and model, and readable QString values
// in failure messages.

#include "ErrorType.h"
#include "SimHarness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

class EngineTestApp : public QCoreApplication
{
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QCoreApplication::notify(receiver, event);
        } catch (const general::ErrorType &error) {
            errors.push_back(std::string(typeid(error).name()) + " at " + error.GetFile() + ":" +
                             std::to_string(error.GetLine()));
        }
        return false;
    }

    static inline std::vector<std::string> errors;
};

template <typename Done>
bool WaitUntil(Done done, int timeoutMs = 120000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return done();
}

inline SimHarness::Radio MakeRadio(const QString &name, const QString &model = "TQ6620", int baud = 115200,
                                   const QStringList &extra = {})
{
    SimHarness::Radio radio;
    radio.name = name;
    radio.model = model;
    radio.baud = baud;
    radio.extra = extra;
    return radio;
}
