// The device finder panel and the scan content: a search over a simulated
// radio, the faces and the summary it leads to, and the selection rules.
#include "DeviceFactory.h"
#include "DeviceFinder.h"
#include "DevicesFound.h"
#include "FindDevicesContent.h"
#include "HtmlActionButton.h"
#include "NavigationContainer.h"
#include "Preferences.h"
#include "SearchManager.h"
#include "SerialSettings.h"
#include "SimHarness.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// A radio of the part-number text `part` on `port`, MAC address ending in `macTail`.
Device *Radio(const std::string &port, const std::string &part, char macTail)
{
    std::vector<char> image(256, char(0xFF));
    std::copy(part.begin(), part.end(), image.begin() + 0x90);
    const char mac[] = {0x00, 0x11, 0x22, 0x33, 0x44, macTail};
    std::copy(mac, mac + 6, image.begin() + 0x80);
    Device *radio = DeviceFactory::Get().CreateDevice(image);
    if (radio)
        radio->SerialSets(SerialSettings(port));
    return radio;
}

// The 256 bytes as a profile dump that mirelsim reads.
QByteArray Dump(const QByteArray &image)
{
    QByteArray text;
    for (int row = 0; row < image.size() / 16; ++row) {
        text += image.mid(row * 16, 16).toHex(' ');
        text += "    ................\n";
    }
    return text;
}

} // namespace

class DeviceFinderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void searchFindsTheSimulatedRadio();
    void portErrorShowsAnEntryThatIsNotARadio();
    void singleSelectionDeactivatesTheOthers();
    void sameModelOnlyDisablesOtherModels();
    void wideLayoutEntriesStillSelect();
    void summaryFollowsTheSelection();
};

void DeviceFinderTest::initTestCase()
{
    // Short replies from the simulator; enough margin for a loaded machine.
    Preferences::Instance().CommTimeout(150);
    QVERIFY(QFile::exists("./html/DeviceFoundButton.html"));
}

void DeviceFinderTest::searchFindsTheSimulatedRadio()
{
    // A radio whose part number holds markup characters: they must show as text.
    QByteArray image;
    {
        SimHarness probe;
        QString why;
        SimHarness::Radio radio;
        radio.name = "probe";
        QVERIFY2(probe.Start({radio}, {"--no-timing"}, &why), qPrintable(why));
        image = probe.Image("probe");
    }
    QCOMPARE(image.size(), 256);
    image.replace(0x96, 4, QByteArray("<b>&"));
    QTemporaryDir dir;
    const QString profile = dir.filePath("odd.prf");
    {
        QFile file(profile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Dump(image));
    }

    SimHarness sim;
    QString why;
    SimHarness::Radio radio;
    radio.name = "alpha";
    radio.extra = QStringList{"profile=" + profile};
    QVERIFY2(sim.Start({radio}, {"--no-timing"}, &why), qPrintable(why));
    const QString port = sim.PortPath("alpha");
    Preferences::Instance().AddExtraPort(port);
    // Only the simulated radio is searched: every other port is ignored.
    QStringList others = SerialSettings::AvailableSerialPorts();
    others.removeAll(port);
    Preferences::Instance().IgnoredPorts(others);

    SearchManager manager;
    manager.Trace(false);
    DevicesFound found;
    found.CheckFlags(32);
    NavigationContainer container;
    container.RightEnabled(false);
    FindDevicesContent content(container, &found, &manager, QString());
    content.FinderSingleSelection(true);
    DeviceFinder *finder = content.Finder();
    QSignalSpy selected(finder, &DeviceFinder::DeviceSelected);
    QSignalSpy complete(finder, &DeviceFinder::SearchComplete);

    TransitionEvent enter(TransitionEvent::Forward, 0);
    content.OnEnter(enter);
    QVERIFY(complete.wait(120000));
    Preferences::Instance().IgnoredPorts({});

    QCOMPARE(found.Count(), 1);
    QVERIFY(found.Contains(port));
    QVERIFY(found.IsSelected(port));
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), port);
    QCOMPARE(finder->Entries().size(), 1);
    HtmlActionButton *button = finder->Entries().first()->Button();
    QVERIFY(button->IsActivated());
    const QString identity = QString::fromStdString(found.FoundDevice(port)->Identity());
    QVERIFY2(identity.contains("<b>&"), qPrintable(identity));
    QVERIFY2(button->toPlainText().contains(identity), qPrintable(button->toPlainText()));
    QVERIFY(button->toHtml().contains("&lt;b&gt;&amp;"));
    QVERIFY(!button->toHtml().contains("<b>&"));
    QVERIFY(button->toPlainText().contains(port));
    QCOMPARE(finder->findChild<QLabel *>("deviceCount")->text(), QString("1 Brevant Found "));
    QVERIFY(finder->findChild<QPushButton *>("searchAllBtn")->isEnabled());
    // One selected radio where one is wanted: the success text and forward on.
    QVERIFY(finder->findChild<QTextEdit *>("status")->toPlainText().contains("Radio selected"));
    QVERIFY(container.IsRightEnabled());
    QVERIFY(container.IsLeftEnabled());
    QVERIFY(content.CanExit(enter));

    // Unselecting the radio takes forward away again.
    button->Deactivate();
    QVERIFY(!found.IsSelected(port));
    QVERIFY(!container.IsRightEnabled());
    QVERIFY(finder->findChild<QTextEdit *>("status")->toPlainText().contains("No radio selected"));
    QVERIFY(!content.CanExit(enter));
}

