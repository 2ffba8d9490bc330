// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration summary: radio blocks of the sources and targets, the
// optional values on the page and in the document, the document written and
// opened, the found set emptied on leaving, and radio text kept as text.
#include "summary/ConfigurationSummaryContent.h"
#include "frame/HtmlFile.h"
#include "config/ConfirmationSideBar.h"
#include <tunewright/engine/DevicesFound.h>
#include "HtmlActionButton.h"
#include "NavigationContainer.h"
#include "SerialSettings.h"
#include "SimHarness.h"
#include <tunewright/engine/SummaryDocument.h>
#include "TestRadios.h"
#include "frame/TransitionEvent.h"
#include "WizardDriver.h"

#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// A radio on `port`: `part` is the part-number text, `client` its mode.
Device *Radio(const std::string &port, const std::string &part, bool client, char macTail)
{
    // The tail becomes the last byte of the MAC address, so different tails give radios that can
    // be told apart. A null result is handed on to the caller untouched.
    Device *radio = MakeRadio(port, part, macTail);
    if (radio) {
        radio->Mode(client);
        // Fixed values that the document check looks for later as the cells 42 and 20.
        radio->SystemId(42);
        radio->RfChannel(20);
    }
    return radio;
}

// One radio of a test: part number and client mode.
struct Spec
{
    // The full part-number text: 6620TQ0200R0101 shows up as TQ6620 in the titles.
    QString part;
    bool client;
};

} // namespace

// Lets a list of specs travel through the test table, whose cells are stored as QVariant.
Q_DECLARE_METATYPE(QList<Spec>)

// Stands in for the desktop's opener ("xdg-open") on PATH while it lives: it writes
// what it was asked to open to a file and ends with the given code. Without an exit
// code no opener is there at all.
class FakeOpener
{
public:
    // The old PATH is saved in the initialiser list, before the body replaces it. PATH belongs to
    // the whole process, so the change reaches everything started while the object lives.
    explicit FakeOpener(int exitCode = -1) : m_path(qgetenv("PATH"))
    {
        if (exitCode >= 0) {
            QFile script(m_dir.filePath("xdg-open"));
            if (script.open(QIODevice::WriteOnly)) {
                // The first placeholder is the log path and the second the exit code, so 3 gives a
                // script ending in "exit 3". Each call appends a line. The script still runs with
                // the reduced PATH because the shell is named in full and echo is built into it.
                script.write(QString("#!/bin/sh\necho \"$1\" >> '%1'\nexit %2\n").arg(Log()).arg(exitCode).toUtf8());
                script.close();
                // Without the execute permission the script would not count as a program when PATH
                // is searched.
                script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            }
        }
        // Only this folder: no opener of the machine is found.
        qputenv("PATH", m_dir.path().toUtf8());
    }
    // The destructor body runs before the members are destroyed, so PATH is back before the
    // temporary folder disappears.
    ~FakeOpener() { qputenv("PATH", m_path); }
    QString Log() const { return m_dir.filePath("opened.txt"); }
    QString Opened() const
    {
        QFile file(Log());
        // A log that does not exist means the opener was never run and gives an empty string.
        // Trimming drops the newline that echo adds.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

private:
    // Holds both the script and its log, and removes them when the object goes.
    QTemporaryDir m_dir;
    // Raw bytes, so that PATH is put back exactly as it was.
    QByteArray m_path;
};

// Tests the summary page without the wizard around it: a DevicesFound set is filled, a
// ConfigurationSummaryContent is built on it, and its two tables and saved document are inspected.
// The set must be filled first, because the tables are read straight after construction in several
// tests. Some tests make radios in memory through Fill, others read them from a SimHarness.
class ConfigurationSummaryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void summaryOfTheWorkflow_data();
    void summaryOfTheWorkflow();
    void optionalStretchNeedsBothMarkers_data();
    void optionalStretchNeedsBothMarkers();
    void radioTextIsEscaped();
    void emptySlotSaysUnknown();
    void leavingEmptiesTheSet_data();
    void leavingEmptiesTheSet();
    void simulatedNetworkIsSummarised();
    void sideBarShowsTheSelectedRadio();
    void summaryIsShownInTheProgramAndTheBrowserOffered_data();
    void summaryIsShownInTheProgramAndTheBrowserOffered();

private:
    // Presses "Display Configuration" and waits for the print preview with its pages.
    static QPrintPreviewDialog *Display(ConfigurationSummaryContent &content);
    // Fills `found` with the sources and targets; false when a radio could not be made.
    bool Fill(DevicesFound &found, const QList<Spec> &sources, const QList<Spec> &targets);
};

