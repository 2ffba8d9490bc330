// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the page texts from any folder: where the locator looks, what entering
// the folder does to relative names in the environment, and the program itself
// started from elsewhere, with complete, incomplete and missing resources.
#include "frame/ResourceLocator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The build must define TUNEWRIGHT_BIN as a plain string literal, because QStringLiteral needs one
// at compile time. It names the executable to start, and copiedProgram() also takes html and Help
// from the folder it lies in.
const QString program = QStringLiteral(TUNEWRIGHT_BIN);

// Names are relative to root and parents are made as needed. mkpath() also succeeds for a folder
// that is already there, so lists may overlap. The first failure ends the loop and leaves the
// folders made so far.
bool MakeDirs(const QString &root, const QStringList &dirs)
{
    for (const QString &d : dirs)
        if (!QDir().mkpath(root + "/" + d))
            return false;
    return true;
}

// Walks the files, not the folders, so an empty folder has no counterpart in the copy. Returns
// false at the first file that cannot be copied, including one whose target exists, since
// QFile::copy() does not overwrite.
bool CopyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The path relative to `from` keeps the layout: from/a/b.html becomes to/a/b.html, and its
        // folder has to be made before the copy.
        const QString target = to + "/" + QDir(from).relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

// What one child process left behind. Check `finished` before trusting exitCode: a program that
// had to be killed has no exit code of its own.
struct Run
{
    bool finished = false;
    int exitCode = -1;
    QString out, err;
};

// Starts a Tunewright executable with "--check-start" (or `arguments`) in workDir, its data in dataDir.
Run CheckStart(const QString &executable, const QString &workDir, const QString &dataDir, const QString &settingsFile,
               const QStringList &arguments = {"--check-start"})
{
    // A desktop session has a private runtime folder; without one Qt warns.
    QTemporaryDir runtime;
    // Declared after `runtime` and so destroyed before it: the runtime folder outlasts the process
    // that uses it.
    QProcess child;
    // Starts from this process's environment, so whatever else the child needs from it, such as
    // PATH, stays in place. The lines below change just the names they mention.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    // The offscreen platform warns that it cannot size a shown window: not a fault of ours.
    env.remove("QT_FATAL_WARNINGS");
    // Both names are handed over as given. A relative one stays relative, which
    // startsFromAnyFolder() relies on.
    env.insert("TUNEWRIGHT_DATA_DIR", dataDir);
    env.insert("TUNEWRIGHT_SETTINGS_FILE", settingsFile);
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(workDir);
    child.start(executable, arguments);
    Run run;
    // Waits up to two minutes. False means a timeout, but also a program that could not be
    // started.
    run.finished = child.waitForFinished(120000);
    if (!run.finished) {
        // kill() merely asks for the end. The second wait lets the process really go before its
        // output is read and `child` is destroyed.
        child.kill();
        child.waitForFinished();
    }
    run.exitCode = child.exitCode();
    run.out = QString::fromLocal8Bit(child.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(child.readAllStandardError());
    return run;
}

} // namespace

// Two kinds of test: locate() and enterAnchorsRelativeNames() call ResourceLocator inside this
// process, while the others run the program as a child and judge it by exit code, output and the
// files it leaves. Each test builds its own temporary folders, so they do not depend on their
// order.
class ResourceLocatorTest : public QObject
{
    Q_OBJECT

private slots:
    void locate_data();
    void locate();
    void enterAnchorsRelativeNames();
    void startsFromAnyFolder();
    void startMakesTheDataFolderPrivate();
    void showCrashPrintsTheNewestDump();
    void copiedProgram_data();
    void copiedProgram();
};

// `dirs` are made below a fresh root, and `expected` is the folder to be found, relative to that
// root. An empty `expected` means that nothing may be found.
void ResourceLocatorTest::locate_data()
{
    QTest::addColumn<QStringList>("dirs");
    QTest::addColumn<QString>("expected");

    QTest::newRow("beside the program") << QStringList{"bin/html", "bin/Help"} << "bin";
    QTest::newRow("installed") << QStringList{"bin", "share/tunewright/html", "share/tunewright/Help"}
                               << "share/tunewright";
    QTest::newRow("both: beside wins") << QStringList{"bin/html", "bin/Help", "share/tunewright/html",
                                                      "share/tunewright/Help"}
                                       << "bin";
    // A place counts only if it holds both html and Help. Here bin has html alone, so the search
    // must pass over it and take share/tunewright.
    QTest::newRow("half beside, whole installed")
        << QStringList{"bin/html", "share/tunewright/html", "share/tunewright/Help"} << "share/tunewright";
    QTest::newRow("help missing everywhere") << QStringList{"bin/html", "share/tunewright/html"} << "";
    QTest::newRow("nothing") << QStringList{"bin"} << "";
}

