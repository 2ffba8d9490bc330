// SPDX-License-Identifier: GPL-3.0-or-later
// The parameters table: which rows a list's flags produce, the selectors'
// entries, the signals a choice sends, reading back and loading a list, and
// the help pane.
#include "DataElement.h"
#include "HelpTextEdit.h"
#include "InformationComboBox.h"
#include "InformationLabel.h"
#include "ParametersList.h"
#include "config/ParametersTable.h"
#include "SimHarness.h"
#include "TestRadios.h"
#include "Utilities.h"
#include "WizardDriver.h"

#include <QFile>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// Which items a test list shows; every item is editable unless `readOnly`.
enum Shown : int {
    // One bit for each item, so a test can combine them with |. For example, showBaud |
    // showSystemId | showChannel | showParity is 4 + 8 + 16 + 32 = 60.
    showIdentity = 1 << 0,
    showRole = 1 << 1,
    showBaud = 1 << 2,
    showSystemId = 1 << 3,
    showChannel = 1 << 4,
    showParity = 1 << 5,
    showFlow = 1 << 6,
    readOnly = 1 << 7,
};

// The fixed start values here are what other tests expect to see: 57600 baud, system ID 7, channel
// 20, parity off, server role. Changing one of them means changing the expected indexes and texts
// in the data functions too.
ParametersList MakeList(int flags)
{
    ParametersList list("57600", "TQ6620-A1", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, 7, 20, false,
                        ParametersList::roleServer, false, false, {}, 0);
    list.identity.shown = flags & showIdentity;
    list.macAddress.shown = false; // the identity flag decides the MAC row
    list.role.shown = flags & showRole;
    list.baudRate.shown = flags & showBaud;
    list.systemId.shown = flags & showSystemId;
    list.rfChannel.shown = flags & showChannel;
    list.parity.shown = flags & showParity;
    // The flow control setting travels in the list's spare item, stored as the int value of
    // QSerialPort::FlowControl. That is why the tests below read and write spare where they talk
    // about flow.
    list.spare.shown = flags & showFlow;
    // These items have no flag. They are switched off so that they cannot add rows to the counts
    // the tests expect.
    list.broadcast.shown = list.autoDestination.shown = list.destinationAddress.shown = false;
    // readOnly governs just the five items set below. Identity, MAC address and role keep whatever
    // the constructor gave them, and their rows are looked up as labels in both modes.
    const bool editable = !(flags & readOnly);
    list.baudRate.editable = list.systemId.editable = list.rfChannel.editable = editable;
    list.parity.editable = list.spare.editable = editable;
    return list;
}

// The first table of the Advanced dialog.
constexpr int kAdvanced = showBaud | showSystemId | showChannel | showParity;

// Looks the grid up by object name and gives null when there is no such child. Most callers use
// the result directly, so the name has to stay in step with the one the table sets.
QTableWidget *Table(ParametersTable &table)
{
    return table.findChild<QTableWidget *>("settingsTable");
}

// A cell without a widget, or outside the grid, gives an empty name, so the comparison fails with
// both names printed instead of crashing on a null pointer.
QString CellName(QTableWidget *table, int row, int column)
{
    QWidget *widget = table->cellWidget(row, column);
    return widget ? widget->objectName() : QString();
}

// The search is by type as well as by name. A read-only table uses the same object names on
// labels, so there this returns null, which is how the tests tell a selector from a label.
InformationComboBox *Selector(ParametersTable &table, const char *name)
{
    return Table(table)->findChild<InformationComboBox *>(name);
}

// Room below the table for the help text a person looks at in the picture.
QSize ShotSize(const QWidget &widget)
{
    // The height starts from the size hint at the moment of the call, so call this after help mode
    // has been switched on and the pane counts in the layout.
    return QSize(760, widget.sizeHint().height() + 200);
}

} // namespace

