// SPDX-License-Identifier: GPL-3.0-or-later
// Every writer of the program against links planted in the data folder: at the file it
// writes (dangling, or to a file elsewhere) and at its folder. Nothing outside the data
// folder may change, and the reason (naming the planted path) must reach the user.
#include "config/BaseConfigContent.h"
#include "summary/ConfigurationSummaryContent.h"
#include <tunewright/engine/ConfigurationWriter.h>
#include "platform/CrashDump.h"
#include <tunewright/engine/DevicesFound.h>
#include "EventLogger.h"
#include "LineSettingsMemory.h"
#include "LoggerTS.h"
#include "PanekitLog.h"
#include "MirelDevice.h"
#include "NavigationContainer.h"
#include <tunewright/engine/ProfileStore.h>
#include "TestRadios.h"
#include "WizardDriver.h"
#include "Utilities.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

// Runs one data-driven test whose rows pair a Writer with a Plant. plantedLinks_data lists the
// pairs; plantedLinks points TUNEWRIGHT_DATA_DIR at a temporary folder, plants the links, runs the
// chosen writer inside CaptureStderr and compares the outside folder with its earlier listing. The
// loggers are process-wide instances, so they are aimed at the new data folder on every row,
// before the links go in. The planted paths are kept, because the captured message is searched for
// them at the end.
enum Writer { snapshot, backUp, summary, crashDump, applicationLog, trafficLog, rememberedSettings, profileCopy };
enum Plant { danglingFile, linkedFile, linkedFolder };

// Standard error while `run` runs (the loggers echo there too).
template <typename Run>
QString CaptureStderr(Run run)
{
    // Swapping the buffer catches what goes through std::cerr; text written straight to the C
    // stream stderr would bypass it.
    std::ostringstream captured;
    std::streambuf *old = std::cerr.rdbuf(captured.rdbuf());
    const bool echo = LogRoute::ErrorSink();
    LogRoute::ErrorSink(true);
    const QString returned = run();
    LogRoute::ErrorSink(echo);
    // The old buffer has to go back before `captured` is destroyed, or std::cerr would keep a
    // pointer to a dead object.
    std::cerr.rdbuf(old);
    return returned + QString::fromStdString(captured.str());
}

QStringList Listing(const QString &folder)
{
    QStringList names;
    // On Unix, QDir::System makes Qt list broken links and special files too, so such an entry
    // left in the folder would also show up as a difference.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    // The iterator promises no order, so two listings of an unchanged folder compare equal only
    // once sorted.
    names.sort();
    return names;
}

} // namespace

class FileSafetyTest : public QObject
{
    Q_OBJECT

private slots:
    void plantedLinks_data();
    void plantedLinks();
};

void FileSafetyTest::plantedLinks_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<int>("plant");
    QTest::addColumn<QString>("folder");    // below the data folder
    QTest::addColumn<QStringList>("files"); // the names the writer may choose there
    const QDateTime now = QDateTime::currentDateTime();
    QStringList snapshots, dumps;
    // Snapshot and dump names carry a stamp in whole seconds, so links are prepared for five
    // seconds in a row: rows built at 10:00:00 get names ending in 100000 to 100004. A writer that
    // takes its stamp within that span meets one of them.
    for (int s = 0; s < 5; ++s) {
        const QString stamp = now.addSecs(s).toString("yyyyMMdd-HHmmss");
        snapshots << "001122334455-" + stamp + ".prf";
        dumps << "DumpCallStack-" + stamp + ".txt";
    }
    struct Row
    {
        const char *name;
        Writer writer;
        const char *folder;
        QStringList files;
        // False where the folder is the data folder itself, which cannot be swapped for a link
        // here; that row skips the linkedFolder case.
        bool ownFolder;
    };
    // Folder and file names must match what each writer picks by itself, or it would never touch
    // the planted link. The port /dev/ttyUSB0, for instance, appears as _dev_ttyUSB0 in the
    // traffic log's name. Seven writers with three plants and one with two make 23 rows.
    const Row rows[] = {
        {"snapshot", snapshot, "Backups", snapshots, true},
        {"back-up", backUp, "Configuration/Users", {"bench.prf"}, true},
        {"summary", summary, "Logs", {"ConfigurationSummary.html"}, true},
        {"crash dump", crashDump, "Logs", dumps, true},
        {"application log", applicationLog, "Logs", {"Tunewright.log"}, true},
        {"traffic log", trafficLog, "Logs", {"Traffic._dev_ttyUSB0.log"}, true},
        {"remembered settings", rememberedSettings, ".", {"LineSettings.txt"}, false},
        {"profile copy", profileCopy, "Configuration/System/318", {"001122334455.prf"}, true},
    };
    for (const Row &row : rows) {
        QTest::newRow(qPrintable(QString(row.name) + ", dangling link at the file"))
            << int(row.writer) << int(danglingFile) << row.folder << row.files;
        QTest::newRow(qPrintable(QString(row.name) + ", link at the file to a file elsewhere"))
            << int(row.writer) << int(linkedFile) << row.folder << row.files;
        if (row.ownFolder)
            QTest::newRow(qPrintable(QString(row.name) + ", the folder is a link"))
                << int(row.writer) << int(linkedFolder) << row.folder << row.files;
    }
}

