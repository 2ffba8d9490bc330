// SPDX-License-Identifier: GPL-3.0-or-later
// Network set-up end to end: the real main window walked from the main menu through
// each network workflow over simulated radios, radios plugged in and out as the pages
// ask, and the radios' memory read back from the simulator afterwards.
#include "WizardDriver.h"
#include "WizardSteps.h"

#include "config/BaseConfigContent.h"
#include "BaseWizardPage.h"
#include <tunewright/engine/ConfigurationWriter.h>
#include "DeviceFactory.h"
#include <tunewright/engine/DevicesFound.h>
#include "DialogBox.h"
#include "MirelDevice.h"
#include "network/NetworkConfigContent.h"
#include <tunewright/engine/LoopbackRunner.h>
#include <tunewright/engine/ProfileStore.h>
#include "config/ParametersTable.h"
#include "network/PointToPointClientConfigContent.h"
#include "loopback/PointToPointLoopbackContent.h"
#include "network/PointToPointServerConfigContent.h"
#include "Utilities.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The settings a radio's memory holds, read through the same device model the program uses.
struct Held
{
    // The defaults are what a caller gets when the image cannot be read: an empty baud rate, zeros
    // and switches off.
    std::string baud;
    unsigned systemId = 0;
    unsigned channel = 0;
    bool parity = false;
    bool client = false;
    bool broadcast = false;
    bool autoDestination = false;
    QByteArray mac;
    QByteArray destination;
};

// Turns a raw memory image into comparable settings. If the factory makes no device from the
// image, the default values come back, and a test comparing the baud rate with "9600" fails there
// instead of on a null pointer.
Held Read(const QByteArray &image)
{
    Held held;
    std::unique_ptr<Device> device(DeviceFactory::Get().CreateDevice(std::vector<char>(image.begin(), image.end())));
    if (!device)
        return held;
    held.baud = device->BaudRate();
    held.systemId = device->SystemId();
    held.channel = device->RfChannel();
    held.parity = device->ParityMode();
    // Mode is true for a client. The point-to-point test relies on this, expecting true for the
    // client radio and false for the server.
    held.client = device->Mode();
    held.broadcast = device->Broadcast();
    held.autoDestination = device->AutoDestination();
    const std::vector<char> mac = device->MacAddress();
    const std::vector<char> destination = device->DestinationAddress();
    // The length is passed along because an address may contain zero bytes, and a QByteArray built
    // from the pointer alone would end at the first one.
    held.mac = QByteArray(mac.data(), int(mac.size()));
    held.destination = QByteArray(destination.data(), int(destination.size()));
    return held;
}

// From the splash page to the scan of the first radio, which is then selected.
bool ScanFirstRadio(WizardDriver &driver, const QString &radio)
{
    // The steps are chained with &&, so the first one that fails stops the walk and the later ones
    // are not tried on the wrong page. The radio is selected before moving on to the network
    // choice.
    return driver.Forward("ControlPage") && driver.Click("firstTimer") && driver.Forward("OneRadioWarningPage") &&
           driver.Forward("FindSourcesDevicesPage") && driver.SelectRadio(radio) &&
           driver.Forward("FirstTimeDecisionPage");
}

// Sets system identifier, channel and parity in the Advanced dialog and presses OK.
bool ChooseAdvanced(WizardDriver &driver, int systemId, int channel, bool parity)
{
    // ConfigContent gives null when no configuration page is open. The Advanced button gets up to
    // a second to become enabled.
    BaseConfigContent *content = ConfigContent(driver);
    if (!content || !driver.WaitForEnabled("advanced", true, 1000))
        return false;
    // The offscreen platform cannot show a window without a (fatal) warning: the dialog is
    // prepared as the Advanced button does and answered without being shown.
    content->PrepareAdvancedDialog();
    auto *table = content->Dialog()->findChild<ParametersTable *>("advancedParameters");
    if (!table)
        return false;
    auto *systemIds = table->findChild<QComboBox *>("SystemIdCb");
    auto *channels = table->findChild<QComboBox *>("ChannelIdCb");
    auto *parities = table->findChild<QComboBox *>("ParityCb");
    if (!systemIds || !channels || !parities)
        return false;
    // The system identifiers are listed from 0, so the index is the identifier itself: 17 selects
    // row 17.
    systemIds->setCurrentIndex(systemId);
    // The channel list starts at channel 16, so channel 20 is row 4 and channel 33 is row 17.
    channels->setCurrentIndex(channel - 16);
    parities->setCurrentIndex(parity ? 1 : 0);
    auto *ok = content->Dialog()->findChild<QPushButton *>("dialogRightBtn");
    if (!ok)
        return false;
    ok->click();
    // Success is judged by the page's own parameters after OK, not by the combo boxes. That shows
    // the dialog handed its values over to the page.
    const ParametersList list = content->Parameters();
    return int(list.systemId.value) == systemId && int(list.rfChannel.value) == channel && list.parity.value == parity;
}