// Qt Test runs the private slots as tests, with initTestCase before the others. A slot ending in
// _data fills the rows for the slot of the same name, which then runs once for each row.
class ParametersTableTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowsFollowTheShownFlags_data();
    void rowsFollowTheShownFlags();
    void selectorsOfferTheirEntries_data();
    void selectorsOfferTheirEntries();
    void choiceStoresAndSignalsOnce_data();
    void choiceStoresAndSignalsOnce();
    void baudChoiceBelowOtherRowsIsABaudChoice();
    void readBackAndLoad_data();
    void readBackAndLoad();
    void valuesReadAsWords_data();
    void valuesReadAsWords();
    void radioTextIsShownAsPlainText();
    void helpModeShowsTheHoveredHelp();
    void simulatedRadioIsShown();
};

void ParametersTableTest::initTestCase()
{
    // QSignalSpy finds argument types by their names when a signal is given as text. Without this
    // registration it could not record the std::string that BaudChanged carries.
    qRegisterMetaType<std::string>("std::string");
    // The path is relative, so the test must be started from the folder that holds Help. Without
    // those files the checks on help titles and texts further down could not pass.
    QVERIFY2(QFile::exists("./Help/BaudRateHelp.txt"), "help files are copied beside the program");
}

void ParametersTableTest::rowsFollowTheShownFlags_data()
{
    // The column names and types must match the QFETCH lines in the test, and the values in each
    // row must follow this column order.
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("values"); // value cell names by row, every row filled
    QTest::addColumn<QStringList>("captions");

    // The cast matters: Qt Test checks each value against its column's type, and a bare enumerator
    // is of type Shown, not int.
    QTest::newRow("baud only") << int(showBaud) << QStringList{"Baud Rate"} << QStringList{"Baud Rate LB"};
    // Three flags make four rows, because showIdentity brings both the part number and the MAC
    // address, even though MakeList leaves macAddress.shown false.
    QTest::newRow("main table") << int(showIdentity | showRole | showBaud)
                                << QStringList{"Part Number", "MAC Address", "Role", "Baud Rate"}
                                << QStringList{"Part Number LB", "MAC Address LB", "Role LB", "Baud Rate LB"};
    QTest::newRow("advanced") << kAdvanced << QStringList{"Baud Rate", "SystemIdCb", "ChannelIdCb", "ParityCb"}
                              << QStringList{"Baud Rate LB", "System ID LB", "Channel ID LB", "Parity LB"};
    QTest::newRow("advanced with flow") << (kAdvanced | showFlow)
                                        << QStringList{"Baud Rate", "SystemIdCb", "ChannelIdCb", "ParityCb",
                                                       "FlowControlCb"}
                                        << QStringList{"Baud Rate LB", "System ID LB", "Channel ID LB", "Parity LB",
                                                       "Flow Control LB"};
    QTest::newRow("information") << int(showIdentity | showRole | readOnly)
                                 << QStringList{"Part Number", "MAC Address", "Role"}
                                 << QStringList{"Part Number LB", "MAC Address LB", "Role LB"};
    // Identity and MAC address take rows 0 and 1 and the role takes row 2, so the system ID must
    // follow directly in row 3. A table that kept a place for the hidden baud row would fail on
    // the row count.
    QTest::newRow("baud hidden leaves no gap")
        << int(showIdentity | showRole | showSystemId)
        << QStringList{"Part Number", "MAC Address", "Role", "SystemIdCb"}
        << QStringList{"Part Number LB", "MAC Address LB", "Role LB", "System ID LB"};
    QTest::newRow("one row without the baud row")
        << int(showSystemId) << QStringList{"SystemIdCb"} << QStringList{"System ID LB"};
}

