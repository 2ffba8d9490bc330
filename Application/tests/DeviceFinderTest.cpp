// SPDX-License-Identifier: GPL-3.0-or-later
// The device finder panel and the scan content: searches over simulated radios
// plugged in and out, the faces, cards and summary they lead to, and the selection rules.
#include "BaseWizardPage.h"
#include "frame/HtmlFile.h"
#include "finder/DeviceFinder.h"
#include <tunewright/engine/DevicesFound.h>
#include "finder/FindDevicesContent.h"
#include "HtmlActionButton.h"
#include "NavigationContainer.h"
#include <tunewright/engine/PortProblem.h>
#include "Preferences.h"
#include <tunewright/engine/RadioSearch.h>
#include <tunewright/engine/ScanSummary.h>
#include <tunewright/engine/SearchManager.h>
#include "SerialSettings.h"
#include "SimHarness.h"
#include "TestRadios.h"
#include "Utilities.h"
#include "WizardDriver.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// The 256 bytes as a profile dump that mirelsim reads.
QByteArray Dump(const QByteArray &image)
{
    // Each row is 16 bytes as spaced hex followed by a fixed column of dots. The row count is an
    // integer division, so a 256-byte image gives 16 rows and a tail shorter than 16 bytes would
    // be dropped.
    QByteArray text;
    for (int row = 0; row < image.size() / 16; ++row) {
        text += image.mid(row * 16, 16).toHex(' ');
        text += "    ................\n";
    }
    return text;
}

// Only `extra` is searched: the machine's own serial ports are ignored.
void SearchOnly(const QStringList &extra)
{
    // Both settings live in the shared Preferences object and replace what was there, so they
    // outlast the call until cleanup() empties them. With an empty `extra` the search has no port
    // at all, which some tests rely on.
    Preferences::Instance().ExtraPorts(extra);
    QStringList machine;
    // The machine's ports are listed at the moment of the call, so this has to run before the page
    // is entered.
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        machine << info.portName();
    Preferences::Instance().IgnoredPorts(machine);
}

// An unplugged radio is still known to the simulator, which can give its port path before
// Control("plug ...") brings it up later.
SimHarness::Radio SimRadio(const QString &name, bool plugged = true, const QStringList &extra = {})
{
    SimHarness::Radio radio;
    radio.name = name;
    radio.extra = extra;
    if (!plugged)
        radio.extra << "plugged=no";
    return radio;
}

// A scan page's content over `found` and `manager`, as the wizard shows it.
struct ScanPage
{
    // The content is built with a reference to this container, so the container is declared first:
    // members are destroyed in reverse order, and the spy and the content go before it.
    NavigationContainer container;
    std::unique_ptr<FindDevicesContent> content;
    std::unique_ptr<QSignalSpy> complete;

    // Only the addresses of `found` and `manager` are passed on, so both must outlive the page.
    // The spy is set up here, before Enter(), so that no finished search goes uncounted.
    ScanPage(DevicesFound &found, SearchManager &manager)
    {
        content.reset(new FindDevicesContent(container, &found, &manager, QString()));
        complete.reset(new QSignalSpy(content->Finder(), &DeviceFinder::SearchComplete));
    }
    DeviceFinder *Finder() const { return content->Finder(); }
    // The widget is looked up by its object name. Renaming it in the panel makes findChild return
    // null, and the tests then crash here instead of failing with a message.
    QString Status() const { return Finder()->findChild<QTextEdit *>("status")->toPlainText(); }
    QPushButton *FindButton() const { return Finder()->findChild<QPushButton *>("searchAllBtn"); }
    void Enter()
    {
        TransitionEvent enter(TransitionEvent::Forward, 0);
        content->OnEnter(enter);
    }
    // `before` is the number of searches that had already ended: 0 after Enter(), 1 after the
    // first click on the search button, and so on. Comparing counts means a search that ended
    // before this call is accepted at once. The limit is two minutes.
    bool WaitForEnd(int before)
    {
        return QTest::qWaitFor([&] { return complete->size() > before; }, 120000);
    }
    // Gives null while the port has no entry. Tests use that both as a failure check and as a
    // condition to poll while a search is still adding entries.
    HtmlActionButton *EntryOf(const QString &port) const
    {
        for (const DeviceFinder::ElementPtr &entry : Finder()->Entries()) {
            if (entry->Name() == port)
                return entry->Button();
        }
        return nullptr;
    }
};

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. initTestCase() runs once before the
// tests and cleanup() after each test or row, so the settings a test makes in Preferences do not
// reach the next one.
class DeviceFinderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void searchFindsTheSimulatedRadio();
    void radiosPluggedInAfterStartAreFound();
    void secondScanAfterLeavingMidSearchEnds();
    void selectionMessages_data();
    void selectionMessages();
    void problemCardsSayWhatToDo_data();
    void problemCardsSayWhatToDo();
    void statusTextHasThePagesSize();
    void singleSelectionDeactivatesTheOthers();
    void sameModelOnlyDisablesOtherModels();
    void wideLayoutEntriesStillSelect();
    void summaryFollowsTheSelection();
    void leavingMidSearchLeavesTheNextPagesButtons();
    void radioIsSelectableWhileASilentPortIsSearched_data();
    void radioIsSelectableWhileASilentPortIsSearched();
    void countLineNamesRadios_data();
    void countLineNamesRadios();
    void portWithoutPermissionSaysWhatToRun();
    void noSerialPortSaysToPlugInAnAdapter();
    void scanPageInTheWindowTellsWhyNothingWasFound();
    void continueInTheWindowWhileASilentPortIsSearched();
    void lineSettingsThatAreAFifoDoNotStopTheSearch();
};