void ConfigurationSummaryTest::initTestCase()
{
    // Runs once before the tests, and a failure here skips them all. A template that was not found
    // would otherwise surface as puzzling text mismatches later.
    QVERIFY(QFile::exists(HtmlFile::Path("PointToPointServerConfirmContent.html")));
    QVERIFY(QFile::exists(HtmlFile::Path("ConfigSummary.html")));
}

QPrintPreviewDialog *ConfigurationSummaryTest::Display(ConfigurationSummaryContent &content)
{
    // The click is invoked by name on the button object, with no mouse or visible page needed. A
    // missing button makes the call return false.
    if (!QMetaObject::invokeMethod(content.findChild<QObject *>("configReview"), "clicked"))
        return nullptr;
    // The preview is looked for as soon as the click returns, so the page has to open it without
    // blocking until it is closed.
    QPrintPreviewDialog *preview = content.Preview();
    if (!preview || preview->objectName() != "summaryPreview" || !preview->isVisible())
        return nullptr;
    auto *pages = preview->findChild<QPrintPreviewWidget *>();
    // Pages are laid out after the dialog appears, so the event loop runs for up to ten seconds
    // until there is at least one.
    if (!pages || !QTest::qWaitFor([&] { return pages->pageCount() > 0; }, 10000))
        return nullptr;
    return preview;
}

bool ConfigurationSummaryTest::Fill(DevicesFound &found, const QList<Spec> &sources, const QList<Spec> &targets)
{
    // Counts on through both passes and is never reset, so ports and MAC addresses stay unique
    // across sources and targets.
    char tail = 1;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Spec &spec : pass == 0 ? sources : targets) {
            // Built before the next line advances the counter, so port tty1 goes with the MAC
            // address ending in 01. One source and one target become tty1 and tty2.
            const std::string port = "tty" + std::to_string(int(tail));
            Device *radio = Radio(port, spec.part.toStdString(), spec.client, tail++);
            // Radios added before the failure stay in the set, so a caller must not go on after
            // false.
            if (!radio)
                return false;
            // The device goes into the set first and is then looked up by port, so sources and
            // targets use the pointer the set itself holds.
            found.Add(SerialSettings(port), radio, true);
            const DevicesFound::DevicePtr ptr = found.Entry(QString::fromStdString(port)).device;
            if (pass == 0)
                found.AddSource(ptr);
            else
                found.AddTarget(ptr);
        }
    }
    // Catches an entry that was dropped or merged on the way in, which would make the counts in
    // the tests meaningless.
    return found.Sources().size() == sources.size() && found.Targets().size() == targets.size();
}

