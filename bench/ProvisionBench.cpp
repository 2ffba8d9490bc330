// SPDX-License-Identifier: GPL-3.0-or-later
// Provisions the radios on the given ports from a plan with the station the wizard's page
// drives (on a thread of its own, driven from this one, the user-interface thread), once
// (the radios present now), and reports
// how many were verified, of how many slots, how long it took and the longest time the
// event loop went without turning while the writes ran:
//   bench_provision PLAN PORT...   ->   "verified N of M seconds S stall MS start MS"
// Used by bench/provision; not a test.

#include "Preferences.h"
#include <tunewright/engine/NetworkPlan.h>
#include <tunewright/engine/BackgroundStation.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_provision PLAN PORT...\n");
        return 2;
    }
    QStringList errors;
    const NetworkPlan plan = NetworkPlan::Load(args.first(), errors);
    if (!errors.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(errors.join('\n')));
        return 2;
    }

    // Pseudo-terminals are searched as extra ports, the way portwise --port names them.
    QStringList ports;
    for (const QString &port : args.mid(1)) {
        Preferences::Instance().AddExtraPort(port);
        ports << port;
    }

    BackgroundStation station;
    // The event loop's pulse: a timer every 2 ms; the longest gap between two beats is
    // the longest stall a window on this thread would have shown.
    QElapsedTimer beat;
    qint64 stall = 0;
    QTimer pulse;
    pulse.setTimerType(Qt::PreciseTimer);
    pulse.setInterval(2);
    QObject::connect(&pulse, &QTimer::timeout, [&]() { stall = qMax(stall, beat.restart()); });

    QElapsedTimer clock;
    QObject::connect(&station, &BackgroundStation::finished, &app, &QCoreApplication::quit);
    qint64 startMs = 0;
    QTimer::singleShot(0, [&]() {
        clock.start();
        if (!station.Start(plan, ports, true)) {
            std::fprintf(stderr, "the station did not start: %s\n",
                         qPrintable(station.StartError() + station.PlanErrors().join('\n')));
            app.exit(2);
            return;
        }
        // Start() itself runs before the loop turns again: told apart from the stalls during the writes.
        startMs = clock.elapsed();
        beat.start();
        pulse.start();
    });
    QTimer::singleShot(600000, &app, &QCoreApplication::quit);
    const int status = app.exec();
    const double seconds = clock.elapsed() / 1000.0;
    std::printf("verified %d of %d seconds %.3f stall %lld start %lld\n", station.Done(), station.Total(), seconds,
                static_cast<long long>(stall), static_cast<long long>(startMs));
    return status;
}