void DeviceFinderTest::initTestCase()
{
    // Short replies from the simulator; enough margin for a loaded machine.
    Preferences::Instance().CommTimeout(150);
    // A missing HTML file is reported here once: when initTestCase() fails, Qt Test does not run
    // the test functions.
    QVERIFY(QFile::exists(HtmlFile::Path("DeviceFoundButton.html")));
}

void DeviceFinderTest::searchFindsTheSimulatedRadio()
{
    // A radio whose part number holds markup characters: they must show as text.
    QByteArray image;
    {
        // A first simulator runs only to supply a valid 256-byte image to alter. The inner scope
        // ends it before the second simulator starts.
        SimHarness probe;
        QString why;
        SimHarness::Radio radio;
        radio.name = "probe";
        QVERIFY2(probe.Start({radio}, {"--no-timing"}, &why), qPrintable(why));
        image = probe.Image("probe");
    }
    QCOMPARE(image.size(), 256);
    // Four bytes are replaced by four characters, starting at offset 0x96 (150), so the image
    // keeps its 256 bytes and everything behind the change stays in place.
    image.replace(0x96, 4, QByteArray("<b>&"));
    QTemporaryDir dir;
    const QString profile = dir.filePath("odd.prf");
    {
        // The scope closes the file, which writes out its buffer, before the simulator is started
        // with it as a profile.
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
    // The port is made known first. It is then taken out of the list of available ports, and what
    // remains is ignored.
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
    // Forward starts off, so finding it on later proves that the page turned it on.
    container.RightEnabled(false);
    FindDevicesContent content(container, &found, &manager, QString());
    content.FinderSingleSelection(true);
    DeviceFinder *finder = content.Finder();
    // Both spies are connected before OnEnter() starts the search, so the automatic selection is
    // recorded too.
    QSignalSpy selected(finder, &DeviceFinder::DeviceSelected);
    QSignalSpy complete(finder, &DeviceFinder::SearchComplete);

    TransitionEvent enter(TransitionEvent::Forward, 0);
    content.OnEnter(enter);
    QVERIFY(complete.wait(120000));
    Preferences::Instance().IgnoredPorts({});

    QCOMPARE(found.Count(), 1);
    QVERIFY(found.Contains(port));
    // Nothing was clicked: a search that finds a single radio selects it by itself and reports
    // this with exactly one DeviceSelected signal, whose first argument is the port.
    QVERIFY(found.IsSelected(port));
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), port);
    QCOMPARE(finder->Entries().size(), 1);
    HtmlActionButton *button = finder->Entries().first()->Button();
    QVERIFY(button->IsActivated());
    const QString identity = QString::fromStdString(found.FoundDevice(port)->Identity());
    // Checks that the altered bytes really reached the identity. Without this the markup checks
    // below could pass on a radio with an ordinary part number.
    QVERIFY2(identity.contains("<b>&"), qPrintable(identity));
    QVERIFY2(button->toPlainText().contains(identity), qPrintable(button->toPlainText()));
    // Text that was escaped appears in the HTML as entities. Had it been inserted as markup, the
    // <b> would have turned into formatting and disappeared from the plain text.
    QVERIFY(button->toHtml().contains("&lt;b&gt;&amp;"));
    QVERIFY(!button->toHtml().contains("<b>&"));
    QVERIFY(button->toPlainText().contains(port));
    QCOMPARE(finder->findChild<QLabel *>("deviceCount")->text(), QString("1 Radio Found"));
    QVERIFY(finder->findChild<QPushButton *>("searchAllBtn")->isEnabled());
    // One selected radio where one is wanted: the success text and forward on.
    QVERIFY(finder->findChild<QTextEdit *>("status")->toPlainText().contains("Radio selected"));
    QVERIFY(container.IsRightEnabled());
    QVERIFY(container.IsLeftEnabled());
    QVERIFY(content.CanExit(enter));

    // Unselecting the radio takes forward away again.
    button->Deactivate();
    // One Deactivate() on the button has to reach the found set, the status text, the forward
    // button and CanExit(), so each of them is checked.
    QVERIFY(!found.IsSelected(port));
    QVERIFY(!container.IsRightEnabled());
    QVERIFY(finder->findChild<QTextEdit *>("status")->toPlainText().contains("No radio selected"));
    QVERIFY(!content.CanExit(enter));
}

void DeviceFinderTest::cleanup()
{
    // Qt Test calls this after a failed test as well, so a QVERIFY that returns early cannot leave
    // the machine's ports ignored for the tests that follow.
    Preferences::Instance().IgnoredPorts({});
    Preferences::Instance().ExtraPorts({});
}