void ConfigurationSummaryTest::summaryOfTheWorkflow_data()
{
    QTest::addColumn<int>("workflow");
    QTest::addColumn<QList<Spec>>("sources");
    QTest::addColumn<QList<Spec>>("targets");
    QTest::addColumn<QString>("networkType");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("titles"); // the blocks' titles in document order
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<bool>("optionalOnPage");

    const QString tq = "6620TQ0200R0101";
    const QString peer = "6680TQ0200R0101";
    // The source is the client here, and the source's block comes first in the document.
    QTest::newRow("point to point") << 4 << QList<Spec>{{tq, true}} << QList<Spec>{{tq, false}} << "Point To Point" << 2
                                    << QStringList{"Client: TQ6620", "Server: TQ6620"}
                                    << QStringList{"Client", "Server"} << false;
    // One source and three targets make a total of 4. The repeated client title must appear three
    // times in the second table and once per client in the document.
    QTest::newRow("point to multipoint, three clients")
        << 6 << QList<Spec>{{tq, false}} << QList<Spec>{{tq, true}, {tq, true}, {tq, true}} << "Point To Multipoint"
        << 4 << QStringList{"Server: TQ6620", "Client: TQ6620", "Client: TQ6620", "Client: TQ6620"}
        << QStringList{"Server", "Client", "Client", "Client"} << false;
    // One peer has client mode set and the other has not, yet both must be titled and labelled
    // Peer.
    QTest::newRow("peers whatever their mode")
        << 5 << QList<Spec>{{peer, true}} << QList<Spec>{{peer, false}} << "Point To Point" << 2
        << QStringList{"Peer: TQ6680", "Peer: TQ6680"} << QStringList{"Peer", "Peer"} << false;
    // A clone titles its blocks Original and New, while the role cells still give the real role,
    // Client for both. It is the one row that expects the optional values in the page's tables.
    QTest::newRow("clone keeps optional values on the page")
        << 9 << QList<Spec>{{tq, true}} << QList<Spec>{{tq, true}} << "Point To Point" << 2
        << QStringList{"Original: TQ6620", "New: TQ6620"} << QStringList{"Client", "Client"} << true;
}

void ConfigurationSummaryTest::summaryOfTheWorkflow()
{
    QFETCH(int, workflow);
    QFETCH(QList<Spec>, sources);
    QFETCH(QList<Spec>, targets);
    QFETCH(QString, networkType);
    QFETCH(int, total);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, roles);
    QFETCH(bool, optionalOnPage);

    DevicesFound found;
    QVERIFY(Fill(found, sources, targets));
    NavigationContainer container;
    container.workflow = workflow;
    // Built after the set and the container it refers to, so it is also destroyed before them.
    ConfigurationSummaryContent content(container, &found, nullptr);
    auto *bar = content.findChild<ConfirmationSideBar *>();
    QVERIFY(bar);
    QVERIFY(bar->SelectedOnly() && bar->CompactLayout());
    // The radios are in the tables now: no empty side bar beside them.
    TransitionEvent enter(TransitionEvent::Forward, 0);
    // Called by hand, because no wizard is there to send the event.
    content.OnEnter(enter);
    QVERIFY(bar->Entries().empty());
    QVERIFY(bar->isHidden());

    auto *first = content.findChild<QTextEdit *>("serverTable");
    auto *second = content.findChild<QTextEdit *>("clientTable");
    QVERIFY(first && second);
    QCOMPARE(first->toPlainText().contains(titles.first()), true);
    // Each target must have its own block: three for the multipoint row, one for the others.
    QCOMPARE(second->toPlainText().count(titles.last()), targets.size());
    // Parity stands for the optional values in the first table and Broadcast in the second, so
    // both tables are checked against the same expectation.
    QCOMPARE(first->toPlainText().contains("Parity"), optionalOnPage);
    QCOMPARE(second->toPlainText().contains("Broadcast"), optionalOnPage);
    QVERIFY(!first->toPlainText().contains("%"));

    // Shown in the program, whatever the desktop offers.
    FakeOpener noBrowser;
    QVERIFY(Display(content));
    const QString path = content.DocumentPath();
    // The document is expected below the data folder named in the environment, not beside the
    // program.
    QCOMPARE(path, qEnvironmentVariable("TUNEWRIGHT_DATA_DIR") + "/Logs/ConfigurationSummary.html");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString document = QString::fromUtf8(file.readAll());

    QVERIFY(document.contains(networkType));
    QVERIFY(document.contains(QString("%1 radios").arg(total)));
    QVERIFY(document.contains(QDate::currentDate().toString(Qt::TextDate)));
    // Marks how far the document has been matched. Each search starts from the previous role cell,
    // so three equal client titles must be three separate blocks and cannot all match the first
    // one.
    int at = 0;
    for (int i = 0; i < titles.size(); ++i) {
        const int title = document.indexOf(titles[i], at);
        QVERIFY2(title >= 0, qPrintable(titles[i]));
        // The role has to come after its own title. A cell that is not found gives -1 and fails
        // the same comparison.
        const int role = document.indexOf(QString("<td>%1</td>").arg(roles[i]), title);
        QVERIFY2(role > title, qPrintable(roles[i]));
        at = role;
    }
    // The document carries the optional values once for every radio, 4 times for the multipoint
    // row, even where the page leaves them out.
    QCOMPARE(document.count(">Parity<"), total);
    // The first radio's MAC address, whose last byte is the first tail handed out by Fill.
    QVERIFY(document.contains("00 11 22 33 44 01"));
    QVERIFY(document.contains("<td>42</td>") && document.contains("<td>20</td>"));
    // Matches capitals between two percent signs, the form of a placeholder, so an ordinary
    // percentage in the page's styling does not fail the test.
    QVERIFY(!document.contains(QRegularExpression("%[A-Z]+%")));
}