// Presses Save and waits for the page to let the user continue.
bool SaveAndWait(WizardDriver &driver)
{
    // Save going disabled shows that the press was taken up, and only then does the wait for the
    // right button begin. The long limit leaves room for the whole write, with a reset and a new
    // search where the settings call for them.
    return driver.Click("saveBtn") && driver.WaitForEnabled("saveBtn", false, 5000) &&
           driver.WaitForRightEnabled(true, 120000);
}

// A further radio of a network: set-up page, swap radios, scan, configuration page, Save.
bool AddFurtherRadio(WizardDriver &driver, const QString &setupPage, const QString &previous, const QString &next,
                     const QString &configPage)
{
    // The previous radio is unplugged before the next one is plugged in, so the scan does not meet
    // both. Save has to become enabled without any choice, because a further radio takes over the
    // first one's settings. On success the configuration page is still open, so the caller can
    // inspect it before moving forward.
    return driver.WaitForPage(setupPage) && driver.Unplug(previous) && driver.Plug(next) &&
           driver.Forward("FindTargetDevicesPage") && driver.SelectRadio(next) && driver.Forward(configPage) &&
           driver.WaitForEnabled("saveBtn", true, 5000) && SaveAndWait(driver);
}

} // namespace

class NetworkSetupTest : public QObject
{
    Q_OBJECT

private slots:
    void pointToPoint();
    void pointToMultipointWithThreeClients();
    void peerNetworks_data();
    void peerNetworks();
    void firstRadioSave_data();
    void firstRadioSave();
    void clientPageLeftBackward();
};

