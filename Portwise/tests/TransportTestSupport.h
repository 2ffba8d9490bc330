// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared set-up of the serial transport tests: temporary settings and data
// folders (never the user's own), an application object for the event loop,
// and a raw pseudo-terminal pair for tests that play the far end themselves.

#include "LoggerTS.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <memory>

#if defined(__SANITIZE_THREAD__)
// Qt is not built with ThreadSanitizer: its mutexes, event queue and thread join
// are invisible to it, so hand-overs that Qt synchronises look like races. Our own
// locks announce themselves (PortLock); these entries cover Qt's internals only.
extern "C" __attribute__((visibility("default"))) const char *__tsan_default_suppressions()
{
    return "called_from_lib:libQt5Core.so.5\n"
           "race:QWaitCondition::~QWaitCondition\n"
           "race:QObjectPrivate::ConnectionData::deleteOrphaned\n"
           "race:QMetaCallEvent::~QMetaCallEvent\n";
}

extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

// QThread::wait synchronises through Qt's own (uninstrumented) primitives; these
// two make the end of a worker thread visible to ThreadSanitizer.
inline void MarkThreadEnd(QThread &thread)
{
#if defined(__SANITIZE_THREAD__)
    QObject::connect(&thread, &QThread::finished, [&thread] { __tsan_release(&thread); });
#else
    Q_UNUSED(thread);
#endif
}

inline void AfterThreadJoined(QThread &thread)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(&thread);
#else
    Q_UNUSED(thread);
#endif
}

inline QTemporaryDir &TransportTestDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Call first in main, before anything touches Preferences or the loggers.
inline void UseTemporarySettings()
{
    const QString base = TransportTestDir().path();
    qputenv("TUNEWRIGHT_SETTINGS_FILE", (base + "/settings.ini").toLocal8Bit());
    qputenv("TUNEWRIGHT_DATA_DIR", (base + "/data").toLocal8Bit());
    qunsetenv("TUNEWRIGHT_EXTRA_PORTS");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Log lines go to stderr as well, so a failure's log shows them; TRANSPORT_TEST_ECHO=1
// adds the trace lines.
inline void EchoLogWhenAsked()
{
    LogRoute::ErrorSink(true);
    if (qEnvironmentVariableIsSet("TRANSPORT_TEST_ECHO"))
        LogRoute::Trace(true);
}

// Records a signal's arguments on the test's own thread. A signal from a port
// thread arrives queued, so the record changes only while the test waits.
class QueuedSpy : public QObject, public QList<QList<QVariant>>
{
public:
    template <typename Sender, typename... Args>
    QueuedSpy(Sender *sender, void (Sender::*signal)(Args...))
    {
        connect(
            sender, signal, this, [this](Args... args) { append(QList<QVariant>{QVariant::fromValue(args)...}); },
            Qt::QueuedConnection);
    }
};

// A pseudo-terminal whose master side the test holds; the slave path is the
// "serial port" handed to the code under test.
class PtyPair
{
public:
    PtyPair()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        char name[128] = {};
        if (ptsname_r(m_master, name, sizeof name) == 0)
            m_slave = QString::fromLocal8Bit(name);
    }
    ~PtyPair() { CloseMaster(); }
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool Ok() const { return m_master >= 0 && !m_slave.isEmpty(); }
    QString SlavePath() const { return m_slave; }
    int Master() const { return m_master; }

    void CloseMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

    bool Write(const QByteArray &bytes)
    {
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0)
                return false;
            done += n;
        }
        return true;
    }

    // Reads until `count` bytes arrived or the deadline passed.
    QByteArray Read(int count, int timeoutMs = 5000)
    {
        QByteArray got;
        QDeadlineTimer deadline(timeoutMs);
        while (got.size() < count && !deadline.hasExpired()) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime()))) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0)
                got.append(buf, int(n));
        }
        return got;
    }

    // The line settings as the far end sees them.
    termios Line() const
    {
        termios t{};
        ::tcgetattr(m_master, &t);
        return t;
    }

private:
    int m_master = -1;
    QString m_slave;
};

#define TRANSPORT_TEST_MAIN()                   \
    int main(int argc, char **argv)             \
    {                                           \
        UseTemporarySettings();                 \
        QApplication app(argc, argv);           \
        EchoLogWhenAsked();                     \
        ::testing::InitGoogleTest(&argc, argv); \
        return RUN_ALL_TESTS();                 \
    }