void FileSafetyTest::plantedLinks()
{
    QFETCH(int, writer);
    QFETCH(int, plant);
    QFETCH(QString, folder);
    QFETCH(QStringList, files);

    QTemporaryDir top;
    const QString data = top.path() + "/data";
    const QString outside = top.path() + "/outside";
    QVERIFY(QDir().mkpath(outside + "/folder"));
    {
        // The inner scope closes the file, so its text is on disk before a writer runs.
        QFile victim(outside + "/victim");
        QVERIFY(victim.open(QIODevice::WriteOnly));
        victim.write("precious\n");
    }
    const QByteArray before = qgetenv("TUNEWRIGHT_DATA_DIR");
    // Set before the logs folder is looked up, so that the path handed to the loggers is meant to
    // lie below `data`.
    qputenv("TUNEWRIGHT_DATA_DIR", data.toUtf8());
    const QString logs = Utilities::FindWritable("Logs");
    LoggerTS::Instance().LogPath(logs.toStdString());
    EventLogger::Instance().Location("Traffic", logs.toStdString());

    // cleanPath turns "data/." into "data", so the planted path is spelled exactly as the one
    // given to LineSettingsMemory, and the search in the message can match.
    const QString target = QDir::cleanPath(data + "/" + folder);
    QStringList planted;
    if (plant == linkedFolder) {
        // The writer's folder, made by someone else as a link to a folder elsewhere.
        QDir(target).removeRecursively();
        // Only the parent is made, such as Configuration/System for Configuration/System/318:
        // QFile::link fails if the name already exists.
        QDir().mkpath(QFileInfo(target).path());
        QVERIFY(QFile::link(outside + "/folder", target));
        planted << target;
    } else {
        QVERIFY(QDir().mkpath(target));
        // The two targets fail differently: writing through a dangling link adds a "new-" file
        // outside, which the listing shows, while writing through the other changes the victim's
        // text, which needs its own comparison.
        for (const QString &file : files)
            QVERIFY(QFile::link(plant == danglingFile ? outside + "/new-" + file : outside + "/victim",
                                target + "/" + file));
        for (const QString &file : files)
            planted << target + "/" + file;
    }
    const QStringList outsideBefore = Listing(outside);

    std::unique_ptr<Device> radio(MakeRadio("/dev/ttyUSB0", "WN318", 0x55));
    QVERIFY(radio);
    auto &mirel = dynamic_cast<MirelDevice &>(*radio);
    QString summaryPath;
    const QString message = CaptureStderr([&]() -> QString {
        QString error;
        switch (writer) {
        case snapshot:
            ConfigurationWriter::SaveSnapshot(mirel, error);
            return error;
        case backUp:
            ProfileStore::Save(mirel, ProfileStore::UsersFolder() + "/bench.prf", error);
            return error;
        case summary: {
            DevicesFound found;
            NavigationContainer container;
            ConfigurationSummaryContent content(container, &found, nullptr);
            content.DisplayConfiguration();
            summaryPath = content.DocumentPath();
            return QString();
        }
        case crashDump:
            CrashDump::Write("Call stack of a test\n");
            return QString();
        case applicationLog:
            // Set again now that the link is planted and within the capture, so that anything
            // reported at this point is caught.
            LoggerTS::Instance().LogPath(logs.toStdString());
            TW_LOG(lcGui, logError, "a line with a key in it");
            return QString();
        case trafficLog:
            EventLogger::Instance().Location("Traffic", logs.toStdString());
            EventLogger::Instance().WriteToLog("/dev/ttyUSB0", {'\xCC', '\x00'}, true, true);
            // Flushed before the capture ends, so that a complaint raised while writing out is
            // still part of the message.
            EventLogger::Instance().Flush();
            return QString();
        case rememberedSettings:
            LineSettingsMemory(data + "/LineSettings.txt").Remember("/dev/ttyUSB0", mirel.MacAddress(), 9600, false);
            return QString();
        case profileCopy:
            // release() hands the radio to the DevicePtr, so it is not deleted twice; `mirel` must
            // not be used after this.
            BaseConfigContent::SaveConfigurationCopy(DevicesFound::DevicePtr(radio.release()));
            return QString();
        }
        return QString();
    });
    // Put back before the checks, because a failing QCOMPARE returns from the function at once.
    qputenv("TUNEWRIGHT_DATA_DIR", before);

    QCOMPARE(Listing(outside), outsideBefore);
    QFile victim(outside + "/victim");
    QVERIFY(victim.open(QIODevice::ReadOnly));
    QCOMPARE(victim.readAll(), QByteArray("precious\n"));
    // The reason names the planted link (for names taken from the clock, one of them).
    const bool named =
        std::any_of(planted.begin(), planted.end(), [&](const QString &p) { return message.contains(p); });
    QVERIFY2(named && message.contains("link"), qPrintable(planted.join(", ") + " -> " + message));
    // The summary is still saved, as a private file of its own.
    if (writer == summary) {
        const QString opened = summaryPath;
        QVERIFY(!opened.isEmpty());
        QVERIFY2(!opened.startsWith(data) && !opened.startsWith(outside), qPrintable(opened));
        // A fixed name in the shared temporary folder could already be taken by someone else.
        QVERIFY(opened != QDir::tempPath() + "/ConfigurationSummary.html");
        QCOMPARE(QFileInfo(opened).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QFile::remove(opened);
    }
    LoggerTS::Instance().LogPath(std::string());
}

WIZARD_TEST_MAIN(FileSafetyTest)
#include "FileSafetyTest.moc"