void DeviceFinderTest::radiosPluggedInAfterStartAreFound()
{
    SimHarness sim;
    QString why;
    // The three radios start unplugged. One page and one manager then go through four searches,
    // and the number given to WaitForEnd() goes up from 0 to 3 with them.
    QVERIFY2(sim.Start({SimRadio("radio1", false), SimRadio("radio3", false), SimRadio("radio4", false)},
                       {"--no-timing"}, &why),
             qPrintable(why));
    const QStringList ports{sim.PortPath("radio1"), sim.PortPath("radio3"), sim.PortPath("radio4")};
    SearchOnly(ports);
    // The manager is made at program start, before any radio is plugged in.
    SearchManager manager;
    manager.Trace(false);
    DevicesFound found;
    found.CheckFlags(ScanSummary::ckOneRadio);
    ScanPage page(found, manager);

    page.Enter();
    QVERIFY(page.WaitForEnd(0));
    QCOMPARE(found.Count(), 0);
    // Every radio unplugged takes its port with it, as a USB adapter does.
    QVERIFY2(page.Status().contains("No serial port found"), qPrintable(page.Status()));

    // The simulator's reply is checked, so that a failed plug command is not mistaken for a search
    // that missed the radio.
    QVERIFY(sim.Control("plug radio1").startsWith("ok"));
    page.FindButton()->click();
    QVERIFY(page.WaitForEnd(1));
    // The whole list is compared, not just membership, so a leftover or doubled port would fail
    // too.
    QCOMPARE(found.Ports(), QList<QString>{ports[0]});
    QVERIFY(found.IsSelected(ports[0]));

    QVERIFY(sim.Control("plug radio3").startsWith("ok"));
    QVERIFY(sim.Control("plug radio4").startsWith("ok"));
    page.FindButton()->click();
    QVERIFY(page.WaitForEnd(2));
    // The radio from the earlier search is counted once more with the two new ones: the set holds
    // what the latest search found, without duplicates.
    QCOMPARE(found.Count(), 3);
    QCOMPARE(page.Finder()->Entries().size(), 3);
    QCOMPARE(page.Finder()->findChild<QLabel *>("deviceCount")->text(), QString("3 Radios Found"));

    // Two of them unplugged again: the one left is the radio selected, alone on the page.
    QVERIFY(sim.Control("unplug radio1").startsWith("ok"));
    QVERIFY(sim.Control("unplug radio4").startsWith("ok"));
    page.FindButton()->click();
    QVERIFY(page.WaitForEnd(3));
    // Radios that no longer answer must leave the set. Since one radio remains, it is selected
    // automatically again, although three were listed before.
    QCOMPARE(found.Ports(), QList<QString>{ports[1]});
    QVERIFY(found.IsSelected(ports[1]));
    QCOMPARE(page.Finder()->Entries().size(), 1);
    QVERIFY(page.EntryOf(ports[1])->IsActivated());
    QVERIFY(page.container.IsRightEnabled());
}

void DeviceFinderTest::secondScanAfterLeavingMidSearchEnds()
{
    SimHarness sim;
    QString why;
    // The silent radio opens but gives no answer, which keeps the search running long enough to
    // leave the page in the middle of it.
    QVERIFY2(sim.Start({SimRadio("mute", true, {"silent=on"}), SimRadio("radio1")}, {"--no-timing"}, &why),
             qPrintable(why));
    const QStringList ports{sim.PortPath("mute"), sim.PortPath("radio1")};
    SearchOnly(ports);
    // Held by pointer so that the second round can destroy the manager at a chosen moment, while
    // work of the abandoned search may still be under way.
    auto manager = std::make_unique<SearchManager>();
    manager->Trace(false);
    DevicesFound found;

    // Both rounds leave a page in mid-search. The first then expects a new page on the same
    // manager to finish its scan, and the second destroys the manager straight away.
    for (int round = 0; round < 2; ++round) {
        // Home while the page searches: the page goes, mid-search, and the set is emptied.
        found.Empty();
        auto leaving = std::make_unique<ScanPage>(found, *manager);
        int opened = 0;
        QObject::connect(leaving->Finder()->Search(), &RadioSearch::PortOpened, [&](SerialSettings) { ++opened; });
        leaving->Enter();
        // Waiting for an opened port makes sure the page is torn down while a port is in use, not
        // before the search has got going.
        QVERIFY(QTest::qWaitFor([&] { return opened > 0; }, 30000));
        QVERIFY(leaving->Finder()->Search()->Running());
        // The page goes first and the set is emptied after it, so the set is not changed under a
        // page that still shows it.
        leaving.reset();
        found.Empty();

        if (round == 1) {
            // The window closes right after: every query and engine goes on its own thread.
            manager.reset();
            break;
        }
        ScanPage again(found, *manager);
        again.Enter();
        // On a timeout the panel's own search label becomes the failure message, which tells how
        // far the scan got.
        QVERIFY2(again.WaitForEnd(0), qPrintable(again.Finder()->findChild<QLabel *>("searchLabel")->text()));
        // A finished scan gives the search and back buttons back, and it finds the answering radio
        // even though the silent port was searched as well.
        QVERIFY(again.FindButton()->isEnabled());
        QVERIFY(again.container.IsLeftEnabled());
        QVERIFY(found.Contains(ports[1]));
    }
}

void DeviceFinderTest::selectionMessages_data()
{
    // `radios` is how many of the three simulated radios are plugged in, `folderPort` adds a
    // folder to the searched ports, and `clicks` holds indexes of the radios to activate after the
    // search.
    QTest::addColumn<int>("radios");
    QTest::addColumn<bool>("folderPort");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("forward");

    // This row and the next differ only in the folder. With no radio plugged in there is no port
    // to search at all, while the folder counts as a port that was tried, so the text changes from
    // no port to no radio.
    QTest::newRow("no port") << 0 << false << QList<int>{} << "No serial port found" << false;
    QTest::newRow("none found") << 0 << true << QList<int>{} << "No radio found" << false;
    QTest::newRow("one found") << 1 << false << QList<int>{} << "Radio selected" << true;
    QTest::newRow("several found") << 3 << false << QList<int>{} << "No radio selected" << false;
    QTest::newRow("one of several selected") << 3 << false << QList<int>{1} << "Radio selected" << true;
    // The page is left without single selection here, so the second click adds to the selection
    // instead of moving it.
    QTest::newRow("two selected") << 3 << false << QList<int>{0, 2} << "More than one radio selected" << false;
    // The folder's card does not count as a radio: the one radio is still selected automatically.
    QTest::newRow("port-error entry present") << 1 << true << QList<int>{} << "Radio selected" << true;
}