// Sets up a client and then a server, reading each radio's memory after its Save, and ends with a
// loopback test over the new link. The server is never given settings by hand: what it holds must
// have come from the client's page.
void NetworkSetupTest::pointToPoint()
{
    WizardDriver driver;
    // The start values differ from those chosen later (3 and 30 against 17 and 20, 115200 and
    // 57600 against 9600), so matching values at the end prove a write. The server starts
    // unplugged, which leaves the client alone in the first scan.
    DRIVE(driver.StartRadios({WizardDriver::Radio("client", "TQ6620", 115200, {"sysid=3", "channel=30"}),
                              WizardDriver::Radio("server", "TQ6620", 57600, {"role=server", "plugged=no"})}));
    // Read before the wizard touches the radio, to show later that writing the settings leaves the
    // MAC address as it was.
    const Held clientBefore = Read(driver.Image("client"));
    DRIVE(driver.OpenWindow());
    DRIVE(ScanFirstRadio(driver, "client"));
    DRIVE(driver.Click("pointToPoint"));
    QCOMPARE(driver.Wizard()->RightText(), QString("Continue"));
    DRIVE(driver.Forward("PointToPointSplashPage"));
    DRIVE(driver.Forward("PointToPointClientConfigPage"));

    // The client's page: nothing to save until a baud rate is chosen.
    auto *client = qobject_cast<PointToPointClientConfigContent *>(driver.Content());
    QVERIFY(client);
    QCOMPARE(client->Parameters().baudRate.value, std::string(ParametersTable::selectBaudText));
    QVERIFY(!driver.Find<QPushButton>("saveBtn")->isEnabled());
    QVERIFY(!driver.Wizard()->IsRightEnabled());
    QVERIFY(ChooseBaud(driver, "9600"));
    QVERIFY(ChooseAdvanced(driver, 17, 20, false));
    QVERIFY(driver.Find<QPushButton>("saveBtn")->isEnabled());
    // Choosing settings enables Save only. The right button stays locked until the radio has been
    // written.
    QVERIFY(!driver.Wizard()->IsRightEnabled());
    // A spy records only what is emitted after it is made, so it has to exist before Save is
    // pressed.
    QSignalSpy written(client, &BaseConfigContent::RadioWritten);
    DRIVE(SaveAndWait(driver));
    QVERIFY2(written.size() == 1, qPrintable(client->Status()));
    QVERIFY2(client->Status().contains("Client"), qPrintable(client->Status()));
    QVERIFY2(client->Status().contains("9600"), qPrintable(client->Status()));
    const Held clientAfter = Read(driver.Image("client"));
    QCOMPARE(clientAfter.baud, std::string("9600"));
    QCOMPARE(clientAfter.systemId, 17u);
    QCOMPARE(clientAfter.channel, 20u);
    QCOMPARE(clientAfter.parity, false);
    // The user never chose these switches. The client page sets them itself: client role,
    // automatic destination on, broadcast off.
    QVERIFY(clientAfter.client);
    QVERIFY(clientAfter.autoDestination);
    QVERIFY(!clientAfter.broadcast);
    QCOMPARE(clientAfter.mac, clientBefore.mac);

    // Leaving forward records the client as the network's first radio and keeps a copy.
    DRIVE(driver.Forward("PointToPointServerSetupPage"));
    QCOMPARE(driver.Found()->Sources().size(), 1);
    // The copy lies in a folder named after the model, and its file name is the MAC address in
    // upper-case hexadecimal: bytes 0a 1b 2c would give 0A1B2C.prf.
    QVERIFY(QFile::exists(Utilities::FindWritable("Configuration/System/" +
                                                  QString::fromStdString(driver.Found()->Sources().first()->Model())) +
                          "/" + QString(clientAfter.mac.toHex()).toUpper() + ".prf"));

    // The server replaces the client on the computer.
    DRIVE(AddFurtherRadio(driver, "PointToPointServerSetupPage", "client", "server", "PointToPointServerConfigPage"));
    auto *server = qobject_cast<PointToPointServerConfigContent *>(driver.Content());
    QVERIFY(server);
    // It showed only the client's baud rate, and its Save was ready at once.
    QCOMPARE(server->Table()->findChild<QLabel *>("Baud Rate")->text().trimmed(), QString("9600"));
    // The server ran at 57600 and now takes 9600, and a changed baud rate brings a reset of the
    // radio.
    QVERIFY(server->Writer()->WasReset());
    const QString serverPort = driver.PortPath("server");
    // The program's own record of the port must have followed the radio to 9600 baud, since the
    // loopback test below reaches the server through it.
    QCOMPARE(driver.Found()->FoundDevice(serverPort)->SerialSets().Baud(), 9600);
    QVERIFY(!driver.Wizard()->IsLeftShown());

    const Held held = Read(driver.Image("server"));
    QCOMPARE(held.baud, std::string("9600"));
    QCOMPARE(held.systemId, 17u);
    QCOMPARE(held.channel, 20u);
    QCOMPARE(held.parity, false);
    // The server's switches are the reverse of the client's. With automatic destination off it
    // needs a fixed address, which must be the client's MAC. Comparing hexadecimal text keeps a
    // failure message readable.
    QVERIFY(!held.client);
    QVERIFY(held.broadcast);
    QVERIFY(!held.autoDestination);
    QCOMPARE(held.destination.toHex(), clientAfter.mac.toHex());

    DRIVE(driver.Forward("ConfigurationSummaryPage"));

    // From the summary the new link is tested, over the server that now runs at 9600 baud.
    DRIVE(driver.Forward("PointToPointLoopbackSplashPage"));
    DRIVE(driver.Forward("PointToPointLoopbackLocalSetupPage"));
    DRIVE(driver.Forward("FindLoopbackDevicePage"));
    DRIVE(driver.SelectRadio("server"));
    DRIVE(driver.Forward("PointToPointLoopbackRemoteSetupPage"));
    DRIVE(driver.Forward("PointToPointLoopback"));
    auto *loopback = driver.Find<PointToPointLoopbackContent>();
    QVERIFY(loopback);
    // The runner exists once the loopback page is open. The spy is attached before Run is clicked
    // so that the end of the test cannot be missed.
    QSignalSpy finished(loopback->Runner(), &LoopbackRunner::Finished);
    DRIVE(driver.Click("runBtn"));
    // The wait returns false if two minutes pass without the signal, which also keeps the next
    // line from reading an empty list. The first argument of Finished tells whether the test
    // passed.
    QVERIFY(finished.wait(120000));
    QVERIFY(finished.at(0).at(0).toBool());
}