void ConfigurationSummaryTest::optionalStretchNeedsBothMarkers_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("expected");
    // The markers must match to the character: the start marker has a blank before its closing
    // dashes and the end marker has none.
    const QString start = "<!--START OPTIONAL VALUES -->";
    const QString end = "<!--END OPTIONAL VALUES-->";
    // The markers go together with the text between them, so "a", the stretch and "c" become "ac".
    QTest::newRow("both") << "a" + start + "b" + end + "c"
                          << "ac";
    // Every complete stretch is removed, not just the first.
    QTest::newRow("twice") << "a" + start + "b" + end + "c" + start + "d" + end << "ac";
    // Without an end marker the text stays whole; cutting to the end would lose values that are
    // not optional.
    QTest::newRow("no end") << "a" + start + "b"
                            << "a" + start + "b";
    QTest::newRow("no start") << "a" + end + "b"
                              << "a" + end + "b";
    // Both markers are present but in the wrong order, so there is no stretch between them and
    // nothing may be removed.
    QTest::newRow("end before start") << "a" + end + "b" + start + "c"
                                      << "a" + end + "b" + start + "c";
}

void ConfigurationSummaryTest::optionalStretchNeedsBothMarkers()
{
    QFETCH(QString, block);
    QFETCH(QString, expected);
    QCOMPARE(SummaryDocument::WithoutOptional(block), expected);
}

void ConfigurationSummaryTest::radioTextIsEscaped()
{
    // Identity bytes that read as markup: the family text is taken from them.
    DevicesFound found;
    QVERIFY(Fill(found, {{"6620TQ0200R0101", true}}, {{"6620TQ0200R0101", false}}));
    for (const auto &pair : {qMakePair(found.Sources().first(), std::string("<b")),
                             qMakePair(found.Targets().first(), std::string("&\""))}) {
        // This is a copy of the radio's memory, so the changed bytes take effect only when the
        // whole image is set again below.
        std::vector<char> image = pair.first->Memory();
        // Two bytes are replaced, the length of the family text: TQ becomes "<b", and the title
        // TQ6620 becomes "<b6620".
        std::copy(pair.second.begin(), pair.second.end(), image.begin() + 0x94);
        pair.first->Memory(image);
    }
    // A minimal template, so the position of the escaped title in the result is known.
    const QString blockTemplate = "<p>%PARTTITLE%|%MAC%|%BAUD%</p>";
    const QString first = SummaryDocument::RadioBlocks(blockTemplate, "Client: ", found.Sources(), true);
    const QString second = SummaryDocument::RadioBlocks(blockTemplate, "Server: ", found.Targets(), true);
    // The 26 characters end inside the MAC address: 3 for the tag, 8 for the prefix, 9 for the
    // escaped title, 1 for the bar and 5 for "00 11".
    QCOMPARE(first.left(26), QString("<p>Client: &lt;b6620|00 11"));
    // Covers the ampersand and the quote, which need escaping as much as the angle bracket does.
    QVERIFY(second.startsWith("<p>Server: &amp;&quot;6620|"));

    NavigationContainer container;
    container.workflow = 4;
    ConfigurationSummaryContent content(container, &found, nullptr);
    // The page's plain text must give the characters back as they are. Unescaped, "<b6620" would
    // be taken for a tag and vanish from the title.
    QVERIFY(content.findChild<QTextEdit *>("serverTable")->toPlainText().contains("Client: <b6620"));
    QVERIFY(content.findChild<QTextEdit *>("clientTable")->toPlainText().contains("Server: &\"6620"));
}