void DeviceFinderTest::selectionMessages()
{
    QFETCH(int, radios);
    QFETCH(bool, folderPort);
    QFETCH(QList<int>, clicks);
    QFETCH(QString, says);
    QFETCH(bool, forward);

    SimHarness sim;
    QString why;
    // The three radios exist in each row and the count decides which are plugged in: with `radios`
    // at 1, only r0 is. The index of a click therefore means the same radio in each row.
    QList<SimHarness::Radio> specs{SimRadio("r0", radios > 0), SimRadio("r1", radios > 1), SimRadio("r2", radios > 2)};
    QVERIFY2(sim.Start(specs, {"--no-timing"}, &why), qPrintable(why));
    QStringList ports{sim.PortPath("r0"), sim.PortPath("r1"), sim.PortPath("r2")};
    // A folder sorts before the radios' links, so its card comes first.
    QTemporaryDir dir;
    const QString folder = dir.path();
    SearchOnly(folderPort ? QStringList{folder} + ports : ports);
    SearchManager manager;
    manager.Trace(false);
    DevicesFound found;
    found.CheckFlags(ScanSummary::ckOneRadio);
    ScanPage page(found, manager);

    page.Enter();
    QVERIFY(page.WaitForEnd(0));
    QCOMPARE(found.Count(), radios);
    // The clicks come after the search has ended, so they act on the final entries and on top of
    // any automatic selection.
    for (int i : clicks)
        page.EntryOf(ports[i])->Activate();

    QVERIFY2(page.Status().contains(says), qPrintable(page.Status()));
    QCOMPARE(page.container.IsRightEnabled(), forward);
    TransitionEvent ahead(TransitionEvent::Forward, 0);
    // The forward button and CanExit() are two separate ways to hold the user back, and they have
    // to agree.
    QCOMPARE(page.content->CanExit(ahead), forward);
    // What looks selected is what the found set holds as selected.
    for (const DeviceFinder::ElementPtr &entry : page.Finder()->Entries())
        QCOMPARE(entry->Button()->IsActivated(), found.IsSelected(entry->Name()));
    // The folder keeps its card so the user can read the reason, but the card is disabled and not
    // selected. The automatic choice has to skip it and fall on the radio, even though the
    // folder's card comes first.
    if (folderPort) {
        HtmlActionButton *card = page.EntryOf(folder);
        QVERIFY(card);
        QVERIFY(!card->IsActivated());
        QVERIFY(!card->Enabled());
        if (radios > 0)
            QVERIFY(page.EntryOf(ports[0])->IsActivated());
    }
}

void DeviceFinderTest::problemCardsSayWhatToDo_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");

    // The first column is a keyword, since the real path is only known once the test runs: the
    // folder is temporary and the busy port belongs to the simulator.
    QTest::newRow("folder") << "folder"
                            << "Not a serial port: a folder";
    QTest::newRow("console") << "console"
                             << "Not a serial port: a console terminal";
    QTest::newRow("in use") << "busy"
                            << "Port in use by another program";
}

void DeviceFinderTest::problemCardsSayWhatToDo()
{
    QFETCH(QString, kind);
    QFETCH(QString, says);

    SimHarness sim;
    QString why;
    QVERIFY2(sim.Start({SimRadio("radio1")}, {"--no-timing"}, &why), qPrintable(why));
    QTemporaryDir dir;
    QString port = kind == "folder" ? dir.path() : kind == "console" ? QString("/dev/tty") : sim.PortPath("radio1");
    // QSerialPort opens a port for exclusive use, so holding the radio's port here makes the
    // search's own attempt fail. The object lives to the end of the test, which keeps the port
    // taken during the whole search.
    QSerialPort other(sim.PortPath("radio1"));
    if (kind == "busy")
        QVERIFY2(other.open(QIODevice::ReadWrite), qPrintable(other.errorString()));
    SearchOnly({port});
    SearchManager manager;
    manager.Trace(false);
    DevicesFound found;
    ScanPage page(found, manager);

    page.Enter();
    QVERIFY(page.WaitForEnd(0));
    HtmlActionButton *card = page.EntryOf(port);
    QVERIFY(card);
    const QString face = card->toPlainText();
    QVERIFY2(face.contains(says), qPrintable(face));
    // The card has to name the port first, so that several problem cards can be told apart.
    QVERIFY2(face.startsWith(port), qPrintable(face));
    // No error names of the serial layer, no framing error for what is no framing error.
    QVERIFY2(!face.contains("Error"), qPrintable(face));
    QVERIFY2(!page.Status().contains("Framing"), qPrintable(page.Status()));
    QCOMPARE(found.Count(), 0);
}

void DeviceFinderTest::statusTextHasThePagesSize()
{
    DevicesFound found;
    // The last argument marks the radio as selected from the start. The status text is therefore
    // there as soon as the page is entered, with no simulator and no wait for a search.
    found.Add(SerialSettings("ttyA"), MakeRadio("ttyA", "6620TQ0200R0101", 1), true);
    found.CheckFlags(ScanSummary::ckOneRadio);
    SearchManager manager;
    ScanPage page(found, manager);
    page.Enter();
    QVERIFY(page.Status().contains("Radio selected"));
    auto *status = page.Finder()->findChild<QTextEdit *>("status");
    auto *title = page.content->findChild<QTextEdit *>("title");
    QVERIFY(status && title);
    // A text edit has a widget font and its document has a default font of its own. Both are
    // compared, because the visible text could differ in size with only one of them matching.
    QCOMPARE(status->font().pointSizeF(), title->font().pointSizeF());
    QCOMPARE(status->document()->defaultFont().pointSizeF(), title->document()->defaultFont().pointSizeF());
}

