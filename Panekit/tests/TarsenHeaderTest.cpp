// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogBox.h"
#include "LogDockWidget.h"
#include "PanekitLog.h"
#include "PanekitTestMain.h"
#include "TarsenHeader.h"

#include <QDir>
#include <QImage>
#include <QLayout>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextDocument>

#include <thread>

// Tests a page header, a tabbed dialog and a log dock, partly against real files in a temporary
// folder. initTestCase() writes a header page and its icon there and makes the folder the working
// directory, which the relative paths in the header tests depend on; cleanupTestCase() restores
// the old one. The log dock is fed in two ways: from a file it loads itself, and through LogRoute,
// which the shared main() installs before the tests run.
class TarsenHeaderTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Restored before m_dir is destroyed, because some platforms refuse to delete a folder that is
    // still the current directory.
    QString m_oldCwd;

private slots:
    void initTestCase()
    {
        // Pages name their files relative to the working directory.
        m_oldCwd = QDir::currentPath();
        QVERIFY(QDir(m_dir.path()).mkpath("html/img"));
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QImage icon(8, 8, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        QVERIFY(icon.save("html/img/Dot.png"));
        // The file is closed and flushed when this local object goes out of scope, before a test
        // loads the page.
        QFile file("html/TestHeader.html");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<table><tr><td><img src=\"./html/img/Dot.png\"></td><td>Network Setup</td></tr></table>");
    }

    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }

    void missingOrEmptyNameShowsNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("empty name") << "";
        QTest::newRow("missing file") << "./html/NoSuchHeader.html";
        // The path exists but is a folder, so checking for existence alone would not be enough to
        // reject it.
        QTest::newRow("folder") << "./html";
    }

    void missingOrEmptyNameShowsNothing()
    {
        QFETCH(QString, file);
        TarsenHeader header(file);
        QVERIFY(header.toPlainText().trimmed().isEmpty());
        QCOMPARE(header.height(), 0); // no banner takes no room
        // The requested name is remembered even though nothing could be loaded from it.
        QCOMPARE(header.File(), file);
        // A later load of a missing file keeps what is shown.
        QVERIFY(header.Load("./html/TestHeader.html"));
        QVERIFY(!header.Load(file));
        QVERIFY(header.toPlainText().contains("Network Setup"));
        QVERIFY(header.height() > 0);
    }

    void headerLoadsItsImage()
    {
        TarsenHeader header(std::string("./html/TestHeader.html"));
        QVERIFY(header.toPlainText().contains("Network Setup"));
        // The document is asked for the image under the same relative address the page uses. A
        // valid result means the picture was found, not merely mentioned.
        const QVariant image = header.document()->resource(QTextDocument::ImageResource, QUrl("./html/img/Dot.png"));
        QVERIFY(image.isValid());
    }

    void dialogTabsAndButtons()
    {
        DialogBox dialog;
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QCOMPARE(dialog.AddTab(new QWidget, "Advanced Parameters"), 0);
        QCOMPARE(dialog.AddTab(new QWidget, "Information"), 1);
        // A null page is refused with -1, which cannot be mistaken for a tab index because those
        // start at 0.
        QCOMPARE(dialog.AddTab(nullptr, "none"), -1);
        QCOMPARE(dialog.Tabs()->tabText(1), QString("Information"));
        // The run of four spaces must come back unchanged, as HTML-style folding would break the
        // columns of a dump.
        dialog.AddConfigText("00 01 02    ...");
        QCOMPARE(dialog.ConfigText(), QString("00 01 02    ..."));

        dialog.ShowLeft(false);
        // isHidden() is used because the dialog is not shown yet; isVisible() would be false here
        // whether or not ShowLeft() worked.
        QVERIFY(dialog.findChild<QWidget *>("dialogLeftBtn")->isHidden());
        // Laid out before its window exists: the offscreen platform warns when a shown
        // window's size limits change.
        dialog.ensurePolished();
        QVERIFY(dialog.layout());
        dialog.layout()->activate();
        dialog.show();
        QTest::mouseClick(dialog.findChild<QWidget *>("dialogRightBtn"), Qt::LeftButton);
        QCOMPARE(accepted.count(), 1);
        // Accepting closed the dialog, so it is shown again before the reject path is tried.
        dialog.show();
        dialog.reject();
        QCOMPARE(rejected.count(), 1);
    }

    void logDockShowsFileTail()
    {
        LogDockWidget dock;
        dock.LogFile(m_dir.filePath("missing.log"));
        dock.Load();
        // Load() reports an unreadable file as text in the dock itself, where the user will see
        // it.
        QVERIFY(dock.Text().contains("cannot be read"));
        QFile log(m_dir.filePath("app.log"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("first line L10\nsecond line L20\n");
        log.close();
        dock.LogFile(log.fileName());
        dock.Load();
        QVERIFY(dock.Text().contains("second line L20"));
    }

    // As the log's window sink the dock gets lines logged on any thread, by a call queued
    // to its own thread, and a dock that is gone is no longer called.
    void logDockTakesLinesFromAnyThread()
    {
        {
            // The inner block destroys the dock before the last part of the test logs again.
            LogDockWidget dock;
            LogRoute::WindowSink(&dock, "Append");
            std::thread worker([] { TW_LOG_TEXT(lcGui, logError, "from a worker thread"); });
            // Joining here guarantees that the worker's line is queued before the next one, which
            // fixes the order checked below.
            worker.join();
            TW_LOG_TEXT(lcGui, logError, "from the window's thread");
            // The event loop has not run since the line was logged, so a queued call cannot have
            // arrived yet. Finding the text here would mean the dock was touched from the worker
            // thread.
            QVERIFY(!dock.Text().contains("from a worker thread"));
            // QTRY_VERIFY keeps running the event loop until the condition holds or it times out,
            // which lets the queued lines through.
            QTRY_VERIFY(dock.Text().contains("tunewright.gui [Error] from the window's thread"));
            const QStringList lines = dock.Text().split('\n');
            QCOMPARE(lines.size(), 2);
            QVERIFY(lines[0].endsWith("tunewright.gui [Error] from a worker thread"));
        }
        std::thread after([] { TW_LOG_TEXT(lcGui, logError, "after the dock"); });
        after.join();
        // A call still queued for the destroyed dock would be delivered here, so reaching the end
        // without a crash is the check.
        QCoreApplication::processEvents();
    }
};

PANEKIT_TEST_MAIN(TarsenHeaderTest)
#include "TarsenHeaderTest.moc"