void ConfigurationSummaryTest::emptySlotSaysUnknown()
{
    const QString blockTemplate = "%ROLE%|%PARTTITLE%|%BAUD%|%STATE%|%PARITY%|%MAC%";
    // The list holds one null pointer, a slot that has no radio yet, and it must still produce a
    // block.
    const QString block =
        SummaryDocument::RadioBlocks(blockTemplate, "New: ", QList<SummaryDocument::DevicePtr>{nullptr}, false);
    // The title loses its prefix, and the role and MAC placeholders stay as they are, because
    // there is no radio to fill them from.
    QCOMPARE(block, QString("%ROLE%|Uknown|Uknown|Uknown|Unknown|%MAC%"));
    QCOMPARE(SummaryDocument::RadioBlocks(QString(), "New: ", {nullptr}, false), QString());
}

void ConfigurationSummaryTest::leavingEmptiesTheSet_data()
{
    QTest::addColumn<int>("workflow");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("point to point forward") << 4 << int(TransitionEvent::Forward) << true;
    QTest::newRow("point to point back") << 4 << int(TransitionEvent::Backward) << true;
    QTest::newRow("peer to peer back") << 5 << int(TransitionEvent::Backward) << true;
    QTest::newRow("multipoint forward") << 6 << int(TransitionEvent::Forward) << true;
    // Going back from a multipoint summary adds another client to the same network, so the radios
    // already configured must be kept. Going forward ends the workflow and empties the set.
    QTest::newRow("multipoint add a client") << 6 << int(TransitionEvent::Backward) << false;
    QTest::newRow("multipeer add a peer") << 7 << int(TransitionEvent::Backward) << false;
}

void ConfigurationSummaryTest::leavingEmptiesTheSet()
{
    QFETCH(int, workflow);
    QFETCH(int, direction);
    QFETCH(bool, emptied);

    DevicesFound found;
    QVERIFY(Fill(found, {{"6620TQ0200R0101", false}}, {{"6620TQ0200R0101", true}}));
    // A third radio that is neither source nor target. It shows that the whole set is emptied and
    // not just the two lists.
    found.Add(SerialSettings("ttyZ"), Radio("ttyZ", "6620TQ0200R0101", true, 9), true);
    NavigationContainer container;
    container.workflow = workflow;
    ConfigurationSummaryContent content(container, &found, nullptr);
    TransitionEvent event(direction);
    // The set is changed by the exit handler alone, called here directly with the direction under
    // test.
    content.OnExit(event);
    QCOMPARE(found.Sources().isEmpty(), emptied);
    QCOMPARE(found.Targets().isEmpty(), emptied);
    // Where the set is kept, all three radios remain, so the comparison is false on both sides.
    QCOMPARE(found.Count() == 0, emptied);
}