// Sets up the server first, the reverse of the point-to-point order, and then adds three clients
// one after another. All four radios are read only at the end, so a later step that disturbed an
// earlier radio would show.
void NetworkSetupTest::pointToMultipointWithThreeClients()
{
    WizardDriver driver;
    QList<SimHarness::Radio> radios{WizardDriver::Radio("server", "TQ6620", 115200, {"role=server"})};
    const QStringList clients{"client1", "client2", "client3"};
    // One start rate per client, read by the same index as the names, so both lists must grow
    // together. None is 38400, so each client has to be rewritten to match the server.
    const int bauds[] = {9600, 57600, 19200};
    for (int i = 0; i < clients.size(); ++i)
        radios << WizardDriver::Radio(clients[i], "TQ6620", bauds[i], {"plugged=no", "sysid=9"});
    DRIVE(driver.StartRadios(radios));
    DRIVE(driver.OpenWindow());
    DRIVE(ScanFirstRadio(driver, "server"));
    DRIVE(driver.Click("pointToMulti"));
    DRIVE(driver.Forward("PointToMultiSplashPage"));
    DRIVE(driver.Forward("PointToMultiServerConfigPage"));
    QVERIFY(ChooseBaud(driver, "38400"));
    QVERIFY(ChooseAdvanced(driver, 200, 33, false));
    DRIVE(SaveAndWait(driver));
    DRIVE(driver.Forward("PointToMultiClientSetupPage"));

    // The first client is reached by going forward from the server, the others from the summary
    // through a different set-up page, so this one stands outside the loop.
    DRIVE(AddFurtherRadio(driver, "PointToMultiClientSetupPage", "server", clients[0], "PointToMultiClientConfigPage"));
    DRIVE(driver.Forward("ConfigurationSummaryPage"));
    // Starts at 1 because the first client is done. Each round unplugs the client before it: with
    // i = 1, client1 leaves and client2 is plugged in.
    for (int i = 1; i < clients.size(); ++i) {
        // From the summary, "Add Device" asks for the next client.
        QCOMPARE(driver.Wizard()->LeftText(), QString("Add Device"));
        DRIVE(driver.Backward("PointToMultiAddClientPage"));
        DRIVE(AddFurtherRadio(driver, "PointToMultiAddClientPage", clients[i - 1], clients[i],
                              "PointToMultiClientConfigPage"));
        DRIVE(driver.Forward("ConfigurationSummaryPage"));
    }
    // The server and three clients make up the network.
    QCOMPARE(driver.Found()->Sources().size() + driver.Found()->Targets().size(), 4);

    // The server was unplugged long ago, but the simulator still gives out its memory image.
    const Held server = Read(driver.Image("server"));
    QCOMPARE(server.baud, std::string("38400"));
    QCOMPARE(server.systemId, 200u);
    QCOMPARE(server.channel, 33u);
    QVERIFY(!server.client);
    QVERIFY(server.broadcast);
    QVERIFY(!server.autoDestination);
    for (const QString &name : clients) {
        const Held held = Read(driver.Image(name));
        QCOMPARE(held.baud, std::string("38400"));
        QCOMPARE(held.systemId, 200u);
        QCOMPARE(held.channel, 33u);
        QVERIFY(held.client);
        QVERIFY(held.autoDestination);
        QVERIFY(!held.broadcast);
    }
}

// Both peer networks share one walk, and each row supplies the button, the page names by position
// and the number of radios after the first. The last page name is empty for peer-to-peer because a
// single further radio never needs the way back from the summary.
void NetworkSetupTest::peerNetworks_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<int>("further");
    // pages: splash, first radio, set-up of a further radio, further radio, way back from the summary
    QTest::newRow("peer-to-peer") << "pointToPoint"
                                  << QStringList{"PeerToPeerSplashPage", "PeerToFirstPeerConfigPage",
                                                 "PeerToSecondPeerSetupPage", "PeerToSecondPeerConfigPage", ""}
                                  << 1;
    QTest::newRow("peer-to-multipeer") << "pointToMulti"
                                       << QStringList{"PeerToMultiSplashPage", "PeerToMultiFirstPeerConfigPage",
                                                      "PeerToMultiNextPeerSetupPage", "PeerToMultiNextPeerConfigPage",
                                                      "PeerToMultiNextPeerSetupPage"}
                                       << 2;
}