void ParametersTableTest::rowsFollowTheShownFlags()
{
    QFETCH(int, flags);
    QFETCH(QStringList, values);
    QFETCH(QStringList, captions);

    ParametersTable table(MakeList(flags));
    QTableWidget *grid = Table(table);
    QVERIFY(grid);
    // A failed QCOMPARE returns from the test at once, so the loop below runs only when the grid
    // has as many rows as the expected lists.
    QCOMPARE(grid->rowCount(), values.size());
    for (int row = 0; row < values.size(); ++row) {
        QCOMPARE(CellName(grid, row, 1), values[row]);
        QCOMPARE(CellName(grid, row, 0), captions[row]);
    }
    // Read-only lists give labels only, editable ones selectors for the offered items.
    const bool editable = !(flags & readOnly);
    // The expectation depends on readOnly alone, not on showBaud. In the rows without showBaud the
    // baud selector must still be a child of an editable grid, while the loop above has shown that
    // no cell holds it.
    QCOMPARE(Selector(table, "Baud Rate") != nullptr, editable);
    QVERIFY(!Selector(table, "Part Number"));
    // The caption column fits the widest caption as it is drawn, with little room to spare.
    int widest = 0;
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (auto *caption = qobject_cast<QLabel *>(grid->cellWidget(row, 0))) {
            // Polishing applies the style's font to a caption that has not been shown yet.
            // Measured before that, the width could belong to a different font from the one used
            // for drawing.
            caption->ensurePolished();
            widest = std::max(widest, caption->fontMetrics().horizontalAdvance(caption->text()));
        }
    }
    // If no caption were a QLabel, the loop would skip all rows and leave 0, and the width check
    // below would compare against nothing.
    QVERIFY(widest > 0);
    // With a widest caption of 100 pixels, a column from 100 to 124 pixels passes. A narrower one
    // would cut the text and a wider one would waste space.
    QVERIFY2(grid->columnWidth(0) >= widest && grid->columnWidth(0) <= widest + 24,
             qPrintable(QString("column %1, widest caption %2").arg(grid->columnWidth(0)).arg(widest)));
    // The table itself is not shown here, so isVisible() would be false in any case. isVisibleTo
    // asks whether the pane would appear if the table were shown.
    QVERIFY(!table.findChild<HelpTextEdit *>("helpText")->isVisibleTo(&table));
}

void ParametersTableTest::selectorsOfferTheirEntries_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("currentText");
    QTest::addColumn<QString>("firstText");

    // Entry 0 is a prompt, not a rate, so the nine entries hold eight rates and 57600 is at index
    // 7.
    QTest::newRow("baud") << "Baud Rate" << 9 << 7 << "57600"
                          << "Select Baud Rate of End Device";
    // The entries run from 0 to 255, so index and system ID are the same number.
    QTest::newRow("system id 7 recommended") << "SystemIdCb" << 256 << 7 << " 7    (Recommended)"
                                             << " 0";
    // The 32 entries start at channel 16 and end at 47, so the index is the channel minus 16:
    // channel 20 is at index 4.
    QTest::newRow("channel 20 recommended") << "ChannelIdCb" << 32 << 4 << " 20    (Recommended)"
                                            << " 16";
    QTest::newRow("parity off") << "ParityCb" << 2 << 0 << "Disable (Recommended)"
                                << "Disable (Recommended)";
    QTest::newRow("flow none") << "FlowControlCb" << 3 << 0 << "None"
                               << "None";
}

void ParametersTableTest::selectorsOfferTheirEntries()
{
    QFETCH(QString, selector);
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(QString, currentText);
    QFETCH(QString, firstText);

    ParametersTable table(MakeList(kAdvanced | showFlow));
    InformationComboBox *box = Selector(table, selector.toLatin1().constData());
    QVERIFY(box);
    QCOMPARE(box->count(), count);
    QCOMPARE(box->CurrentIndex(), current);
    QCOMPARE(box->currentText(), currentText);
    QCOMPARE(box->itemText(0), firstText);
    // Exactly one entry carries the recommendation mark, or none where the
    // entries are fixed texts.
    int marked = 0;
    for (int i = 0; i < box->count(); ++i)
        marked += box->itemText(i).contains("(Recommended)") ? 1 : 0;
    // The conditional operator binds more loosely than ||, so this reads as (baud or flow) ? 0 :
    // 1. The two ID selectors and parity are the ones with a mark.
    QCOMPARE(marked, selector == "Baud Rate" || selector == "FlowControlCb" ? 0 : 1);

    // The value shown comes back from the table.
    const ParametersList back = table.Parameters();
    // No choice has been made yet, so filling the selectors must not have altered the values. The
    // channel has to come back as 20 and not as its index 4.
    QCOMPARE(back.systemId.value, 7u);
    QCOMPARE(back.rfChannel.value, 20u);
    QCOMPARE(back.baudRate.value, std::string("57600"));
}