void DeviceFinderTest::portErrorShowsAnEntryThatIsNotARadio()
{
    DevicesFound found;
    SearchManager manager;
    DeviceFinder finder(&found, &manager, false);
    finder.CompactLayout(false);
    QSignalSpy selected(&finder, &DeviceFinder::DeviceSelected);
    QSignalSpy complete(&finder, &DeviceFinder::SearchComplete);
    SerialSettings broken(std::string("ttyBroken"));
    broken.Status(QSerialPort::ParityError);

    finder.DeviceError(broken);
    finder.DeviceError(broken);
    QCOMPARE(finder.Entries().size(), 1);
    HtmlActionButton *button = finder.Entries().first()->Button();
    QCOMPARE(button->toPlainText(), QString("ttyBroken\nParityError"));
    QCOMPARE(finder.findChild<QTextEdit *>("status")->toPlainText(), QString("Framing Error!!"));
    button->Activate();
    QCOMPARE(selected.size(), 0);
    QCOMPARE(found.SelectedCount(), 0);

    // A lost radio ends the panel's search.
    finder.DeviceLost(nullptr, broken);
    QCOMPARE(complete.size(), 1);
    QVERIFY(finder.findChild<QPushButton *>("searchAllBtn")->isEnabled());
    QCOMPARE(finder.findChild<QLabel *>("searchLabel")->text(), QString("No Devices Found"));
}

void DeviceFinderTest::singleSelectionDeactivatesTheOthers()
{
    DevicesFound found;
    found.Add(SerialSettings("ttyA"), Radio("ttyA", "6620TQ0200R0101", 1), false);
    found.Add(SerialSettings("ttyB"), Radio("ttyB", "6620TQ0200R0101", 2), false);
    SearchManager manager;
    DeviceFinder finder(&found, &manager, false);
    finder.singleSelection = true;
    QCOMPARE(finder.Entries().size(), 2);
    HtmlActionButton *a = finder.Entries().at(0)->Button();
    HtmlActionButton *b = finder.Entries().at(1)->Button();
    QSignalSpy unselected(&finder, &DeviceFinder::DeviceUnselected);

    a->Activate();
    QVERIFY(found.IsSelected("ttyA"));
    b->Activate();
    QVERIFY(!a->IsActivated());
    QVERIFY(!found.IsSelected("ttyA"));
    QVERIFY(found.IsSelected("ttyB"));
    QCOMPARE(found.SelectedCount(), 1);
    QCOMPARE(unselected.size(), 1);
    QCOMPARE(unselected.at(0).at(0).toString(), QString("ttyA"));
    QCOMPARE(finder.SelectedDevice().get(), found.FoundDevice("ttyB").get());

    // Without single selection both stay selected.
    finder.singleSelection = false;
    a->Activate();
    QVERIFY(b->IsActivated());
    QCOMPARE(found.SelectedCount(), 2);
    QCOMPARE(finder.SelectedDevice().get(), found.FoundDevice("ttyA").get());
}