void NetworkSetupTest::peerNetworks()
{
    QFETCH(QString, choice);
    QFETCH(QStringList, pages);
    QFETCH(int, further);
    WizardDriver driver;
    // The first peer starts at 57600 and the others at 115200, unplugged. All must end at 9600.
    QList<SimHarness::Radio> radios{WizardDriver::Radio("peer0", "TQ6680", 57600)};
    for (int i = 1; i <= further; ++i)
        radios << WizardDriver::Radio(QString("peer%1").arg(i), "TQ6680", 115200, {"plugged=no"});
    DRIVE(driver.StartRadios(radios));
    DRIVE(driver.OpenWindow());
    DRIVE(ScanFirstRadio(driver, "peer0"));
    DRIVE(driver.Click(choice));
    // A 6680 radio is offered the peer networks in place of client and server ones.
    DRIVE(driver.Forward(pages[0]));
    // The same button that starts a client and server network for a 6620 radio leads here to
    // workflow 5 for two peers or 7 for many.
    QCOMPARE(driver.Wizard()->Navigator().workflow, further == 1 ? 5 : 7);
    DRIVE(driver.Forward(pages[1]));
    QVERIFY(ChooseBaud(driver, "9600"));
    QVERIFY(ChooseAdvanced(driver, 64, 40, false));
    DRIVE(SaveAndWait(driver));
    QVERIFY2(ConfigContent(driver)->Status().contains("Peer"), qPrintable(ConfigContent(driver)->Status()));
    DRIVE(driver.Forward(pages[2]));
    for (int i = 1; i <= further; ++i) {
        // In the first round the set-up page is already open from the step above. Later rounds
        // start at the summary and have to go back to it first.
        if (i > 1)
            DRIVE(driver.Backward(pages[4]));
        // The radio to unplug is always the one set up last: with i = 2, peer1 gives way to peer2.
        DRIVE(AddFurtherRadio(driver, pages[2], QString("peer%1").arg(i - 1), QString("peer%1").arg(i), pages[3]));
        QVERIFY2(ConfigContent(driver)->Status().contains("Peer"), qPrintable(ConfigContent(driver)->Status()));
        DRIVE(driver.Forward("ConfigurationSummaryPage"));
    }
    QCOMPARE(driver.Found()->Sources().size() + driver.Found()->Targets().size(), further + 1);
    for (int i = 0; i <= further; ++i) {
        const Held held = Read(driver.Image(QString("peer%1").arg(i)));
        QCOMPARE(held.baud, std::string("9600"));
        QCOMPARE(held.systemId, 64u);
        QCOMPARE(held.channel, 40u);
        // Peers have broadcast and automatic destination on together, whereas a client or a server
        // has just one of the two.
        QVERIFY(held.broadcast);
        QVERIFY(held.autoDestination);
    }
}

void NetworkSetupTest::firstRadioSave_data()
{
    // The first two columns are the radio's starting serial settings, the next three what the user
    // does. The rest say what must follow: whether Save is offered, whether a write starts,
    // whether it goes by quarters, and whether a reset comes after it.
    QTest::addColumn<int>("baud");
    QTest::addColumn<bool>("parity");
    QTest::addColumn<QString>("chosenBaud");
    QTest::addColumn<int>("systemId");
    QTest::addColumn<bool>("chosenParity");
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<bool>("saveOffered");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("quarters");
    QTest::addColumn<bool>("reset");
    // When true, the radio is loaded beforehand with the switches the client page would set, so
    // they add no change of their own. When false, automatic destination is one more change to
    // write.
    QTest::addColumn<bool>("holdsClientSwitches");
    // The radio starts with system identifier 17 on channel 20; the client page also
    // switches automatic destination on and broadcast off.
    QTest::newRow("present settings: continue without writing")
        << 9600 << false << "9600" << 17 << false << false << false << false << false << false << true;
    // The user's choices are the same as in the row above, yet Save is offered, because the switch
    // set by the page is enough to need a write.
    QTest::newRow("present settings but automatic destination off: halves, no reset")
        << 9600 << false << "9600" << 17 << false << false << true << true << false << false << false;
    QTest::newRow("system identifier only: halves, no reset")
        << 9600 << false << "9600" << 42 << false << false << true << true << false << false << true;
    QTest::newRow("baud rate: halves, reset and found again")
        << 115200 << false << "19200" << 17 << false << false << true << true << false << true << false;
    // The only row whose radio starts with parity on, and the only one that expects a write by
    // quarters.
    QTest::newRow("parity off: quarters, reset and found again")
        << 57600 << true << "57600" << 17 << false << false << true << true << true << true << false;
    QTest::newRow("radio swapped before Save: refused by its MAC")
        << 9600 << false << "9600" << 42 << false << true << true << false << false << false << false;
}