void ResourceLocatorTest::locate()
{
    QFETCH(QStringList, dirs);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(MakeDirs(root.path(), dirs));

    // The locator gets the program's folder, not the root. The installed place is therefore found
    // through its parent: root/bin leads to root/share/tunewright.
    const ResourceLocator locator(root.path() + "/bin");
    const QString found = locator.Locate();
    if (expected.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found));
        // On failure the message has to name both places searched, as cleaned paths, so that a
        // user knows where the folders belong.
        const QString message = locator.MissingMessage();
        QVERIFY(message.contains(QDir::cleanPath(root.path() + "/bin")));
        QVERIFY(message.contains(QDir::cleanPath(root.path() + "/share/tunewright")));
    } else {
        QCOMPARE(found, QDir::cleanPath(root.path() + "/" + expected));
    }
}

// Enter() changes the working folder and the environment of this very process. The results are
// therefore copied first, the old state is put back next, and the checks come last: a failing
// QCOMPARE returns at once and would leave the changes to later tests.
void ResourceLocatorTest::enterAnchorsRelativeNames()
{
    QTemporaryDir start, resources;
    QVERIFY(start.isValid() && resources.isValid());
    const QString oldCwd = QDir::currentPath();
    const char *const names[] = {"TUNEWRIGHT_DATA_DIR", "TUNEWRIGHT_SETTINGS_FILE", "TUNEWRIGHT_EXTRA_PORTS"};
    // Holds only the names that were set. A name missing here was unset before, and is unset again
    // below rather than set to an empty value.
    QHash<QString, QByteArray> saved;
    for (const char *n : names)
        if (qEnvironmentVariableIsSet(n))
            saved.insert(n, qgetenv(n));

    QVERIFY(QDir::setCurrent(start.path()));
    qputenv("TUNEWRIGHT_DATA_DIR", "data");
    qputenv("TUNEWRIGHT_SETTINGS_FILE", "/etc/tunewright.ini");
    // Just the part before the double colon is a relative name to be anchored. The device path
    // after it has to come through unchanged.
    qputenv("TUNEWRIGHT_EXTRA_PORTS", "radios/one::/dev/ttyUSB0");
    const bool entered = ResourceLocator::Enter(resources.path());
    const QString cwd = QDir::currentPath();
    const QString data = qEnvironmentVariable("TUNEWRIGHT_DATA_DIR");
    const QString settings = qEnvironmentVariable("TUNEWRIGHT_SETTINGS_FILE");
    const QString ports = qEnvironmentVariable("TUNEWRIGHT_EXTRA_PORTS");

    QDir::setCurrent(oldCwd);
    for (const char *n : names) {
        if (saved.contains(n))
            qputenv(n, saved.value(n));
        else
            qunsetenv(n);
    }

    // The temporary folder may be reached through a symbolic link, while the current folder is
    // reported resolved, so both sides are compared in canonical form.
    const QString base = QDir(start.path()).canonicalPath();
    QVERIFY(entered);
    QCOMPARE(QDir(cwd).canonicalPath(), QDir(resources.path()).canonicalPath());
    QCOMPARE(data, base + "/data");
    QCOMPARE(settings, QString("/etc/tunewright.ini"));
    QCOMPARE(ports, base + "/radios/one::/dev/ttyUSB0");
}

void ResourceLocatorTest::startsFromAnyFolder()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    // Relative data and settings names mean the folder the program was started in.
    const Run run = CheckStart(program, elsewhere.path(), "data", "settings.ini");
    QVERIFY2(run.finished, "Tunewright did not end");
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    // The working folder holds no resources, so the path printed must be the program's own folder.
    QVERIFY2(run.out.contains("start page loaded from " + QFileInfo(program).canonicalPath()), qPrintable(run.out));
    // The log folder is made at start, private; a dump is only written by a crash.
    const QFileInfo logs(elsewhere.path() + "/data/Logs");
    QVERIFY(logs.isDir());
    // Masks out the owner's bits, which Qt reports as both User and Owner, and expects nothing to
    // remain. A folder with mode 0755 would leave read and execute for group and others, and fail.
    QCOMPARE(logs.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser | QFile::ReadOwner |
                                    QFile::WriteOwner | QFile::ExeOwner),
             QFile::Permissions());
    QVERIFY(QDir(logs.filePath()).entryList({"DumpCallStack*"}).isEmpty());
}

