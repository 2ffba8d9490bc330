// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
class QTemporaryDir;

// Starts a mirelsim process with a set of radios in a private temporary
// folder and steers it over its stdin for a test. Owned by the test fixture;
// the simulator stops when the harness goes.
class SimHarness
{
public:
    struct Radio
    {
        QString name; // e.g. "radio1"
        QString model = "TQ6620";
        int baud = 115200;
        bool parity = false;
        QString role = "client";
        QString mac;       // empty: derived from the name
        QStringList extra; // further key=value items, e.g. "plugged=no", "loss=50"
    };

    SimHarness();
    ~SimHarness();
    SimHarness(const SimHarness &) = delete;
    SimHarness &operator=(const SimHarness &) = delete;

    // Starts mirelsim with these radios; false with a message naming what failed.
    bool Start(const QList<Radio> &radios, const QStringList &globalArgs = {"--no-timing"}, QString *error = nullptr);
    QString PortPath(const QString &name) const; // the symlink, usable as a serial port name
    QString Dir() const;
    QString ImageDir() const;                // where .prf snapshots are written
    QString Control(const QString &command); // one control line, returns the reply line
    QByteArray Image(const QString &name);   // 256 bytes via `dump`
    QStringList Writes(const QString &name); // "AA:NN" per write command received, via `writes`
    void Stop();

    static QString ProgramPath();
    // The `radio ...` lines printed at start.
    QStringList RadioLines() const { return radioLines_; }

private:
    QString ReadLine(int timeoutMs);

    std::unique_ptr<QTemporaryDir> temp_;
    std::unique_ptr<QProcess> process_;
    QStringList radioLines_;
    QString errors_;
};