void DeviceFinderTest::singleSelectionDeactivatesTheOthers()
{
    DevicesFound found;
    found.Add(SerialSettings("ttyA"), MakeRadio("ttyA", "6620TQ0200R0101", 1), false);
    found.Add(SerialSettings("ttyB"), MakeRadio("ttyB", "6620TQ0200R0101", 2), false);
    SearchManager manager;
    DeviceFinder finder(&found, &manager, false);
    // The rule is a plain public field read when an entry is activated, so it can be switched
    // after the entries exist, as is done again further down.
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
    // Activating the second entry has to report the first as unselected exactly once, so listeners
    // hear about a change the user did not click directly.
    QCOMPARE(unselected.size(), 1);
    QCOMPARE(unselected.at(0).at(0).toString(), QString("ttyA"));
    // Pointers are compared: the finder hands out the very object held in the found set, not a
    // copy.
    QCOMPARE(finder.SelectedDevice().get(), found.FoundDevice("ttyB").get());

    // Without single selection both stay selected.
    finder.singleSelection = false;
    // The rule is off, so ttyB stays selected next to ttyA. SelectedDevice() can return only one
    // of the two, and here it is ttyA.
    a->Activate();
    QVERIFY(b->IsActivated());
    QCOMPARE(found.SelectedCount(), 2);
    QCOMPARE(finder.SelectedDevice().get(), found.FoundDevice("ttyA").get());
}

void DeviceFinderTest::sameModelOnlyDisablesOtherModels()
{
    DevicesFound found;
    found.Add(SerialSettings("ttyA"), MakeRadio("ttyA", "6620TQ0200R0101", 1), false);
    found.Add(SerialSettings("ttyB"), MakeRadio("ttyB", "WN318010001", 2), false);
    found.Add(SerialSettings("ttyC"), MakeRadio("ttyC", "6620TQ0200R0101", 3), false);
    // Checks the ground the test stands on: if both part numbers gave the same model, no entry
    // would have to be disabled.
    QVERIFY(found.FoundDevice("ttyA")->Model() != found.FoundDevice("ttyB")->Model());
    SearchManager manager;
    DeviceFinder finder(&found, &manager, false);
    QVERIFY(finder.sameModelOnly);
    QCOMPARE(finder.Entries().size(), 3);
    HtmlActionButton *a = finder.Entries().at(0)->Button();
    HtmlActionButton *b = finder.Entries().at(1)->Button();
    HtmlActionButton *c = finder.Entries().at(2)->Button();

    // The first selection fixes the model: ttyB with another model is disabled, while ttyC with
    // the same part number stays available.
    a->Activate();
    QVERIFY(a->Enabled());
    QVERIFY(!b->Enabled());
    QVERIFY(c->Enabled());
    // A disabled entry cannot be clicked into the selection.
    QTest::mouseClick(b->viewport(), Qt::LeftButton);
    QVERIFY(!found.IsSelected("ttyB"));

    a->Deactivate();
    // With the selection empty again there is no model to match, so the disabled entry has to come
    // back.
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
    found.Add(SerialSettings("ttyA"), MakeRadio("ttyA", "6620TQ0200R0101", 1), true);
    found.Add(SerialSettings("ttyB"), MakeRadio("ttyB", "6620TQ0200R0101", 2), false);
    SearchManager manager;
    DeviceFinder finder(&found, &manager, false);
    // The entries are read after the switch, so the checks apply to the buttons of the wide
    // layout. The selection made before it has to carry over to them.
    finder.CompactLayout(false);
    QCOMPARE(finder.Entries().size(), 2);
    QVERIFY(finder.Entries().at(0)->Button()->IsActivated());
    QVERIFY(!finder.Entries().at(1)->Button()->IsActivated());
    // Connected after the layout switch, so the single signal counted below comes from the click
    // on ttyB alone.
    QSignalSpy selected(&finder, &DeviceFinder::DeviceSelected);
    finder.Entries().at(1)->Button()->Activate();
    QCOMPARE(selected.size(), 1);
    QVERIFY(found.IsSelected("ttyB"));
}

void DeviceFinderTest::summaryFollowsTheSelection()
{
    // Two radios where one is wanted: the selection decides.
    DevicesFound found;
    found.Add(SerialSettings("ttyA"), MakeRadio("ttyA", "6620TQ0200R0101", 1), false);
    found.Add(SerialSettings("ttyB"), MakeRadio("ttyB", "6620TQ0200R0101", 2), false);
    found.CheckFlags(32);
    SearchManager manager;
    NavigationContainer container;
    FindDevicesContent content(container, &found, &manager, QString());
    DeviceFinder *finder = content.Finder();
    auto *status = finder->findChild<QTextEdit *>("status");
    QCOMPARE(finder->Entries().size(), 2);
    TransitionEvent enter(TransitionEvent::Forward, 0);
    content.OnEnter(enter);

    // No search is run in this test: the radios are already in the set, and the page's text and
    // buttons have to follow the clicks alone.
    finder->Entries().at(0)->Button()->Activate();
    QVERIFY(status->toPlainText().contains("Radio selected"));
    QVERIFY(container.IsRightEnabled());
    TransitionEvent forward(TransitionEvent::Forward, 0);
    TransitionEvent backward(TransitionEvent::Backward, 0);
    QVERIFY(content.CanExit(forward));
    // Going back is allowed whatever is selected; only leaving forward depends on the selection.
    QVERIFY(content.CanExit(backward));
    // Single selection is not switched on for this content, so this makes two selected radios, one
    // more than wanted, and forward is taken away.
    finder->Entries().at(1)->Button()->Activate();
    QVERIFY(status->toPlainText().contains("More than one radio selected"));
    QVERIFY(!container.IsRightEnabled());
    QVERIFY(!content.CanExit(forward));
    finder->Entries().at(1)->Button()->Deactivate();

    // Check flags 16 with a source of another model names the source's family.
    found.AddSource(found.FoundDevice("ttyB"));
    found.Add(SerialSettings("ttyC"), MakeRadio("ttyC", "6680TQ0200R0101", 3), false);
    // ttyB is added a second time, now with a 6680 part, after its earlier radio became the
    // source. The expected text still names the TQ6620, so the source keeps the radio it was
    // given.
    found.Add(SerialSettings("ttyB"), MakeRadio("ttyB", "6680TQ0200R0101", 4), false);
    found.CheckFlags(16);
    // Entry 0 was the last one selected. Unselecting it is a selection change, after which the
    // text is read with the new flags in force and nothing selected.
    finder->Entries().at(0)->Button()->Deactivate();
    QVERIFY2(status->toPlainText().contains("same model as the TQ6620"), qPrintable(status->toPlainText()));
    QVERIFY(!container.IsRightEnabled());
}