void ConfigurationSummaryTest::simulatedNetworkIsSummarised()
{
    // Declared before the set of devices, so the simulated radios outlast the objects that were
    // read from them.
    SimHarness sim;
    QList<SimHarness::Radio> radios;
    for (const char *name : {"server", "client1", "client2"}) {
        SimHarness::Radio radio;
        radio.name = name;
        // The radio named server is the one server; the other two are clients of the same network.
        radio.role = radio.name == "server" ? "server" : "client";
        radio.baud = 57600;
        radio.extra = QStringList{"channel=30", "sysid=77"};
        radios << radio;
    }
    QString error;
    QVERIFY2(sim.Start(radios, {"--no-timing"}, &error), qPrintable(error));
    DevicesFound found;
    for (const SimHarness::Radio &radio : radios) {
        Device *device = SimulatedRadio(sim, radio.name, 57600);
        QVERIFY(device);
        // The port settings come from the device itself, since the harness decides the port path.
        found.Add(device->SerialSets(), device, true);
        const DevicesFound::DevicePtr ptr = found.Entry(sim.PortPath(radio.name)).device;
        if (radio.name == "server")
            found.AddSource(ptr);
        else
            found.AddTarget(ptr);
    }
    NavigationContainer container;
    container.workflow = 6;
    ConfigurationSummaryContent content(container, &found, nullptr);
    // Read straight after construction: the tables are filled without the page being entered.
    const QString second = content.findChild<QTextEdit *>("clientTable")->toPlainText();
    QCOMPARE(second.count("Client: "), 2);
    QCOMPARE(second.count("57600"), 2);
    // The system ID appears once in the server's table, whereas the document check below expects
    // it three times, once per radio.
    QCOMPARE(content.findChild<QTextEdit *>("serverTable")->toPlainText().count("77"), 1);

    FakeOpener noBrowser;
    QPrintPreviewDialog *preview = Display(content);
    QVERIFY(preview);
    // Pictures are taken only when a folder for them is set; an ordinary run skips this.
    if (!WizardDriver::ShotFolder().isEmpty())
        QVERIFY(preview->grab().save(WizardDriver::ShotFolder() + "/ConfigurationSummary-preview.png"));
    QFile file(content.DocumentPath());
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString document = QString::fromUtf8(file.readAll());
    QVERIFY(document.contains("Point To Multipoint"));
    QVERIFY(document.contains("3 radios"));
    QCOMPARE(document.count("<td>77</td>"), 3);

    QVERIFY(WizardDriver::WidgetShotIfAsked(content, "ConfigurationSummary", QSize(1100, 650)));
    if (!WizardDriver::ShotFolder().isEmpty())
        QFile::copy(content.DocumentPath(), WizardDriver::ShotFolder() + "/ConfigurationSummary.html");
}

void ConfigurationSummaryTest::sideBarShowsTheSelectedRadio()
{
    SimHarness sim;
    QList<SimHarness::Radio> radios;
    for (const char *name : {"chosen", "other"}) {
        SimHarness::Radio radio;
        radio.name = name;
        radios << radio;
    }
    QString error;
    QVERIFY2(sim.Start(radios, {"--no-timing"}, &error), qPrintable(error));
    DevicesFound found;
    for (const SimHarness::Radio &radio : radios) {
        Device *device = SimulatedRadio(sim, radio.name);
        QVERIFY(device);
        // Both radios are in the set, but only the chosen one is added as selected.
        found.Add(device->SerialSets(), device, radio.name == "chosen");
    }
    const QString chosen = sim.PortPath("chosen");

    ConfirmationSideBar bar(&found, nullptr);
    // Two radios were found and one is selected, so the bar must list exactly one.
    QCOMPARE(bar.Entries().size(), 1);
    QCOMPARE(bar.Entries().first()->Name(), chosen);
    QVERIFY(bar.Entries().first()->Button()->IsActivated());
    QVERIFY(bar.SelectedDevice());
    // The entry is refreshed from the settings stored for that port, and its text must then name
    // the model.
    bar.UpdateEntry(chosen, found.Settings(chosen));
    QVERIFY(bar.Entries().first()->Button()->toPlainText().contains("TQ6620"));

    QVERIFY(WizardDriver::WidgetShotIfAsked(bar, "ConfirmationSideBar", QSize(170, 400)));
}

