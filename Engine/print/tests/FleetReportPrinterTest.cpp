// SPDX-License-Identifier: GPL-3.0-or-later
// The acceptance report as a PDF, read back with poppler's tools: a long fleet takes
// several A4 pages, each with the slots' header row and its page number, and the first
// page is not blank; a file that cannot be written is refused with its reason.
#include <tunewright/engine/FleetReport.h>
#include <tunewright/engine/FleetReportPrinter.h>
#include <tunewright/engine/Ledger.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the PDF printer end to end: it records a made-up fleet in a temporary ledger, prints the
// report read from it, and lets poppler's command line tools say what the PDF holds. The
// environment class sets the process up once, giving it private settings and data folders and the
// one QGuiApplication that text layout needs. The fixture builds a new fleet for each test in its
// own temporary folder. One test covers page count, paper size, table headers, page numbers and
// ink; the other covers a target folder that does not exist.
class PrintEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Set before the application is made, and pointed into the temporary folder so that the
        // run does not depend on the user's own settings and data.
        qputenv("TUNEWRIGHT_SETTINGS_FILE", dir.filePath("settings.ini").toUtf8());
        qputenv("TUNEWRIGHT_DATA_DIR", dir.filePath("data").toUtf8());
        qunsetenv("TUNEWRIGHT_LEDGER");
        // The offscreen platform lets the test run without a display; a platform chosen by the
        // caller is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these must outlast SetUp.
        static int argc = 1;
        static char name[] = "FleetReportPrinterTest";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // The application goes while the test program is still running, not during the destruction of
    // static objects.
    void TearDown() override { app.reset(); }
    QTemporaryDir dir;
    std::unique_ptr<QGuiApplication> app;
};

// Googletest takes ownership of the environment and deletes it, so nothing here frees it.
PrintEnvironment *const environment =
    static_cast<PrintEnvironment *>(::testing::AddGlobalTestEnvironment(new PrintEnvironment));

// A poppler tool's standard output; empty with the reason in `error` when it failed.
QByteArray Poppler(const QString &program, const QStringList &arguments, QString &error)
{
    // Runs the tool to its end, waiting up to 10 seconds for the start and 60 for the result.
    // Callers test the returned bytes for emptiness, then print the error text.
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted(10000)) {
        error = program + " did not start (poppler-utils is installed by scripts/install-deps)";
        return QByteArray();
    }
    p.waitForFinished(60000);
    // A crash leaves an exit code that means nothing, so the exit status is tested first.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = program + " failed: " + QString::fromUtf8(p.readAllStandardError());
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

class FleetReportPrinterTest : public ::testing::Test
{
protected:
    // A network of one server and `clients` clients, all written and verified.
    FleetReport Fleet(int clients)
    {
        // Both tests write to a ledger file of their own, since each fixture object has its own
        // temporary folder.
        Ledger ledger(QString(), dir.filePath("Ledger.sqlite"));
        LedgerEvent plan;
        plan.operation = "plan";
        plan.outcome = "planned";
        plan.details = {{"network", "pumpstation-north"},
                        {"type", "point-to-multipoint"},
                        {"system_id", 4711},
                        {"channel", 20},
                        {"equipment_baud", 9600},
                        {"parity", "off"}};
        ledger.Record(plan);
        QList<FleetReport::PlannedSlot> planned;
        // Slot 0 is the server and the rest are clients, so Fleet(40) records 41 radios.
        for (int n = 0; n <= clients; ++n) {
            LedgerEvent e;
            e.operation = "provision";
            // The slot number fills the last two bytes in hex, which keeps the addresses distinct:
            // slot 40 ends in 00:28, slot 256 would end in 01:00.
            e.mac = QStringLiteral("00:50:C2:AA:%1:%2").arg(n / 256, 2, 16, QChar('0')).arg(n % 256, 2, 16, QChar('0'));
            e.model = "TQ6620";
            e.identity = "TQ6620-100M-485-01";
            e.firmware = "v2.41hx";
            e.imageBefore = QString(64, 'a');
            e.imageAfter = QString(64, 'b');
            e.outcome = "verified";
            const QString label = n == 0 ? QStringLiteral("PSN-base") : QStringLiteral("PSN-well-%1").arg(n);
            const QString role = n == 0 ? QStringLiteral("server") : QStringLiteral("client");
            e.details = {{"network", "pumpstation-north"},
                         {"slot", label},
                         {"label", label},
                         {"role", role},
                         {"written", QVariantMap{{"channel", "20"}, {"system_id", "4711"}, {"role", role}}}};
            ledger.Record(e);
            // The planned label equals the slot name recorded in the event, which lets the report
            // match the two.
            planned << FleetReport::PlannedSlot{label, role};
        }
        return FleetReport::Read(ledger, "pumpstation-north", planned);
    }