void DeviceFinderTest::leavingMidSearchLeavesTheNextPagesButtons()
{
    // A radio answers at once while a silent port is still walked; the user picks the
    // radio and moves on before the search ends.
    SimHarness sim;
    QString why;
    QVERIFY2(sim.Start({SimRadio("mute", true, {"silent=on"}), SimRadio("radio1")}, {"--no-timing"}, &why),
             qPrintable(why));
    const QStringList ports{sim.PortPath("mute"), sim.PortPath("radio1")};
    SearchOnly(ports);
    SearchManager manager;
    manager.Trace(false);
    DevicesFound found;
    found.CheckFlags(32);
    ScanPage page(found, manager);
    page.Enter();
    // The entry appears while the search is still going, so the test polls for it instead of
    // waiting for the end of the search.
    QVERIFY(QTest::qWaitFor([&] { return page.EntryOf(ports[1]) != nullptr; }, 60000));
    QVERIFY(page.Finder()->Search()->Running());
    page.EntryOf(ports[1])->Activate();
    QVERIFY(page.container.IsRightEnabled());

    TransitionEvent forward(TransitionEvent::Forward, 0);
    QVERIFY(page.content->CanExit(forward));
    // Follows the order of a page change: CanExit() is asked first, then OnExit() tells the
    // content that it is no longer the current page.
    page.content->OnExit(forward);
    // The next page starts with its own button states.
    page.container.RightEnabled(false);
    // The search still running would normally end by setting both buttons, and with one radio
    // selected it would turn forward on. After OnExit() it must leave them as they are here.
    page.container.LeftEnabled(false);
    QVERIFY(page.WaitForEnd(0));
    QVERIFY(!page.Finder()->Search()->Running());
    QVERIFY(!page.container.IsRightEnabled());
    QVERIFY(!page.container.IsLeftEnabled());
    // The late end of the search must not undo the user's choice either.
    QCOMPARE(found.SelectedCount(), 1);
    QVERIFY(found.Contains(ports[1]));
}

void DeviceFinderTest::radioIsSelectableWhileASilentPortIsSearched_data()
{
    // The rows give the number of answering radios and what must hold once the search has ended,
    // silent port included.
    QTest::addColumn<int>("radios");
    QTest::addColumn<bool>("selectedAtEnd");
    QTest::addColumn<QString>("saysAtEnd");

    // One radio: selected and Continue on as soon as it answers, long before the silent port is done.
    QTest::newRow("one radio") << 1 << true << "Radio selected";
    // A second radio takes the automatic choice back: the user picks one, as after any search of two.
    QTest::newRow("two radios") << 2 << false << "No radio selected";
}

void DeviceFinderTest::radioIsSelectableWhileASilentPortIsSearched()
{
    QFETCH(int, radios);
    QFETCH(bool, selectedAtEnd);
    QFETCH(QString, saysAtEnd);

    // A port that opens but never answers, like a machine's empty built-in serial port.
    SimHarness sim;
    QString why;
    // radio2 is always known to the simulator but plugged in only for the second row, so the ports
    // list and its indexes stay the same for both.
    QVERIFY2(sim.Start({SimRadio("mute", true, {"silent=on"}), SimRadio("radio1"), SimRadio("radio2", radios > 1)}, {},
                       &why),
             qPrintable(why));
    const QStringList ports{sim.PortPath("mute"), sim.PortPath("radio1"), sim.PortPath("radio2")};
    SearchOnly(ports);
    SearchManager manager;
    manager.Trace(false);
    DevicesFound found;
    found.CheckFlags(ScanSummary::ckOneRadio);
    ScanPage page(found, manager);
    page.content->FinderSingleSelection(true);

    // The state right after each radio's report, while the silent port is still searched.
    struct Seen
    {
        QString port;
        bool searching;
        bool forward;
        int selected;
    };
    QList<Seen> seen;
    // Qt calls the slots of a signal in the order they were connected. This one is connected once
    // the page is built, because it has to see the set and the buttons after the page has dealt
    // with the same report.
    QObject::connect(page.Finder()->Search(), &RadioSearch::PortEnded, [&](RadioSearch::PortResult result) {
        // Only answers from radios are recorded, so the silent port's own result adds nothing and
        // the list ends up with one record per radio.
        if (result.outcome == RadioSearch::PortOutcome::Found)
            seen << Seen{result.port,
                         page.Finder()->Search()->Result(ports[0]).outcome == RadioSearch::PortOutcome::Pending,
                         page.container.IsRightEnabled(), found.SelectedCount()};
    });
    page.Enter();
    QVERIFY(page.WaitForEnd(0));

    QCOMPARE(seen.size(), radios);
    // Guards the meaning of the test: if the silent port had already ended, the checks below would
    // say nothing about selecting during a search.
    QVERIFY2(seen[0].searching, "the silent port ended before the radio answered");
    QVERIFY(seen[0].forward);
    QCOMPARE(seen[0].selected, 1);
    // The second answer makes the choice ambiguous, so the automatic selection drops from 1 to 0
    // and forward goes off again, still before the search ends.
    if (radios > 1) {
        QVERIFY(!seen[1].forward);
        QCOMPARE(seen[1].selected, 0);
    }
    QCOMPARE(found.Count(), radios);
    QCOMPARE(found.SelectedCount(), selectedAtEnd ? 1 : 0);
    QCOMPARE(page.container.IsRightEnabled(), selectedAtEnd);
    QVERIFY2(page.Status().contains(saysAtEnd), qPrintable(page.Status()));
    for (const DeviceFinder::ElementPtr &entry : page.Finder()->Entries())
        QCOMPARE(entry->Button()->IsActivated(), found.IsSelected(entry->Name()));
}