void ParametersTableTest::choiceStoresAndSignalsOnce_data()
{
    QTest::addColumn<QString>("selector");
    // SIGNAL() yields text, so each row can name its own signal and one test body can spy on any
    // of them.
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("sent");

    QTest::newRow("parity enable") << "ParityCb" << QByteArray(SIGNAL(ParityChanged(bool))) << 1 << QVariant(true);
    QTest::newRow("flow second entry is RTS/CTS")
        << "FlowControlCb" << QByteArray(SIGNAL(FlowChanged(QSerialPort::FlowControl))) << 1
        << QVariant::fromValue(QSerialPort::HardwareControl);
    QTest::newRow("flow third entry is XON/XOFF")
        << "FlowControlCb" << QByteArray(SIGNAL(FlowChanged(QSerialPort::FlowControl))) << 2
        << QVariant::fromValue(QSerialPort::SoftwareControl);
    QTest::newRow("system id") << "SystemIdCb" << QByteArray(SIGNAL(SystemIdChanged(size_t))) << 200
                               << QVariant::fromValue<size_t>(200);
    // Index 31 is the last entry, and 16 + 31 = 47. A signal that sent the index instead of the
    // channel would fail here, which the system ID row could not show.
    QTest::newRow("channel") << "ChannelIdCb" << QByteArray(SIGNAL(ChannelIdChanged(size_t))) << 31
                             << QVariant::fromValue<size_t>(47);
    QTest::newRow("baud") << "Baud Rate" << QByteArray(SIGNAL(BaudChanged(std::string))) << 4
                          << QVariant::fromValue(std::string("9600"));
}

void ParametersTableTest::choiceStoresAndSignalsOnce()
{
    QFETCH(QString, selector);
    QFETCH(QByteArray, signal);
    QFETCH(int, index);
    QFETCH(QVariant, sent);

    ParametersTable table(MakeList(kAdvanced | showFlow));
    QSignalSpy spy(&table, signal.constData());
    // Parity serves as the uninvolved signal. In the parity row it is the very signal under test,
    // so the check for silence below is left out there.
    QSignalSpy others(&table, SIGNAL(ParityChanged(bool)));
    // The spy is invalid when the text matches no signal of the table, for example after a change
    // to a signal's parameter type.
    QVERIFY(spy.isValid());
    InformationComboBox *box = Selector(table, selector.toLatin1().constData());
    QVERIFY(box);

    // Each row's index differs from the selector's starting index (parity and flow 0, system ID 7,
    // channel 4, baud 7), so this is a real change that has to be reported.
    box->CurrentIndex(index);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), sent.toString());
    if (signal.contains("FlowChanged"))
        QCOMPARE(spy.at(0).at(0).value<QSerialPort::FlowControl>(), sent.value<QSerialPort::FlowControl>());
    // QVariant has no built-in conversion from std::string to QString, so the text comparison
    // above says nothing about the baud rate. The typed values are compared here instead.
    if (signal.contains("BaudChanged"))
        QCOMPARE(spy.at(0).at(0).value<std::string>(), sent.value<std::string>());
    if (!signal.contains("ParityChanged"))
        QCOMPARE(others.count(), 0);

    // The stored list follows the choice.
    const ParametersList list = table.Parameters();
    if (selector == "ParityCb")
        QVERIFY(list.parity.value);
    // The stored flow control is an int in spare, so the enum value that was sent is converted
    // before comparing.
    if (selector == "FlowControlCb")
        QCOMPARE(list.spare.value, int(sent.value<QSerialPort::FlowControl>()));
    if (selector == "SystemIdCb")
        QCOMPARE(size_t(list.systemId.value), sent.value<size_t>());
    if (selector == "ChannelIdCb")
        QCOMPARE(size_t(list.rfChannel.value), sent.value<size_t>());

    // Another selector's change reports nothing for this one.
    InformationComboBox *other = Selector(table, selector == "SystemIdCb" ? "ChannelIdCb" : "SystemIdCb");
    // The new index must differ from the current one to count as a change. Here the system ID
    // selector moves from 7 to 3 and the channel selector from 4 to 3; 5 would serve if 3 were
    // already chosen.
    other->CurrentIndex(other->CurrentIndex() == 3 ? 5 : 3);
    QCOMPARE(spy.count(), 1);
}

