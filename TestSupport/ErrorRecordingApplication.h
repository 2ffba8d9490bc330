// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ErrorType.h"

#include <QObject>

#include <string>
#include <typeinfo>
#include <vector>

// The application object of a test program (QCoreApplication or QApplication): an error
// thrown out of a slot is recorded in `errors` for the test to check, instead of ending
// the program. Lives on the main thread, for the whole run.
template <class Base>
class ErrorRecordingApplication : public Base
{
public:
    using Base::Base;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return Base::notify(receiver, event);
        } catch (const general::ErrorType &error) {
            errors.push_back(std::string(typeid(error).name()) + " code " + std::to_string(error.GetCode()) + " at " +
                             error.GetFile() + ":" + std::to_string(error.GetLine()));
        }
        return false;
    }

    static inline std::vector<std::string> errors;
};