void DeviceFinderTest::countLineNamesRadios_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("family");

    // These part numbers have the digits before the letters, while the family has them the other
    // way round: 6620TQ0200R0101 has to show as TQ6620.
    QTest::newRow("TQ6620") << "6620TQ0200R0101"
                            << "TQ6620";
    QTest::newRow("PK6620") << "6620PK0200R0101"
                            << "PK6620";
    QTest::newRow("TQ6680") << "6680TQ0200R0101"
                            << "TQ6680";
    QTest::newRow("PK6680") << "6680PK0200R0101"
                            << "PK6680";
    QTest::newRow("HJ5530") << "5530HJ2400C0301"
                            << "HJ5530";
    // Here the part number already begins with the family, so WN318240001 shows as WN318 with
    // nothing swapped.
    QTest::newRow("WN318") << "WN318240001"
                           << "WN318";
    QTest::newRow("PK318") << "PK318240002"
                           << "PK318";
    QTest::newRow("HJ7750") << "7750HJ3300D0101"
                            << "HJ7750";
    QTest::newRow("PK7750") << "7750PK3300E0101"
                            << "PK7750";
}

void DeviceFinderTest::countLineNamesRadios()
{
    QFETCH(QString, part);
    QFETCH(QString, family);

    DevicesFound found;
    // Added before the content is built, so the count and the entry have to come from the set as
    // it is at construction.
    found.Add(SerialSettings("ttyA"), MakeRadio("ttyA", part.toStdString(), 1), false);
    SearchManager manager;
    NavigationContainer container;
    FindDevicesContent content(container, &found, &manager, QString());
    DeviceFinder *finder = content.Finder();
    auto *count = finder->findChild<QLabel *>("deviceCount");
    // Counted from the start, not only after a search.
    QCOMPARE(count->text(), QString("1 Radio Found"));
    QCOMPARE(finder->Entries().size(), 1);
    QVERIFY2(finder->Entries().first()->Button()->toPlainText().contains(family),
             qPrintable(finder->Entries().first()->Button()->toPlainText()));

    // The set is changed directly, without a search, so the count line is refreshed by an explicit
    // call. Two radios also switch the wording to the plural.
    found.Add(SerialSettings("ttyB"), MakeRadio("ttyB", part.toStdString(), 2), false);
    finder->ShowFoundCount();
    QCOMPARE(count->text(), QString("2 Radios Found"));
}

void DeviceFinderTest::portWithoutPermissionSaysWhatToRun()
{
    // Root may open every port, so the search's report of such a port is given to the panel
    // as the search would give it.
    SearchOnly({});
    SearchManager manager;
    DevicesFound found;
    found.CheckFlags(ScanSummary::ckOneRadio);
    ScanPage page(found, manager);
    page.Enter();
    // The real search, which has no ports, is allowed to end first. Its signals can then not mix
    // with the ones sent by hand below.
    QVERIFY(page.WaitForEnd(0));

    const QString port = "/dev/ttyUSB7";
    RadioSearch::PortResult result;
    result.port = port;
    result.outcome = RadioSearch::PortOutcome::NoPermission;
    result.error = QSerialPort::PermissionError;
    result.text = PortProblem::NoPermission(port);
    RadioSearch *search = page.Finder()->Search();
    // The order is that of a search: the ports about to be tried, a result for each, then all
    // results together. The panel makes its card from the port's result and needs the end to
    // settle the headline.
    emit search->Started({port});
    emit search->PortEnded(result);
    emit search->Ended({result});

    HtmlActionButton *card = page.EntryOf(port);
    QVERIFY(card);
    QVERIFY(!card->Enabled());
    const QString face = card->toPlainText();
    QVERIFY2(face.startsWith(port), qPrintable(face));
    QVERIFY2(face.contains("No permission to open this port"), qPrintable(face));
    QVERIFY2(face.contains("sudo adduser $USER dialout"), qPrintable(face));
    QVERIFY2(face.contains("log in again"), qPrintable(face));
    // The tooltip carries the problem text unchanged, while the card's face also has the port in
    // front.
    QCOMPARE(card->toolTip(), result.text);

    // The headline of the page says it too, not "No radio found".
    const QString status = page.Status();
    QVERIFY2(status.contains("No permission to open the serial port"), qPrintable(status));
    QVERIFY2(status.contains("sudo adduser $USER dialout"), qPrintable(status));
    QVERIFY2(status.contains(port), qPrintable(status));
    QVERIFY2(!status.contains("No radio found"), qPrintable(status));
    QVERIFY(!page.container.IsRightEnabled());
}

void DeviceFinderTest::noSerialPortSaysToPlugInAnAdapter()
{
    // Every port of the machine ignored and no other: an empty list of ports to search.
    SearchOnly({});
    SearchManager manager;
    DevicesFound found;
    found.CheckFlags(ScanSummary::ckOneRadio);
    ScanPage page(found, manager);
    page.Enter();
    // A search over an empty list still has to report its end, otherwise the page would wait and
    // the search button would stay off.
    QVERIFY(page.WaitForEnd(0));
    QVERIFY2(page.Status().contains("No serial port found"), qPrintable(page.Status()));
    QVERIFY2(page.Status().contains("Plug in the USB serial adapter"), qPrintable(page.Status()));
    QVERIFY(!page.container.IsRightEnabled());
    QVERIFY(page.FindButton()->isEnabled());
    // Zero takes the plural form, just as two does.
    QCOMPARE(page.Finder()->findChild<QLabel *>("deviceCount")->text(), QString("0 Radios Found"));
    QVERIFY(page.Finder()->Entries().isEmpty());
}