void ParametersTableTest::baudChoiceBelowOtherRowsIsABaudChoice()
{
    // The main table: the baud selector sits in row 3, where the Advanced
    // table has its channel selector.
    ParametersList list = MakeList(showIdentity | showRole | showBaud);
    ParametersTable table(list);
    QSignalSpy baud(&table, SIGNAL(BaudChanged(std::string)));
    QSignalSpy channel(&table, SIGNAL(ChannelIdChanged(size_t)));
    // Pins the layout this test depends on: part number, MAC address and role fill rows 0 to 2. If
    // the baud selector moved to another row, the checks below would no longer cover the case.
    QCOMPARE(CellName(Table(table), 3, 1), QString("Baud Rate"));

    const QStringList choices{"9600", "115200", "1200"};
    InformationComboBox *box = Selector(table, "Baud Rate");
    for (const QString &choice : choices) {
        box->CurrentIndex(box->findText(choice));
        // takeLast removes the record it returns, so each round reads the signal of its own choice
        // and not one left from the round before.
        QCOMPARE(QString::fromStdString(baud.takeLast().at(0).value<std::string>()), choice);
    }
    QCOMPARE(channel.count(), 0);
    // A choice mistaken for a channel would have overwritten channel 20 in the stored list, even
    // if no signal had been sent.
    QCOMPARE(table.Parameters().rfChannel.value, list.rfChannel.value);
    QCOMPARE(table.Parameters().baudRate.value, std::string("1200"));
}

void ParametersTableTest::readBackAndLoad_data()
{
    QTest::addColumn<int>("flags");
    QTest::newRow("editable") << (kAdvanced | showFlow | showIdentity | showRole);
    QTest::newRow("read only") << (kAdvanced | showFlow | showIdentity | showRole | readOnly);
}

void ParametersTableTest::readBackAndLoad()
{
    QFETCH(int, flags);
    ParametersTable table(MakeList(flags));

    // Built from the same flags as the table, so that loading changes the values while the shown
    // and editable marks stay as they were.
    ParametersList next = MakeList(flags);
    next.baudRate.value = "19200";
    next.identity.value = "PK6680-X";
    // 0xAB and 0xCD do not fit a signed char, and a braced list refuses such narrowing, hence the
    // casts. They also test that bytes above 0x7F are shown as two hex digits.
    next.macAddress.value = {char(0xAB), char(0xCD), 0x01, 0x02, 0x03, 0x04};
    next.systemId.value = 254;
    next.rfChannel.value = 47;
    next.parity.value = true;
    next.role.value = ParametersList::rolePeer;
    next.spare.value = int(QSerialPort::SoftwareControl);
    // The values set above differ from those MakeList gave the table, such as 254 against 7 and
    // parity on against off, so a table that ignored the load would fail below.
    table.SetParameters(next);

    const ParametersList back = table.Parameters();
    QCOMPARE(back.baudRate.value, next.baudRate.value);
    QCOMPARE(back.identity.value, next.identity.value);
    QCOMPARE(back.macAddress.value, next.macAddress.value);
    QCOMPARE(back.systemId.value, next.systemId.value);
    QCOMPARE(back.rfChannel.value, next.rfChannel.value);
    QCOMPARE(back.parity.value, next.parity.value);
    QCOMPARE(back.role.value, next.role.value);
    QCOMPARE(back.spare.value, next.spare.value);
    QCOMPARE(back.spare.shown, next.spare.shown);

    // In read-only mode the object names ending in Cb belong to labels. Their text is indented by
    // four spaces, and the system ID is a bare number without the recommendation mark.
    if (flags & readOnly) {
        QCOMPARE(Table(table)->findChild<QLabel *>("ParityCb")->text(), QString("    Enabled"));
        QCOMPARE(Table(table)->findChild<QLabel *>("FlowControlCb")->text(), QString("    XON/XOFF"));
        QCOMPARE(Table(table)->findChild<QLabel *>("SystemIdCb")->text(), QString("    254"));
    } else {
        QCOMPARE(Selector(table, "FlowControlCb")->currentText(), QString("XON/XOFF"));
        QCOMPARE(Selector(table, "ParityCb")->currentText(), QString("Enable"));
    }
    // The MAC address is a label in both modes, so this check stands outside the branch.
    QVERIFY(Table(table)->findChild<QLabel *>("MAC Address")->text().contains("AB CD 01 02 03 04"));
}