void DeviceFinderTest::sameModelOnlyDisablesOtherModels()
{
    DevicesFound found;
    found.Add(SerialSettings("ttyA"), Radio("ttyA", "6620TQ0200R0101", 1), false);
    found.Add(SerialSettings("ttyB"), Radio("ttyB", "WN318010001", 2), false);
    found.Add(SerialSettings("ttyC"), Radio("ttyC", "6620TQ0200R0101", 3), false);
    QVERIFY(found.FoundDevice("ttyA")->Model() != found.FoundDevice("ttyB")->Model());
    SearchManager manager;
    DeviceFinder finder(&found, &manager, false);
    QVERIFY(finder.sameModelOnly);
    QCOMPARE(finder.Entries().size(), 3);
    HtmlActionButton *a = finder.Entries().at(0)->Button();
    HtmlActionButton *b = finder.Entries().at(1)->Button();
    HtmlActionButton *c = finder.Entries().at(2)->Button();

    a->Activate();
    QVERIFY(a->Enabled());
    QVERIFY(!b->Enabled());
    QVERIFY(c->Enabled());
    // A disabled entry cannot be clicked into the selection.
    QTest::mouseClick(b->viewport(), Qt::LeftButton);
    QVERIFY(!found.IsSelected("ttyB"));

    a->Deactivate();
    QVERIFY(a->Enabled() && b->Enabled() && c->Enabled());
    QCOMPARE(found.SelectedCount(), 0);

    // With the rule off nothing is disabled.
    finder.sameModelOnly = false;
    b->Activate();
    QVERIFY(a->Enabled() && c->Enabled());
}

void DeviceFinderTest::wideLayoutEntriesStillSelect()
{
    // The scan content switches to the wide layout: its entries must still select.
    DevicesFound found;
    found.Add(SerialSettings("ttyA"), Radio("ttyA", "6620TQ0200R0101", 1), true);
    found.Add(SerialSettings("ttyB"), Radio("ttyB", "6620TQ0200R0101", 2), false);
    SearchManager manager;
    DeviceFinder finder(&found, &manager, false);
    finder.CompactLayout(false);
    QCOMPARE(finder.Entries().size(), 2);
    QVERIFY(finder.Entries().at(0)->Button()->IsActivated());
    QVERIFY(!finder.Entries().at(1)->Button()->IsActivated());
    QSignalSpy selected(&finder, &DeviceFinder::DeviceSelected);
    finder.Entries().at(1)->Button()->Activate();
    QCOMPARE(selected.size(), 1);
    QVERIFY(found.IsSelected("ttyB"));
}

void DeviceFinderTest::summaryFollowsTheSelection()
{
    // Two radios where one is wanted: too many, forward off whatever is selected.
    DevicesFound found;
    found.Add(SerialSettings("ttyA"), Radio("ttyA", "6620TQ0200R0101", 1), false);
    found.Add(SerialSettings("ttyB"), Radio("ttyB", "6620TQ0200R0101", 2), false);
    found.CheckFlags(32);
    SearchManager manager;
    NavigationContainer container;
    FindDevicesContent content(container, &found, &manager, QString());
    DeviceFinder *finder = content.Finder();
    auto *status = finder->findChild<QTextEdit *>("status");
    QCOMPARE(finder->Entries().size(), 2);

    finder->Entries().at(0)->Button()->Activate();
    QVERIFY(status->toPlainText().contains("More than one radio"));
    QVERIFY(!container.IsRightEnabled());
    TransitionEvent forward(TransitionEvent::Forward, 0);
    TransitionEvent backward(TransitionEvent::Backward, 0);
    QVERIFY(content.CanExit(forward));
    QVERIFY(content.CanExit(backward));

    // Check flags 16 with a source of another model names the source's family.
    found.AddSource(found.FoundDevice("ttyB"));
    found.Add(SerialSettings("ttyC"), Radio("ttyC", "6680TQ0200R0101", 3), false);
    found.Add(SerialSettings("ttyB"), Radio("ttyB", "6680TQ0200R0101", 4), false);
    found.CheckFlags(16);
    finder->Entries().at(0)->Button()->Deactivate();
    QVERIFY2(status->toPlainText().contains("same model as the TQ6620"), qPrintable(status->toPlainText()));
    QVERIFY(!container.IsRightEnabled());
}

int main(int argc, char *argv[])
{
    QTemporaryDir data;
    qputenv("TUNEWRIGHT_DATA_DIR", data.path().toLocal8Bit());
    qputenv("TUNEWRIGHT_SETTINGS_FILE", (data.path() + "/settings.ini").toLocal8Bit());
    // The page texts live beside the program; from a bare test folder use the source tree's.
    if (!QFile::exists("./html/DeviceFoundButton.html"))
        QDir::setCurrent(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/../..");
    QApplication app(argc, argv);
    DeviceFinderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DeviceFinderTest.moc"