// Takes one radio through the client page and checks what Save does with the difference between
// held and chosen settings. There are three ways out: nothing to write, refused because the radio
// was swapped, or written and read back.
void NetworkSetupTest::firstRadioSave()
{
    QFETCH(int, baud);
    QFETCH(bool, parity);
    QFETCH(QString, chosenBaud);
    QFETCH(int, systemId);
    QFETCH(bool, chosenParity);
    QFETCH(bool, swapped);
    QFETCH(bool, saveOffered);
    QFETCH(bool, written);
    QFETCH(bool, quarters);
    QFETCH(bool, reset);
    QFETCH(bool, holdsClientSwitches);
    WizardDriver driver;
    DRIVE(driver.StartRadios({WizardDriver::Radio("first", "TQ6620", baud, {"sysid=17", "channel=20"}, parity)}));
    // Declared outside the block below so that the folder, and the profile in it, last until the
    // test ends.
    QTemporaryDir dir;
    // Starts from the radio's own image, changes only the two switches, and has the simulator load
    // the result as a profile. This comes before the window opens, so the scan already reads the
    // changed memory.
    if (holdsClientSwitches) {
        const QByteArray image = driver.Image("first");
        // The switches are set through MirelDevice, so the created device is cast to it. The cast
        // gives null for another kind of device, and the check below stops the test then.
        std::unique_ptr<MirelDevice> radio(dynamic_cast<MirelDevice *>(
            DeviceFactory::Get().CreateDevice(std::vector<char>(image.begin(), image.end()))));
        QVERIFY(radio);
        radio->AutoDestination(true);
        radio->Broadcast(false);
        const QString profile = dir.filePath("client.prf");
        QString error;
        QVERIFY2(ProfileStore::Save(*radio, profile, error), qPrintable(error));
        QVERIFY(driver.Set("first", "profile=" + profile));
    }
    DRIVE(driver.OpenWindow());
    DRIVE(ScanFirstRadio(driver, "first"));
    DRIVE(driver.Click("pointToPoint"));
    DRIVE(driver.Forward("PointToPointSplashPage"));
    DRIVE(driver.Forward("PointToPointClientConfigPage"));
    BaseConfigContent *content = ConfigContent(driver);
    QVERIFY(content);
    QVERIFY(ChooseBaud(driver, chosenBaud));
    // Channel 20 is the one the radio starts on, so the channel never adds a change in these rows.
    QVERIFY(ChooseAdvanced(driver, systemId, 20, chosenParity));
    // Save and the right button exclude each other here: either there is something to write first,
    // or the user may go on at once.
    QCOMPARE(driver.Find<QPushButton>("saveBtn")->isEnabled(), saveOffered);
    QCOMPARE(driver.Wizard()->IsRightEnabled(), !saveOffered);
    if (!saveOffered) {
        // Nothing to write: the radio already holds these settings.
        QCOMPARE(Read(driver.Image("first")).systemId, 17u);
        return;
    }

    // The address changes after the page was built for the radio scanned earlier, so from here on
    // the port answers like a different radio.
    if (swapped)
        DRIVE(driver.Set("first", "mac=0a1b2c3d4e99"));
    // Taken after the swap, so the image that must stay untouched is that of the radio now on the
    // port.
    const QByteArray before = driver.Image("first");
    // Both spies have to be in place before the click, as the write may start at any time after
    // it.
    QSignalSpy writes(content->Writer(), &ConfigurationWriter::WriteStarted);
    QSignalSpy resets(content->Writer(), &ConfigurationWriter::HardResetStarted);
    // Clicks directly instead of using SaveAndWait, which waits for the right button to be enabled
    // and would time out in the swapped row.
    DRIVE(driver.Click("saveBtn"));
    // The write shows the plan's change list, the automatic destination among it when the radio lacks it.
    QCOMPARE(content->PlannedChanges().contains(QString("auto_destination: off → on")), !holdsClientSwitches);
    if (swapped) {
        QTRY_COMPARE_WITH_TIMEOUT(content->Status(), QString(BaseConfigContent::wrongRadioText), 60000);
        // A refusal leaves the page as it was before the press: Save can be tried again and the
        // way forward stays closed.
        QVERIFY(driver.Find<QPushButton>("saveBtn")->isEnabled());
        QVERIFY(!driver.Wizard()->IsRightEnabled());
        QCOMPARE(writes.size(), 0);
        QCOMPARE(driver.Image("first").toHex(), before.toHex());
        return;
    }
    DRIVE(driver.WaitForRightEnabled(true, 120000));
    QVERIFY(!driver.Find<QPushButton>("saveBtn")->isEnabled());
    // The count is checked before the first entry is read, since a mismatch ends the test here.
    // Only rows with written true get this far, the others having returned above.
    QCOMPARE(writes.size(), written ? 1 : 0);
    QCOMPARE(writes.at(0).at(0).toBool(), quarters);
    QCOMPARE(resets.size(), reset ? 1 : 0);
    QCOMPARE(content->Writer()->WasReset(), reset);
    const Held held = Read(driver.Image("first"));
    QCOMPARE(QString::fromStdString(held.baud), chosenBaud);
    QCOMPARE(held.systemId, unsigned(systemId));
    QCOMPARE(held.parity, chosenParity);
    QCOMPARE(held.channel, 20u);
    QVERIFY(held.autoDestination);
    QVERIFY(!held.broadcast);
    // The record of the port must carry the new serial settings, or the program could no longer
    // talk to a radio that was reset to another rate. Parity on would mean mark parity on the
    // port.
    const SerialSettings now = driver.Found()->FoundDevice(driver.PortPath("first"))->SerialSets();
    QCOMPARE(now.Baud(), chosenBaud.toInt());
    QCOMPARE(now.Parity(), chosenParity ? QSerialPort::MarkParity : QSerialPort::NoParity);
}

