// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogRoute.h"

#include "LoggerTS.h"

#include <QByteArray>
#include <QDateTime>
#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <vector>

std::string GetStringLogCategory(int category)
{
    switch (category) {
    case 0:
        return "Errors";
    case 1:
        return "Error";
    case 2:
        return "Warning";
    case 4:
        return "Information";
    case 8:
        return "General";
    case 32:
        return "Trace";
    }
    return "Category " + std::to_string(category);
}

namespace {

// The kind Write gives the message it is sending on this thread; the handler runs inside
// that call, on the same thread.
thread_local int t_kind = 0;
// A message raised while the sinks are served goes past them.
thread_local bool t_inHandler = false;

struct State
{
    std::mutex mutex;
    bool file = true;
    bool error = false;
    QObject *window = nullptr;
    QByteArray slot;
    bool trace = false;
    bool events = true;
    std::vector<QtMessageHandler> outer; // handlers ours replaced, the newest last
};

State &Route()
{
    static State state;
    return state;
}

std::atomic<QtMessageHandler> g_previous{nullptr};

bool Ours(const char *category)
{
    return category && std::strncmp(category, "tunewright.", 11) == 0;
}

// One entry, one line: text from a radio or a file cannot start a line of its own, so
// control characters are shown as \xNN (a trailing line end is dropped).
std::string OneLine(const std::string &text)
{
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r'))
        --end;
    std::string line;
    line.reserve(end);
    static const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            line += "\\x";
            line += digits[c >> 4];
            line += digits[c & 0x0F];
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}

int KindOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return logTrace;
    case QtInfoMsg:
        return logDevice;
    case QtWarningMsg:
        return logWarning;
    default:
        return logError;
    }
}

void PassOn(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (QtMessageHandler previous = g_previous.load())
        previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void Handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const int kind = t_kind ? t_kind : KindOf(type);
    t_kind = 0;
    if (!Ours(context.category) || t_inHandler) {
        PassOn(type, context, message);
        return;
    }
    t_inHandler = true;
    // "tunewright.port [Trace] text": where from, what kind, what.
    const std::string body =
        std::string(context.category) + " [" + GetStringLogCategory(kind) + "] " + OneLine(message.toStdString());
    const std::string line =
        QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz").toStdString() + " " + body;
    State &route = Route();
    {
        std::lock_guard<std::mutex> lock(route.mutex);
        if (route.file)
            LoggerTS::Instance().WriteLine(line);
        if (route.error)
            std::cerr << body << std::endl;
        if (route.window)
            QMetaObject::invokeMethod(route.window, route.slot.constData(), Qt::QueuedConnection,
                                      Q_ARG(QString, QString::fromStdString(line)));
    }
    t_inHandler = false;
}

// Qt's registry takes its own lock to apply rules: done outside the route's.
void ApplyRules(bool trace, bool events)
{
    QLoggingCategory::setFilterRules(QString("tunewright.*.debug=%1\ntunewright.*.info=%2")
                                         .arg(trace ? "true" : "false", events ? "true" : "false"));
}

// Sets the trace or events switch and the category rules that follow from both.
void SetSwitch(bool State::*which, bool on)
{
    State &route = Route();
    bool trace = false;
    bool events = false;
    {
        std::lock_guard<std::mutex> lock(route.mutex);
        route.*which = on;
        trace = route.trace;
        events = route.events;
    }
    ApplyRules(trace, events);
}

// Every program that links the library logs to its file from the start.
[[maybe_unused]] const bool installed = (LogRoute::Install(), true);

} // namespace

void LogRoute::Install()
{
    State &route = Route();
    std::lock_guard<std::mutex> lock(route.mutex);
    const QtMessageHandler old = qInstallMessageHandler(Handler);
    if (old == Handler)
        return;
    route.outer.push_back(g_previous.load());
    g_previous = old;
}

void LogRoute::Uninstall()
{
    State &route = Route();
    std::lock_guard<std::mutex> lock(route.mutex);
    if (route.outer.empty())
        return;
    qInstallMessageHandler(g_previous.load());
    g_previous = route.outer.back();
    route.outer.pop_back();
}

void LogRoute::Trace(bool on)
{
    SetSwitch(&State::trace, on);
}

bool LogRoute::Trace()
{
    State &route = Route();
    std::lock_guard<std::mutex> lock(route.mutex);
    return route.trace;
}

void LogRoute::Events(bool on)
{
    SetSwitch(&State::events, on);
}

bool LogRoute::Events()
{
    State &route = Route();
    std::lock_guard<std::mutex> lock(route.mutex);
    return route.events;
}

void LogRoute::FileSink(bool on)
{
    State &route = Route();
    std::lock_guard<std::mutex> lock(route.mutex);
    route.file = on;
}

void LogRoute::ErrorSink(bool on)
{
    State &route = Route();
    std::lock_guard<std::mutex> lock(route.mutex);
    route.error = on;
}

bool LogRoute::ErrorSink()
{
    State &route = Route();
    std::lock_guard<std::mutex> lock(route.mutex);
    return route.error;
}

void LogRoute::WindowSink(QObject *window, const char *slot)
{
    State &route = Route();
    std::lock_guard<std::mutex> lock(route.mutex);
    route.window = window;
    route.slot = window ? QByteArray(slot) : QByteArray();
}

void LogRoute::RemoveWindowSink(QObject *window)
{
    State &route = Route();
    std::lock_guard<std::mutex> lock(route.mutex);
    if (route.window == window) {
        route.window = nullptr;
        route.slot.clear();
    }
}

void LogRoute::Write(const QLoggingCategory &category, int kind, const std::string &text)
{
    const QString message = QString::fromStdString(text);
    QMessageLogger logger(nullptr, 0, nullptr, category.categoryName());
    t_kind = kind;
    // Errors are sent without asking the category: they are always written.
    if (kind == logTrace)
        logger.debug(category).noquote() << message;
    else if (kind == logError)
        logger.info().noquote() << message;
    else
        logger.info(category).noquote() << message;
    t_kind = 0;
}
