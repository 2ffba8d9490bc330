// SPDX-License-Identifier: GPL-3.0-or-later
// The memory viewer: runs of differing bytes, the red marks on both sides,
// the side files and the comparison page, and dump text kept inert in HTML.
#include "DeviceFactory.h"
#include "frame/HtmlFile.h"
#include "advanced/EEPromViewer.h"
#include "LoggerTS.h"
#include "SimHarness.h"
#include "TestRadios.h"
#include "WizardDriver.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// Feeds pairs of radio memory images to the viewer and checks three results against each other:
// the list of differing runs, the HTML it leaves in the log folder, and the text in its two panes.
// Cases build images as byte vectors, wrap them with Radio(), hand them to the left and right
// setters, then read the outcome through Differences(), ReadLog() or the child text edits. The log
// folder is shared between cases, so a file left by one can still be there in the next. The
// declaration below lets a run list travel through a QVariant, which the data table's columns
// need.
Q_DECLARE_METATYPE(QList<EEPromViewer::Run>)

namespace {

// A 6620 radio's 256-byte image.
std::vector<char> Image()
{
    return RadioImage("6620TQ0200R0101", 0x55);
}

// The device is created from the full standard image, so its type does not depend on the bytes
// under test, and those bytes are put in afterwards. The returned pointer owns the device and is
// null if the factory made none.
EEPromViewer::DevicePtr Radio(const std::vector<char> &image)
{
    Device *radio = DeviceFactory::Get().CreateDevice(Image());
    if (radio)
        radio->Memory(image); // the exact bytes under test, short images included
    return EEPromViewer::DevicePtr(radio);
}

// A file that can't be opened gives an empty string, so callers check for emptiness before
// trusting a "does not contain" test. Text mode turns CRLF into a plain newline, which keeps the
// literal "\n" comparisons valid on Windows.
QString ReadLog(const QString &name)
{
    QFile file(QString::fromStdString(LoggerTS::Instance().LogPath()) + "/" + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

class EEPromViewerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runsAndMarks_data();
    void runsAndMarks();
    void eitherOrderGivesTheSameRuns();
    void dumpTextStaysText();
    void oneSideIsShownWithoutComparing();
    void simulatedRadiosDifferOnlyInTheMarkedRuns();
};

void EEPromViewerTest::initTestCase()
{
    // A failure here makes Qt Test skip all the cases below.
    QVERIFY(QFile::exists(HtmlFile::Path("eepromCompare.html")));
}

void EEPromViewerTest::runsAndMarks_data()
{
    QTest::addColumn<QList<int>>("changed"); // bytes of the right image that differ
    QTest::addColumn<int>("rightSize");
    QTest::addColumn<QList<EEPromViewer::Run>>("runs");
    QTest::addColumn<QStringList>("marked"); // the hex text inside each red span, in order

    QTest::newRow("identical") << QList<int>{} << 256 << QList<EEPromViewer::Run>{} << QStringList{};
    // Bytes 14 and 15 end row 0 and bytes 16 to 18 begin row 1, so five adjacent differences give
    // {14, 2} and {16, 3}. A mark includes the space after each byte, its last one too.
    QTest::newRow("0x0E to 0x12 split at the row end")
        << QList<int>{0x0E, 0x0F, 0x10, 0x11, 0x12} << 256 << QList<EEPromViewer::Run>{{14, 2}, {16, 3}}
        << QStringList{"00 00 ", "00 00 00 "};
    // Byte 4 is equal on both sides and must not be swallowed by a single run from 3 to 5.
    QTest::newRow("gap makes two runs") << QList<int>{3, 5} << 256 << QList<EEPromViewer::Run>{{3, 1}, {5, 1}}
                                        << QStringList{"00 ", "00 "};
    QTest::newRow("last byte") << QList<int>{255} << 256 << QList<EEPromViewer::Run>{{255, 1}} << QStringList{"00 "};
    // With 128 bytes on the right the last common index is 0x7F, which still counts; 0xA0 and 0xF0
    // lie past it and give no run.
    QTest::newRow("shorter right image compares the common bytes")
        << QList<int>{0x20, 0x7F, 0xA0, 0xF0} << 128 << QList<EEPromViewer::Run>{{0x20, 1}, {0x7F, 1}}
        << QStringList{"00 ", "00 "};
}

void EEPromViewerTest::runsAndMarks()
{
    QFETCH(QList<int>, changed);
    QFETCH(int, rightSize);
    QFETCH(QList<EEPromViewer::Run>, runs);
    QFETCH(QStringList, marked);

    // The left copy gets the zeros, which is why the expected marks read "00 ".
    std::vector<char> left = Image();
    for (int i : changed)
        left[size_t(i)] = 0x00;
    std::vector<char> right = Image();
    right.resize(size_t(rightSize));
    // The right side keeps 0xFF where the left has 0x00.

    EEPromViewer viewer;
    viewer.SetLeftDevice(Radio(left));
    viewer.SetRightDevice(Radio(right));
    QCOMPARE(viewer.Differences(), runs);

    const QString leftHtml = ReadLog("EEPromDiffLeft.html");
    const QString rightHtml = ReadLog("EEPromDiffRight.html");
    QVERIFY(!leftHtml.isEmpty() && !rightHtml.isEmpty());
    QVERIFY(leftHtml.startsWith("<table class=\"eeCompare\" style=\"font-family:Courier\">\n<tr><td>"));
    QVERIFY(leftHtml.endsWith("<tr><td></td></tr>\n</table>\n")); // the dump's last line break gives an empty row
    // 256 bytes at 16 per row make 16 rows, plus the empty one; a 128-byte right side gives 8 + 1
    // = 9.
    QCOMPARE(leftHtml.count("<tr><td>"), 17);
    QCOMPARE(rightHtml.count("<tr><td>"), rightSize / 16 + 1);

    // Excluding "<" from the capture keeps a match from running past its own closing tag into the
    // next span.
    static const QRegularExpression span("<span style=\"color:red\">([^<]*)</span>");
    QStringList leftMarks;
    for (auto it = span.globalMatch(leftHtml); it.hasNext();)
        leftMarks << it.next().captured(1);
    QCOMPARE(leftMarks, marked);
    // The right side is marked at the same places, over its own bytes.
    QCOMPARE(rightHtml.count("<span style=\"color:red\">"), runs.size());
    QCOMPARE(rightHtml.count("</span>"), runs.size());

    const QString page = ReadLog("EEPromDiff.html");
    QVERIFY(page.contains(leftHtml.trimmed()));
    QVERIFY(page.contains(rightHtml.trimmed()));
    QVERIFY(!page.contains("%LEFTDEVICE%") && !page.contains("%RIGHTDEVICE%"));

    auto *rightView = viewer.findChild<QTextEdit *>("eeRightView");
    QVERIFY(rightView);
    // A second device with the same bytes supplies the expected dump. Both texts are simplified
    // because only the content matters here, not the pane's spacing and line breaks.
    EEPromViewer::DevicePtr shown = Radio(right);
    QCOMPARE(rightView->toPlainText().simplified(), QString(*shown).simplified());
}

void EEPromViewerTest::eitherOrderGivesTheSameRuns()
{
    std::vector<char> left = Image();
    left[0x0E] = left[0x40] = 0x01;
    EEPromViewer first;
    first.SetRightDevice(Radio(Image()));
    first.SetLeftDevice(Radio(left));
    EEPromViewer second;
    second.SetLeftDevice(Radio(left));
    second.SetRightDevice(Radio(Image()));
    const QList<EEPromViewer::Run> expected{{0x0E, 1}, {0x40, 1}};
    QCOMPARE(first.Differences(), expected);
    QCOMPARE(second.Differences(), expected);
    // A new side replaces the old comparison.
    second.SetRightDevice(Radio(left));
    // Both sides now hold the same bytes, so runs kept from the earlier pair would show up here.
    QVERIFY(second.Differences().isEmpty());
}

void EEPromViewerTest::dumpTextStaysText()
{
    std::vector<char> left = Image();
    const std::string markup = "<script>x&\"'</i";
    // The 15 characters fill 0x20 to 0x2E, inside one 16-byte row, so the dump's text column shows
    // them unbroken.
    std::copy(markup.begin(), markup.end(), left.begin() + 0x20);
    EEPromViewer viewer;
    viewer.ShowLeftView(true);
    viewer.SetLeftDevice(Radio(left));
    viewer.SetRightDevice(Radio(Image()));

    for (const char *name : {"EEPromDiffLeft.html", "EEPromDiff.html"}) {
        const QString html = ReadLog(name);
        QVERIFY2(!html.isEmpty(), name);
        QVERIFY2(!html.contains("<script") && !html.contains("</i"), name);
        // Each "<" comes out as a dot, while ">", "&" and both quotes arrive as entities; the pane
        // below must show those as plain characters again.
        QVERIFY2(html.contains(".script&gt;x&amp;&quot;&#39;./i"), name);
    }
    auto *leftView = viewer.findChild<QTextEdit *>("eeLeftView");
    QVERIFY(leftView->toPlainText().contains(".script>x&\"'./i"));
    QVERIFY(leftView->isVisibleTo(&viewer));
}

void EEPromViewerTest::oneSideIsShownWithoutComparing()
{
    // Another case may have left a comparison page behind, which would defeat the check that none
    // is written for a single side.
    QFile::remove(QString::fromStdString(LoggerTS::Instance().LogPath()) + "/EEPromDiff.html");
    EEPromViewer viewer;
    auto *leftView = viewer.findChild<QTextEdit *>("eeLeftView");
    auto *rightView = viewer.findChild<QTextEdit *>("eeRightView");
    // isVisibleTo() asks whether the pane would show if the viewer did, so the window need not be
    // opened.
    QVERIFY(!leftView->isVisibleTo(&viewer));
    QVERIFY(rightView->isVisibleTo(&viewer));
    const EEPromViewer::DevicePtr radio = Radio(Image());
    viewer.SetRightDevice(radio);
    QVERIFY(viewer.Differences().isEmpty());
    QCOMPARE(rightView->toPlainText().simplified(), QString(*radio).simplified());
    QVERIFY(leftView->toPlainText().isEmpty());
    QVERIFY(!QFile::exists(QString::fromStdString(LoggerTS::Instance().LogPath()) + "/EEPromDiff.html"));
    viewer.ShowRightView(false);
    QVERIFY(!rightView->isVisibleTo(&viewer));
}

void EEPromViewerTest::simulatedRadiosDifferOnlyInTheMarkedRuns()
{
    SimHarness sim;
    SimHarness::Radio client;
    client.name = "client";
    SimHarness::Radio server;
    server.name = "server";
    server.role = "server";
    server.extra = QStringList{"channel=40", "sysid=9"};
    QString error;
    QVERIFY2(sim.Start({client, server}, {"--no-timing"}, &error), qPrintable(error));
    const QByteArray a = sim.Image("client");
    const QByteArray b = sim.Image("server");
    QCOMPARE(a.size(), 256);
    QCOMPARE(b.size(), 256);

    EEPromViewer viewer;
    viewer.ShowLeftView(true);
    viewer.SetLeftDevice(Radio(std::vector<char>(a.begin(), a.end())));
    viewer.SetRightDevice(Radio(std::vector<char>(b.begin(), b.end())));
    const QList<EEPromViewer::Run> runs = viewer.Differences();
    QVERIFY(!runs.isEmpty());
    // Every differing byte is in exactly one run, runs stay in their row and
    // are as long as they can be.
    QVector<bool> inRun(256, false);
    for (const EEPromViewer::Run &run : runs) {
        QVERIFY(run.second > 0);
        // First and last byte must share a row: {14, 2} ends at 15 and passes, {14, 3} would end
        // at 16 and fail.
        QCOMPARE(run.first / 16, (run.first + run.second - 1) / 16);
        for (int i = run.first; i < run.first + run.second; ++i)
            inRun[i] = true;
    }
    // Comparing in both directions catches a differing byte left out of the runs as well as an
    // equal byte drawn into one.
    for (int i = 0; i < 256; ++i)
        QCOMPARE(inRun[i], a[i] != b[i]);
    QCOMPARE(ReadLog("EEPromDiffLeft.html").count("<span style=\"color:red\">"), runs.size());
    QVERIFY(WizardDriver::WidgetShotIfAsked(viewer, "EEPromViewer", QSize(1100, 520)));
}

WIZARD_TEST_MAIN(EEPromViewerTest)
#include "EEPromViewerTest.moc"