// Leaves the client page by going back instead of saving. The copy of the radio must still be
// made, but the network must not gain a first radio, unlike the forward way in pointToPoint.
void NetworkSetupTest::clientPageLeftBackward()
{
    WizardDriver driver;
    DRIVE(driver.StartRadios({WizardDriver::Radio("client", "TQ6620", 19200)}));
    // Only the MAC address is needed from this, to work out the name of the copy.
    const Held held = Read(driver.Image("client"));
    DRIVE(driver.OpenWindow());
    DRIVE(ScanFirstRadio(driver, "client"));
    DRIVE(driver.Click("pointToPoint"));
    DRIVE(driver.Forward("PointToPointSplashPage"));
    DRIVE(driver.Forward("PointToPointClientConfigPage"));
    const std::string model = driver.Found()->FoundDevice(driver.PortPath("client"))->Model();
    const QString copy = Utilities::FindWritable("Configuration/System/" + QString::fromStdString(model)) + "/" +
                         QString(held.mac.toHex()).toUpper() + ".prf";
    // A copy may remain from an earlier test or run. Removing it now means that finding the file
    // afterwards proves it was made by going back.
    QFile::remove(copy);
    DRIVE(driver.Backward("PointToPointSplashPage"));
    // Going back keeps a copy of the radio but does not make it the network's first radio.
    QVERIFY2(QFile::exists(copy), qPrintable(copy));
    QVERIFY(driver.Found()->Sources().isEmpty());
    // The radio stays among the found devices, which is what lets the page be entered again
    // without a new scan.
    QVERIFY(driver.Found()->Contains(driver.PortPath("client")));
    // The page can be entered again and still offers the radio.
    DRIVE(driver.Forward("PointToPointClientConfigPage"));
    // Choosing a baud rate works only if the page came up again with its table ready for the
    // radio.
    QVERIFY(ChooseBaud(driver, "19200"));
}

WIZARD_TEST_MAIN(NetworkSetupTest)

#include "NetworkSetupTest.moc"
