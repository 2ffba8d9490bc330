// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QWaitCondition>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#define PORTLOCK_ACQUIRED(m) __tsan_acquire(m)
#define PORTLOCK_RELEASING(m) __tsan_release(m)
#else
#define PORTLOCK_ACQUIRED(m) ((void)(m))
#define PORTLOCK_RELEASING(m) ((void)(m))
#endif

// Scoped lock on one of the port manager's QMutexes. Qt's own mutex is invisible
// to ThreadSanitizer when Qt is not built with it, so the lock announces each
// acquire and release; otherwise it is a plain QMutexLocker.
class PortLock
{
public:
    explicit PortLock(QMutex *mutex) : m_mutex(mutex)
    {
        m_mutex->lock();
        PORTLOCK_ACQUIRED(m_mutex);
    }
    ~PortLock()
    {
        PORTLOCK_RELEASING(m_mutex);
        m_mutex->unlock();
    }
    PortLock(const PortLock &) = delete;
    PortLock &operator=(const PortLock &) = delete;

    // Waits on `condition`, giving the mutex up meanwhile.
    template <typename Deadline>
    void Wait(QWaitCondition &condition, Deadline deadline)
    {
        PORTLOCK_RELEASING(m_mutex);
        condition.wait(m_mutex, deadline);
        PORTLOCK_ACQUIRED(m_mutex);
    }

private:
    QMutex *m_mutex;
};
