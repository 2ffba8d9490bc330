// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/BrowserLauncher.h"

#include "PanekitLog.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

// Opens a file by starting the first opener program found and turns the way that process ends into
// one signal. Open looks up the program through FindOpener, connects the handlers and starts it
// without waiting; exit code 0 leads to Opened, and a missing opener, a failed start or another
// ending leads to Failed. The process may outlive the launcher, so the handlers reach it through a
// guarded pointer.
BrowserLauncher::BrowserLauncher(QObject *parent) : QObject(parent) {}

QStringList BrowserLauncher::Openers()
{
    return {QStringLiteral("xdg-open"), QStringLiteral("x-www-browser"), QStringLiteral("sensible-browser")};
}

QString BrowserLauncher::FindOpener()
{
    for (const QString &name : Openers()) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty())
            return program;
    }
    return QString();
}

void BrowserLauncher::Open(const QString &path)
{
    // Turns null when the launcher is deleted. A late failure is then still logged, but no signal
    // is sent.
    QPointer<BrowserLauncher> self(this);
    auto fail = [self, path](const QString &reason) {
        TW_LOG(lcGui, logError, "Browser not opened for " << path.toStdString() << ": " << reason.toStdString());
        if (self)
            emit self->Failed(path, reason);
    };
    const QString opener = FindOpener();
    if (opener.isEmpty()) {
        // Put off to the event loop so that Failed does not arrive while the caller is still
        // inside Open.
        QTimer::singleShot(0, this, [fail]() {
            fail(QStringLiteral("no program to open web pages was found on this computer (%1)")
                     .arg(Openers().join(QStringLiteral(", "))));
        });
        return;
    }
    // Without a parent: a browser that keeps its opener running must not be killed
    // with the page. The process object goes once the opener ends.
    auto *process = new QProcess();
    process->setProgram(opener);
    process->setArguments({QFileInfo(path).absoluteFilePath()});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // QProcess does not emit finished when the program fails to start, so that case is handled
    // here. A crash emits both signals and is left to the other handler, which keeps it to one
    // report.
    connect(process, &QProcess::errorOccurred, process, [process, opener, fail](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        fail(QStringLiteral("%1 could not be started").arg(QFileInfo(opener).fileName()));
        process->deleteLater();
    });
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
            [process, opener, path, self, fail](int code, QProcess::ExitStatus status) {
                // deleteLater and not delete, because the process is still emitting this signal. A
                // crash has no usable exit code and is reported as -1.
                process->deleteLater();
                if (status == QProcess::NormalExit && code == 0) {
                    if (self)
                        emit self->Opened(path);
                    return;
                }
                // xdg-open ends with 3 when it finds no browser, 4 when the browser fails.
                fail(QStringLiteral("%1 found no browser that could open it (exit code %2)")
                         .arg(QFileInfo(opener).fileName())
                         .arg(status == QProcess::NormalExit ? code : -1));
            });
    process->start();
}