    QTemporaryDir dir;
};

TEST_F(FleetReportPrinterTest, ALongFleetTakesSeveralNumberedPagesEachWithTheTableHeader)
{
    const FleetReport report = Fleet(40);
    // 40 clients and the server; checked first so that a fault in the fleet is not taken for one
    // in the printing.
    ASSERT_EQ(report.Count(FleetReport::SlotState::Verified), 41);
    const QString pdf = dir.filePath("report.pdf");
    QString error;
    ASSERT_TRUE(FleetReportPrinter::WritePdf(report.Html(), pdf, report.Title(), error)) << error.toStdString();

    const QString info = QString::fromUtf8(Poppler("pdfinfo", {pdf}, error));
    ASSERT_FALSE(info.isEmpty()) << error.toStdString();
    const QRegularExpressionMatch pagesLine = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    ASSERT_TRUE(pagesLine.hasMatch()) << info.toStdString();
    // The count reported by poppler, not by the printer, drives the loop and the expected page
    // numbers below.
    const int pages = pagesLine.captured(1).toInt();
    EXPECT_GT(pages, 1);
    // A4: 595 x 842 points.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))
        << info.toStdString();

    for (int page = 1; page <= pages; ++page) {
        // Ligatures ("fi") read back as their letters.
        const QString text =
            QString::fromUtf8(Poppler("pdftotext",
                                      {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"},
                                      error))
                .normalized(QString::NormalizationForm_KC);
        ASSERT_FALSE(text.isEmpty()) << "page " << page << ": " << error.toStdString();
        EXPECT_TRUE(text.contains("Settings written") && text.contains("Verification"))
            << "no table header on page " << page;
        // For a three-page report this looks for "Page 1 of 3", "Page 2 of 3" and "Page 3 of 3",
        // each on its own page.
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages))) << "page " << page;
    }
    // The highest numbered slot must be on the last page; were the layout cut off early, it would
    // be missing.
    const QString last = QString::fromUtf8(
        Poppler("pdftotext", {"-f", QString::number(pages), "-l", QString::number(pages), pdf, "-"}, error));
    EXPECT_TRUE(last.contains("PSN-well-40")) << "the last slot is not on the last page";

    // The first page drawn: a fair part of it is ink, not a white sheet.
    Poppler("pdftoppm", {"-f", "1", "-l", "1", "-r", "40", "-gray", "-png", pdf, dir.filePath("page")}, error);
    QImage image;
    // pdftoppm pads the page number to the width of the page count, so the name depends on how
    // long the report is.
    for (const char *name : {"page-1.png", "page-01.png", "page-001.png"}) {
        if (image.load(dir.filePath(name)))
            break;
    }
    ASSERT_FALSE(image.isNull()) << "pdftoppm made no image: " << error.toStdString();
    // Counts pixels darker than 160 on the grey scale of 0 to 255; 64 bits leave room for any
    // image size.
    qint64 dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    }
    // More than one pixel in a hundred must be dark. At 40 dpi an A4 page has roughly 155000
    // pixels, so about 1550 are needed.
    EXPECT_GT(dark, qint64(image.width()) * image.height() / 100) << "the first page is (nearly) blank";
}

TEST_F(FleetReportPrinterTest, AFileThatCannotBeWrittenIsRefusedWithItsReason)
{
    const FleetReport report = Fleet(1);
    QString error;
    // The parent folder is never created, so opening the output fails before any page is drawn.
    const QString pdf = dir.filePath("no-such-folder/report.pdf");
    EXPECT_FALSE(FleetReportPrinter::WritePdf(report.Html(), pdf, report.Title(), error));
    // The message has to name the file, since it is what the user gets to see.
    EXPECT_TRUE(error.contains(pdf)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
