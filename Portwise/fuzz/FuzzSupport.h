// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LoggerTS.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

// Keeps fuzz runs away from the user's data: logs and settings go to a private
// scratch folder, and each input is written to one scratch file there.
class FuzzScratch
{
public:
    static FuzzScratch &Get()
    {
        static FuzzScratch scratch;
        return scratch;
    }

    QString Write(const uint8_t *data, size_t size)
    {
        QFile file(m_file);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
        return m_file;
    }

    QString Dir() const { return m_dir; }

private:
    FuzzScratch()
    {
        const QByteArray base = qgetenv("TMPDIR").isEmpty() ? QByteArray("/tmp") : qgetenv("TMPDIR");
        m_dir = QString::fromLocal8Bit(base) + "/tunewright-fuzz-" + QString::number(static_cast<qint64>(::getpid()));
        QDir().mkpath(m_dir);
        qputenv("TUNEWRIGHT_DATA_DIR", m_dir.toLocal8Bit());
        qputenv("TUNEWRIGHT_SETTINGS_FILE", (m_dir + "/settings.ini").toLocal8Bit());
        LoggerTS::Instance().LogPath((m_dir + "/Logs").toStdString());
        m_file = m_dir + "/input";
    }

    QString m_dir;
    QString m_file;
};

// A broken invariant is a finding: stop so libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                       \
    do {                                                                                       \
        if (!(cond)) {                                                                         \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)