// Files made before the program kept its data private (or copied in by hand) are
// tightened at start, and the log says so.
void ResourceLocatorTest::startMakesTheDataFolderPrivate()
{
    QTemporaryDir elsewhere;
    const QString data = elsewhere.path() + "/data";
    QVERIFY(QDir().mkpath(data + "/Backups"));
    QFile snapshot(data + "/Backups/0012ab-20260101-120000.prf");
    QVERIFY(snapshot.open(QIODevice::WriteOnly));
    snapshot.close();
    // Mode 0644 for the file and 0705 for its folder: both open to others, so both need
    // tightening.
    QVERIFY(QFile::setPermissions(snapshot.fileName(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(QFile::setPermissions(data + "/Backups", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther));
    const Run run = CheckStart(program, elsewhere.path(), data, elsewhere.path() + "/settings.ini");
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.out + run.err));
    // Mode 0600 is expected for the file and 0700 for the folder. The User flags repeat the Owner
    // flags because the user running the test owns both.
    QCOMPARE(QFileInfo(snapshot.fileName()).permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QFileInfo(data + "/Backups").permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                             QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    QFile log(data + "/Logs/Tunewright.log");
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The three are the data folder itself, Backups and the snapshot, which is all the setup above
    // created there.
    QVERIFY2(QString::fromUtf8(log.readAll()).contains("Data folder made private: 3 files and folders"),
             qPrintable(log.fileName()));
}

void ResourceLocatorTest::showCrashPrintsTheNewestDump()
{
    QTemporaryDir elsewhere;
    const QString data = elsewhere.path() + "/data";
    const Run none = CheckStart(program, elsewhere.path(), data, elsewhere.path() + "/settings.ini", {"--show-crash"});
    QVERIFY2(none.finished && none.exitCode == 0, qPrintable(none.out + none.err));
    QVERIFY2(none.out.contains("No crash dump in " + data + "/Logs"), qPrintable(none.out));

    QVERIFY(QDir().mkpath(data + "/Logs"));
    // Each dump contains its own name, so the output tells which one was printed. The newer one
    // has the earlier time of day, 09:00 against 12:00, so the date has to count first.
    for (const char *name : {"DumpCallStack-20260101-120000.txt", "DumpCallStack-20260102-090000.txt"}) {
        QFile dump(data + "/Logs/" + name);
        QVERIFY(dump.open(QIODevice::WriteOnly));
        dump.write(QByteArray("Call stack of ") + name + "\n");
    }
    const Run shown = CheckStart(program, elsewhere.path(), data, elsewhere.path() + "/settings.ini", {"--show-crash"});
    QVERIFY2(shown.finished && shown.exitCode == 0, qPrintable(shown.out + shown.err));
    QVERIFY2(shown.out.contains("Call stack of DumpCallStack-20260102-090000.txt"), qPrintable(shown.out));
    QVERIFY2(!shown.out.contains("20260101"), qPrintable(shown.out));
}

void ResourceLocatorTest::copiedProgram_data()
{
    // `layout` picks a branch in copiedProgram(). The %1 stands for the root folder, which is not
    // known until the test has made it.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");

    QTest::newRow("installed layout") << "installed" << 0 << "start page loaded from %1/share/tunewright";
    QTest::newRow("no resources") << "none" << 1 << "are in none of these folders";
    // The folders exist here, so the search succeeds and the start must fail later, on their
    // contents, with a different message from the row above.
    QTest::newRow("empty folders") << "empty" << 1 << "the start page's text";
    QTest::newRow("pages without style sheets") << "unstyled" << 1 << "the button style sheets";
}

// A copy of the program in a folder of its own (its libraries stay found through the
// build's run path) with its resources laid out in different ways.
void ResourceLocatorTest::copiedProgram()
{
    QFETCH(QString, layout);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QTemporaryDir root, elsewhere;
    QVERIFY(root.isValid() && elsewhere.isValid());
    // Resolved, because the program's output is searched for this path.
    const QString top = QDir(root.path()).canonicalPath();
    QVERIFY(QDir().mkpath(top + "/bin"));
    QVERIFY(QFile::copy(program, top + "/bin/Tunewright"));
    const QString built = QFileInfo(program).absolutePath();
    // The layout "none" matches no branch and leaves the program alone in bin.
    if (layout == "installed") {
        QVERIFY(CopyTree(built + "/html", top + "/share/tunewright/html"));
        QVERIFY(CopyTree(built + "/Help", top + "/share/tunewright/Help"));
    } else if (layout == "empty") {
        QVERIFY(MakeDirs(top, {"bin/html", "bin/Help"}));
    } else if (layout == "unstyled") {
        QVERIFY(MakeDirs(top, {"bin/html", "bin/Help"}));
        // Just enough for the start page's text, so that the missing style sheets are what stops
        // the start.
        for (const char *page : {"SplashHeader.html", "SplashBody.html"})
            QVERIFY(QFile::copy(built + "/html/" + page, top + "/bin/html/" + page));
    }

    const Run run = CheckStart(top + "/bin/Tunewright", elsewhere.path(), elsewhere.path() + "/data",
                               elsewhere.path() + "/settings.ini");
    QVERIFY2(run.finished, "Tunewright did not end");
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    // Filled in only where there is a marker, since arg() warns about a string without one.
    if (expected.contains("%1"))
        expected = expected.arg(top);
    QVERIFY2((run.out + run.err).contains(expected), qPrintable(run.out + run.err));
}

// This process needs no windows of its own. Only the child processes load a platform plugin.
QTEST_GUILESS_MAIN(ResourceLocatorTest)
#include "ResourceLocatorTest.moc"