void ParametersTableTest::valuesReadAsWords_data()
{
    QTest::addColumn<bool>("parity");
    QTest::addColumn<int>("flow");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("parityText");
    QTest::addColumn<QString>("flowText");
    QTest::addColumn<QString>("roleText");
    QTest::newRow("server, parity off, no flow control")
        << false << int(QSerialPort::NoFlowControl) << int(ParametersList::roleServer) << "Disabled"
        << "None"
        << "Server";
    QTest::newRow("client, parity on, RTS/CTS")
        << true << int(QSerialPort::HardwareControl) << int(ParametersList::roleClient) << "Enabled"
        << "RTS/CTS"
        << "Client";
    QTest::newRow("peer, XON/XOFF") << false << int(QSerialPort::SoftwareControl) << int(ParametersList::rolePeer)
                                    << "Disabled"
                                    << "XON/XOFF"
                                    << "Peer";
}

// What a read-only table shows, when built and when loaded: words, never true/false or numbers.
void ParametersTableTest::valuesReadAsWords()
{
    QFETCH(bool, parity);
    QFETCH(int, flow);
    QFETCH(int, role);
    QFETCH(QString, parityText);
    QFETCH(QString, flowText);
    QFETCH(QString, roleText);

    ParametersList list = MakeList(kAdvanced | showFlow | showIdentity | showRole | readOnly);
    list.parity.value = parity;
    list.spare.value = flow;
    list.role.value = role;
    // One table gets the values through its constructor, the other is built with the defaults and
    // gets them through SetParameters. Both routes must give the same words.
    ParametersTable built(list);
    ParametersTable loaded(MakeList(kAdvanced | showFlow | showIdentity | showRole | readOnly));
    loaded.SetParameters(list);
    for (ParametersTable *table : {&built, &loaded}) {
        // The labels are indented by different amounts, four spaces for parity and one for the
        // role, so the spaces are trimmed and just the words compared.
        QCOMPARE(Table(*table)->findChild<QLabel *>("ParityCb")->text().trimmed(), parityText);
        QCOMPARE(Table(*table)->findChild<QLabel *>("FlowControlCb")->text().trimmed(), flowText);
        QCOMPARE(Table(*table)->findChild<QLabel *>("Role")->text().trimmed(), roleText);
        // Read back, the words give the values again.
        QCOMPARE(table->Parameters().role.value, role);
        QCOMPARE(table->Parameters().parity.value, parity);
        QCOMPARE(table->Parameters().spare.value, flow);
    }
}

void ParametersTableTest::radioTextIsShownAsPlainText()
{
    ParametersList list = MakeList(showIdentity | showRole | showBaud);
    // By default a QLabel guesses the format and would render this as bold text with the tags
    // gone. A part number comes from the radio, so its characters must appear as they are.
    list.identity.value = "<b>TQ</b>&<i>";
    ParametersTable table(list);
    auto *label = Table(table)->findChild<QLabel *>("Part Number");
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Reading back must return the tags and the ampersand unchanged, with nothing escaped or
    // stripped for display.
    QCOMPARE(table.Parameters().identity.value, list.identity.value);
}

