// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolRunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

// Gives a run of the tool its own temporary folder, holding a settings file and an empty data
// folder, and points the child process at both through environment variables. The constructor must
// write these before any run, because the environment only names their paths. Run waits for the
// tool to end and returns both streams, while StartUntilQuestion leaves it running for the caller.
ToolRunner::ToolRunner(int commTimeoutMs)
{
    QFile settings(Path("settings.ini"));
    if (settings.open(QIODevice::WriteOnly | QIODevice::Text))
        settings.write(QStringLiteral("[General]\nCommTimeout=%1\n").arg(commTimeoutMs).toLatin1());
    QDir().mkpath(Path("data"));
}

QString ToolRunner::Path(const QString &name) const
{
    return m_dir.filePath(name);
}

QString ToolRunner::Program()
{
    return QStringLiteral(PORTWISE_BIN);
}

QProcessEnvironment ToolRunner::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inserted after the system environment is copied, so these values replace any the user has
    // exported.
    env.insert("TUNEWRIGHT_SETTINGS_FILE", Path("settings.ini"));
    env.insert("TUNEWRIGHT_DATA_DIR", Path("data"));
    env.remove("TUNEWRIGHT_EXTRA_PORTS");
    // The user's ledger may be a team's shared one.
    env.remove("TUNEWRIGHT_LEDGER");
    return env;
}

ToolRunner::Result ToolRunner::Run(const QStringList &arguments, int boundMs) const
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(Program(), arguments);
    Result result;
    if (!process.waitForStarted(10000))
        return result;
    // Nothing to say on standard input: a question gets end of file.
    process.closeWriteChannel();
    result.finished = process.waitForFinished(boundMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    // A crash also gives -1, but with finished true, which tells it from a run that was killed or
    // never started.
    result.exitCode = result.finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QByteArray ToolRunner::StartUntilQuestion(QProcess &process, const QStringList &arguments) const
{
    process.setProcessEnvironment(Environment());
    process.start(Program(), arguments);
    if (!process.waitForStarted(10000))
        return QByteArray();
    return ReadErrorUntil(process, "[y/N]");
}

QByteArray ToolRunner::ReadErrorUntil(QProcess &process, const QByteArray &text, int boundMs)
{
    QByteArray err;
    QElapsedTimer clock;
    clock.start();
    // Bytes read here are taken out of the process, so a later read of standard error starts after
    // them.
    while (!err.contains(text) && clock.elapsed() < boundMs && process.state() == QProcess::Running) {
        process.waitForReadyRead(50);
        err += process.readAllStandardError();
    }
    return err;
}

QString Describe(const ToolRunner::Result &r)
{
    // The last two texts go in with one call, so a "%3" inside the tool's output stays as it is.
    return QStringLiteral("exit %1\n--- stdout\n%2\n--- stderr\n%3")
        .arg(r.exitCode)
        .arg(QString::fromUtf8(r.out), QString::fromUtf8(r.err.right(3000)));
}

QByteArray DumpText(const QByteArray &image, bool trailingBlank)
{
    QByteArray text;
    // The image size must be a multiple of 16, as the inner loop reads sixteen bytes a row; byte
    // 0x0d becomes "0d ".
    for (int row = 0; row < image.size(); row += 16) {
        QByteArray pairs;
        for (int i = row; i < row + 16; ++i)
            pairs += QByteArray::number(static_cast<unsigned char>(image[i]), 16).rightJustified(2, '0') + ' ';
        if (!trailingBlank)
            pairs.chop(1);
        text += pairs + '\n';
    }
    return text;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A partial write counts as failure.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