void DeviceFinderTest::scanPageInTheWindowTellsWhyNothingWasFound()
{
    // The first scan page of a set-up, in the window, with no port to search, then with a
    // port this user may not open (the report given to the page's search as it would give it).
    WizardDriver driver;
    // The window is opened first, and the ports are restricted before the walk reaches the scan
    // page, where the search starts.
    QVERIFY2(driver.OpenWindow(), qPrintable(driver.Error()));
    SearchOnly({});
    // Each step names the page it has to arrive at, so a change in the order of the wizard's pages
    // fails at that step with the driver's error text.
    QVERIFY2(driver.Forward("ControlPage"), qPrintable(driver.Error()));
    QVERIFY2(driver.Click("firstTimer"), qPrintable(driver.Error()));
    QVERIFY2(driver.Forward("OneRadioWarningPage"), qPrintable(driver.Error()));
    QVERIFY2(driver.Forward("FindSourcesDevicesPage"), qPrintable(driver.Error()));
    DeviceFinder *finder = driver.Finder();
    QVERIFY(finder);
    auto *status = finder->findChild<QTextEdit *>("status");
    // The search ends from the event loop, so the text is polled for instead of being read once.
    QTRY_VERIFY2(status->toPlainText().contains("No serial port found"), qPrintable(status->toPlainText()));
    QVERIFY(!status->isHidden());
    QVERIFY(!driver.Wizard()->IsRightEnabled());
    QVERIFY(driver.ShotIfAsked("scan-no-serial-port"));

    const QString port = "/dev/ttyUSB0";
    RadioSearch::PortResult result;
    result.port = port;
    result.outcome = RadioSearch::PortOutcome::NoPermission;
    result.error = QSerialPort::PermissionError;
    result.text = PortProblem::NoPermission(port);
    // The same three signals as in the test of the panel alone, now in the real window. The text
    // is checked right after them, without polling, so the panel has to react during the emit.
    emit finder->Search()->Started({port});
    emit finder->Search()->PortEnded(result);
    emit finder->Search()->Ended({result});
    QVERIFY2(status->toPlainText().contains("No permission to open the serial port"),
             qPrintable(status->toPlainText()));
    QVERIFY(finder->Entries().size() == 1);
    QVERIFY(finder->Entries().first()->Button()->toPlainText().contains("sudo adduser $USER dialout"));
    QVERIFY(!driver.Wizard()->IsRightEnabled());
    QVERIFY(driver.ShotIfAsked("scan-no-permission"));
}

void DeviceFinderTest::continueInTheWindowWhileASilentPortIsSearched()
{
    WizardDriver driver;
    // The radios are started before the window opens, so their ports exist by the time the scan
    // page searches.
    QVERIFY2(driver.StartRadios({SimRadio("mute", true, {"silent=on"}), SimRadio("radio1")}, {}),
             qPrintable(driver.Error()));
    QVERIFY2(driver.OpenWindow(), qPrintable(driver.Error()));
    QVERIFY2(driver.Forward("ControlPage"), qPrintable(driver.Error()));
    QVERIFY2(driver.Click("firstTimer"), qPrintable(driver.Error()));
    QVERIFY2(driver.Forward("OneRadioWarningPage"), qPrintable(driver.Error()));
    QVERIFY2(driver.Forward("FindSourcesDevicesPage"), qPrintable(driver.Error()));
    // Forward comes on without any click. That the search is still running afterwards shows that
    // it came on before the silent port was done.
    QVERIFY2(driver.WaitForRightEnabled(), qPrintable(driver.Error()));
    QVERIFY2(driver.Finder()->Search()->Running(), "the silent port ended before the radio was selectable");
    QVERIFY(driver.Found()->IsSelected(driver.PortPath("radio1")));
    QCOMPARE(driver.Finder()->findChild<QLabel *>("deviceCount")->text(), QString("1 Radio Found"));
    QVERIFY(driver.ShotIfAsked("scan-radio-found-while-searching"));
}

void DeviceFinderTest::lineSettingsThatAreAFifoDoNotStopTheSearch()
{
    // Opening a FIFO nobody writes to for reading waits for ever: the page would freeze.
    const QString path = Utilities::FindWritable(".") + "/LineSettings.txt";
    // A file left at this path would make mkfifo fail, since it does not replace an existing one.
    QFile::remove(path);
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    SimHarness sim;
    QString why;
    QVERIFY2(sim.Start({SimRadio("radio1")}, {}, &why), qPrintable(why));
    SearchOnly({sim.PortPath("radio1")});
    // Switched on before the manager and the page are made, so that the remembered settings file,
    // now a FIFO, matters to the search.
    Preferences::Instance().RememberLineSettings(true);
    SearchManager manager;
    manager.Trace(false);
    DevicesFound found;
    found.CheckFlags(ScanSummary::ckOneRadio);
    ScanPage page(found, manager);
    page.Enter();
    // The result is kept instead of being verified here. A failing QVERIFY returns at once and
    // would leave the FIFO on disk for later tests.
    const bool ended = page.WaitForEnd(0);
    struct stat st
    {};
    // lstat looks at the path without opening it, so the check itself cannot block. It has to come
    // before the removal, and it shows that the search did not replace the FIFO with an ordinary
    // file.
    const bool stillFifo = ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    QFile::remove(path);
    QVERIFY(ended);
    QVERIFY(found.IsSelected(sim.PortPath("radio1")));
    QVERIFY(page.container.IsRightEnabled());
    QVERIFY(stillFifo);
}

// The test class is declared in a source file and uses Q_OBJECT, so the moc output has to be
// included after it, at the very end, for its signals and slots to be defined.
WIZARD_TEST_MAIN(DeviceFinderTest)

#include "DeviceFinderTest.moc"