void ConfigurationSummaryTest::summaryIsShownInTheProgramAndTheBrowserOffered_data()
{
    QTest::addColumn<int>("opener"); // exit code of the opener; -1: none on the machine
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("status");
    QTest::newRow("no browser on the machine") << -1 << false << "no program to open web pages was found";
    // The opener exists and runs but reports failure. Its exit code has to reach the user, so 3
    // appears in the message.
    QTest::newRow("opener finds no browser") << 3 << false << "found no browser that could open it (exit code 3)";
    QTest::newRow("browser opens") << 0 << true << "Opened in the browser";
}

void ConfigurationSummaryTest::summaryIsShownInTheProgramAndTheBrowserOffered()
{
    QFETCH(int, opener);
    QFETCH(bool, opened);
    QFETCH(QString, status);

    // Set up before the page exists and kept to the end of the test, so both attempts to open the
    // document meet the same desktop.
    FakeOpener desktop(opener);
    DevicesFound found;
    QVERIFY(Fill(found, {{"6620TQ0200R0101", true}}, {{"6620TQ0200R0101", false}}));
    NavigationContainer container;
    container.workflow = 4;
    ConfigurationSummaryContent content(container, &found, nullptr);
    QPrintPreviewDialog *preview = Display(content);
    QVERIFY(preview);
    // The preview draws the saved document: its text holds both radios.
    QFile file(content.DocumentPath());
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QVERIFY(QString::fromUtf8(file.readAll()).contains("Client: TQ6620"));
    // Showing the preview must not start a browser by itself; the status stays empty until someone
    // asks.
    QVERIFY(content.BrowserStatus().isEmpty());

    // The browser is offered in the preview and on the page; the page says how it went.
    QAction *inPreview = preview->findChild<QAction *>("openInBrowserAction");
    QVERIFY(inPreview && inPreview->isEnabled());
    inPreview->trigger();
    // The opener runs as a separate process, so its result arrives later through the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(!content.BrowserStatus().isEmpty(), 10000);
    QVERIFY2(content.BrowserStatus().contains(status), qPrintable(content.BrowserStatus()));
    QVERIFY(content.BrowserStatus().contains(content.DocumentPath()));
    // Asked whenever there is an opener: its own answer decides.
    QCOMPARE(desktop.Opened(), opener >= 0 ? content.DocumentPath() : QString());
    if (!opened)
        QVERIFY(content.BrowserStatus().startsWith("The summary could not be opened in a browser"));
    if (opener < 0)
        QVERIFY(WizardDriver::WidgetShotIfAsked(content, "ConfigurationSummary-no-browser", QSize(1100, 650)));
    preview->close();
    // The preview is not expected to be gone the moment it is closed, so the test polls until the
    // page no longer refers to it.
    QTRY_VERIFY(!content.Preview());

    // The page's own button does the same; its answer is awaited, not the first one's.
    content.findChild<QLabel *>("browserStatus")->hide();
    QVERIFY(QMetaObject::invokeMethod(content.findChild<QObject *>("openInBrowser"), "clicked"));
    // The label was hidden above, so its return marks a new answer. isHidden is asked because the
    // page need not be on screen, and isVisible would then be false even for a shown label.
    QTRY_VERIFY_WITH_TIMEOUT(!content.findChild<QLabel *>("browserStatus")->isHidden(), 10000);
    QVERIFY(content.BrowserStatus().contains(status));
}

// Supplies main for this test program; the moc file after it holds the meta-object code of the
// class defined above.
WIZARD_TEST_MAIN(ConfigurationSummaryTest)
#include "ConfigurationSummaryTest.moc"
