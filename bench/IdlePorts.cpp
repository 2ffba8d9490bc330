// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the given ports through the search engine, waits until their radios are found,
// then stays idle and reports its own CPU share and resident size:
//   bench_idle_ports [--idle SECONDS] PORT...   ->   "found N cpu PERCENT rss KIB"
// Used by bench/discovery; not a test.

#include "Preferences.h"
#include "QueryDevice.h"
#include <tunewright/engine/SearchManager.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long ResidentKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int idleSeconds = 10;
    if (args.size() >= 2 && args.first() == "--idle") {
        idleSeconds = args.at(1).toInt();
        args = args.mid(2);
    }
    for (const QString &port : args)
        Preferences::Instance().AddExtraPort(port);

    SearchManager manager;
    manager.Trace(false);
    int found = 0;
    QObject::connect(&manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), [&]() { ++found; });
    QObject::connect(&manager, &SearchManager::SearchComplete, &app, &QCoreApplication::quit);
    manager.SetSearchPorts(args);
    QTimer::singleShot(0, &manager, &SearchManager::SearchAll);
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    app.exec();

    const double cpuBefore = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(idleSeconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double share = 100.0 * (CpuSeconds() - cpuBefore) / (wall.elapsed() / 1000.0);
    std::printf("found %d cpu %.3f rss %ld\n", found, share, ResidentKiB());
    std::fflush(stdout);
    manager.CloseAll();
    return 0;
}