void ParametersTableTest::helpModeShowsTheHoveredHelp()
{
    ParametersTable table(MakeList(kAdvanced | showFlow));
    auto *help = table.findChild<HelpTextEdit *>("helpText");
    auto *baud = Selector(table, "Baud Rate");
    auto *flow = Selector(table, "FlowControlCb");
    QVERIFY(help && baud && flow);

    table.SetHelpMode(true);
    QVERIFY(table.HelpMode());
    QVERIFY(help->isVisibleTo(&table));
    // Calls the selector's help function directly in place of a mouse hover, so the test needs no
    // window or pointer position.
    baud->SendHelp();
    QCOMPARE(help->Shown().Title(), QString("Baud Rate: (Required)"));
    QVERIFY(help->Shown().Text().contains("serial connection"));
    flow->SendHelp();
    QVERIFY(help->Shown().Text().contains("Brevant"));
    QVERIFY(help->Shown().Text().contains("RTS/CTS"));

    table.SetHelpMode(false);
    QVERIFY(!help->isVisibleTo(&table));
    // Leaving help mode must disconnect the selectors from the pane, not just hide it.
    QCOMPARE(baud->ReceiverCount(), 0);
    // The pane still holds the flow control help from before. Emptying it first means that any
    // text found after the next SendHelp must have come through a connection that was left over.
    help->InsertHelp(HelpResources());
    baud->SendHelp();
    QVERIFY(help->Shown().IsEmpty());
}

void ParametersTableTest::simulatedRadioIsShown()
{
    // Declared before the device, so it is destroyed after it and the simulator outlives the radio
    // object that talks to it.
    SimHarness sim;
    SimHarness::Radio radio;
    radio.name = "bench";
    radio.role = "server";
    // Channel 33 and system ID 9 differ from the values MakeList uses, so what the tables show
    // below must come from the radio's list.
    radio.extra = QStringList{"channel=33", "sysid=9"};
    QString error;
    QVERIFY2(sim.Start({radio}, {"--no-timing"}, &error), qPrintable(error));
    std::unique_ptr<Device> device(SimulatedRadio(sim, "bench"));
    QVERIFY(device);

    // The main table of a configuration page and the Advanced table, from the radio's own list.
    ParametersList main = device->Export();
    // Hiding these four leaves part number, MAC address, role and baud rate, the same rows as the
    // main table case above.
    main.systemId.shown = main.rfChannel.shown = main.parity.shown = main.spare.shown = false;
    ParametersTable mainTable(main);
    QCOMPARE(Table(mainTable)->findChild<QLabel *>("Part Number")->text(),
             " " + QString::fromStdString(device->Identity()));
    QCOMPARE(Table(mainTable)->findChild<QLabel *>("MAC Address")->text(),
             " " + QString::fromStdString(Utilities::ConvertToString(device->MacAddress(), 0, 0xFFFFFFFFu, true)));
    QCOMPARE(Table(mainTable)->findChild<QLabel *>("Role")->text(), QString(" Server"));
    QCOMPARE(Selector(mainTable, "Baud Rate")->currentText(), QString::fromStdString(device->BaudRate()));
    // Help mode comes first and the help is sent second; otherwise the picture would show no pane
    // or an empty one.
    mainTable.SetHelpMode(true);
    Selector(mainTable, "Baud Rate")->SendHelp();
    QVERIFY(WizardDriver::WidgetShotIfAsked(mainTable, "ParametersTableMain", ShotSize(mainTable)));

    // A fresh export, because the copy above had its advanced items hidden.
    ParametersList advanced = device->Export();
    advanced.identity.shown = advanced.role.shown = false;
    advanced.spare.shown = true;
    ParametersTable advancedTable(advanced);
    // The mark follows the value the table was built with: here it is on 9, while with MakeList's
    // values it is on 7.
    QCOMPARE(Selector(advancedTable, "SystemIdCb")->currentText(), QString(" 9    (Recommended)"));
    QCOMPARE(Selector(advancedTable, "ChannelIdCb")->currentText(),
             QString(" %1    (Recommended)").arg(device->RfChannel()));
    QCOMPARE(advancedTable.Parameters().systemId.value, device->SystemId());
    advancedTable.SetHelpMode(true);
    Selector(advancedTable, "ParityCb")->SendHelp();
    QVERIFY(WizardDriver::WidgetShotIfAsked(advancedTable, "ParametersTableAdvanced", ShotSize(advancedTable)));
}

WIZARD_TEST_MAIN(ParametersTableTest)
#include "ParametersTableTest.moc"
