// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimHarness.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

// Runs mirelsim as a child process and exchanges single lines with it: commands go to its stdin,
// answers come from its stdout. Start() builds the command line and reads until the line "ready";
// after that Control() sends one command and takes the next line as its answer, and Image() and
// Writes() interpret such answers. The temporary folder lasts as long as the harness, so the paths
// stay the same over a restart.
SimHarness::SimHarness() : temp_(std::make_unique<QTemporaryDir>(QDir::tempPath() + "/mirelsim-XXXXXX")) {}

SimHarness::~SimHarness()
{
    Stop();
}

// The environment variable wins over the path fixed at build time; an empty value counts as not
// set.
QString SimHarness::ProgramPath()
{
    const QByteArray env = qgetenv("MIRELSIM_PROGRAM");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(MIRELSIM_PATH);
}

bool SimHarness::Start(const QList<Radio> &radios, const QStringList &globalArgs, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    Stop();
    if (!temp_->isValid())
        return fail("cannot create a temporary folder for mirelsim");
    QDir().mkpath(ImageDir());

    QStringList args = globalArgs;
    args << "--dir" << Dir() << "--image-dir" << ImageDir() << "--exit-on-eof";
    // A radio with default settings becomes "radio1:TQ6620,baud=115200,parity=off,role=client".
    for (const Radio &r : radios) {
        QStringList items;
        items << r.model << QString("baud=%1").arg(r.baud) << QString("parity=%1").arg(r.parity ? "on" : "off")
              << "role=" + r.role;
        if (!r.mac.isEmpty())
            items << "mac=" + r.mac;
        items << r.extra;
        args << "--radio" << r.name + ":" + items.join(',');
    }

    process_ = std::make_unique<QProcess>();
    // Keeps error text out of the answer lines and lets it be quoted when the start fails.
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->start(ProgramPath(), args);
    if (!process_->waitForStarted(10000)) {
        // The message must be copied before reset() destroys the process object.
        const QString why = process_->errorString();
        process_.reset();
        return fail("mirelsim (" + ProgramPath() + ") did not start: " + why);
    }
    radioLines_.clear();
    for (;;) {
        // The limit applies to each line, not to the whole start.
        const QString line = ReadLine(15000);
        if (line.isNull()) {
            process_->waitForFinished(2000);
            const QString err = QString::fromLocal8Bit(process_->readAllStandardError()).trimmed();
            process_.reset();
            return fail("mirelsim did not get ready" + (err.isEmpty() ? QString() : ": " + err));
        }
        if (line == "ready")
            return true;
        if (line.startsWith("radio "))
            radioLines_ << line;
    }
}

// Returns a null string when the time runs out or the process has ended. Lines already buffered
// are still delivered after the process has gone.
QString SimHarness::ReadLine(int timeoutMs)
{
    if (!process_)
        return QString();
    QDeadlineTimer deadline(timeoutMs);
    while (!process_->canReadLine()) {
        if (process_->state() != QProcess::Running || deadline.hasExpired())
            return QString();
        // Waits in slices of 1 to 200 ms so that the process state and the deadline are checked in
        // between.
        process_->waitForReadyRead(static_cast<int>(qMax<qint64>(1, qMin<qint64>(deadline.remainingTime(), 200))));
    }
    return QString::fromLocal8Bit(process_->readLine()).trimmed();
}

QString SimHarness::PortPath(const QString &name) const
{
    return Dir() + "/" + name;
}

QString SimHarness::Dir() const
{
    return temp_->path();
}

QString SimHarness::ImageDir() const
{
    return temp_->path() + "/images";
}

// Problems on this side come back as text starting with "error", so callers need to test only for
// "ok".
QString SimHarness::Control(const QString &command)
{
    if (!process_ || process_->state() != QProcess::Running)
        return "error mirelsim is not running";
    process_->write(command.toLocal8Bit() + "\n");
    process_->waitForBytesWritten(5000);
    const QString line = ReadLine(10000);
    return line.isNull() ? QString("error no answer from mirelsim") : line;
}

QByteArray SimHarness::Image(const QString &name)
{
    const QString reply = Control("dump " + name);
    if (!reply.startsWith("ok "))
        return QByteArray();
    return QByteArray::fromHex(reply.mid(3).toLatin1());
}

// "ok 40:01 42:02" gives two entries and a bare "ok" none. A failure gives one entry in
// parentheses, which cannot be mistaken for a write.
QStringList SimHarness::Writes(const QString &name)
{
    const QString reply = Control("writes " + name);
    if (!reply.startsWith("ok"))
        return {QStringLiteral("(%1)").arg(reply)};
    return reply.mid(2).split(' ', Qt::SkipEmptyParts);
}

// Asks politely first, then uses terminate() and at last kill(), with a time limit on each wait.
// Does nothing when no process exists.
void SimHarness::Stop()
{
    if (!process_)
        return;
    if (process_->state() == QProcess::Running) {
        process_->write("quit\n");
        process_->waitForBytesWritten(2000);
        if (!process_->waitForFinished(5000)) {
            process_->terminate();
            if (!process_->waitForFinished(3000))
                process_->kill();
            process_->waitForFinished(2000);
        }
    }
    process_.reset();
}
