// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs the portwise binary for a test with its own settings (a short communication
// timeout) and data folder, and collects its exit status and output. Owned by a test
// fixture.
class ToolRunner
{
public:
    struct Result
    {
        bool finished = false; // false: it had to be killed
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
        QJsonDocument Json() const { return QJsonDocument::fromJson(out); }
    };

    explicit ToolRunner(int commTimeoutMs = 200);

    Result Run(const QStringList &arguments, int boundMs = 180000) const;
    // Starts the tool in `process` and reads its standard error until it asks "[y/N]", ends,
    // or a minute passes; returns what it wrote there. The answer is the caller's to give.
    QByteArray StartUntilQuestion(QProcess &process, const QStringList &arguments) const;
    // Reads the running tool's standard error until it holds `text`, the tool ends, or
    // `boundMs` pass; returns what was read.
    static QByteArray ReadErrorUntil(QProcess &process, const QByteArray &text, int boundMs = 60000);
    // The environment a run gets, for tests that drive the process themselves.
    QProcessEnvironment Environment() const;
    static QString Program();
    // A path inside the runner's temporary folder.
    QString Path(const QString &name) const;
    bool Valid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// What a run did, for a failure message: its exit code, standard output and the end of
// its standard error.
QString Describe(const ToolRunner::Result &r);
// The profile text of a 256-byte image: sixteen hex pairs a line, each followed by a blank
// (`trailingBlank` false: none after the sixteenth).
QByteArray DumpText(const QByteArray &image, bool trailingBlank = true);
bool WriteFile(const QString &path, const QByteArray &bytes);
// The whole file, or nothing when it cannot be read.
QByteArray ReadFile(const QString &path);
