// SPDX-License-Identifier: GPL-3.0-or-later
// The network set-up pages without radios: the network-type choice and the
// parameters the eight radio pages build for a first and for a further radio.
#include <tunewright/engine/DevicesFound.h>
#include "network/FirstTimeDecisionContent.h"
#include "HtmlActionButton.h"
#include "NavigationContainer.h"
#include "network/NetworkConfigContent.h"
#include "config/ParametersTable.h"
#include "peer/PeerToFirstPeerConfigContent.h"
#include "peer/PeerToMultiFirstPeerConfigContent.h"
#include "peer/PeerToMultiNextPeerConfigContent.h"
#include "peer/PeerToSecondPeerConfigContent.h"
#include "multipoint/PointToMultiClientConfigContent.h"
#include "multipoint/PointToMultiServerConfigContent.h"
#include "network/PointToPointClientConfigContent.h"
#include "network/PointToPointServerConfigContent.h"
#include <tunewright/engine/SearchManager.h>
#include "SerialSettings.h"
#include "TestRadios.h"
#include "WizardDriver.h"

#include <QApplication>
#include <QtTest>

#include <memory>

namespace {

// Both tests hand these part strings to MakeRadio. The 6620 string leads to the client and server
// networks and the 6680 string to the peer networks, so "pointToPoint" expects condition 0 with
// the first and 2 with the second.
const char *const tq6620 = "6620TQ0200R0101";
const char *const tq6680 = "6680TQ0200R0101";

} // namespace

// Registers the pointer type with Qt's meta-type system so that a data column and QFETCH can carry
// it. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(const NetworkRadio *)

class NetworkPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void networkChoice_data();
    void networkChoice();
    void radioParameters_data();
    void radioParameters();
};

void NetworkPagesTest::networkChoice_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("button");
    // The workflow is what the container holds before the page is built. The condition and
    // workflowAfter columns are what SetCondition must leave in the event and in the container.
    QTest::addColumn<int>("workflow");
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("workflowAfter");
    QTest::newRow("TQ6620 point-to-point") << tq6620 << "pointToPoint" << 1 << 0 << 1;
    QTest::newRow("TQ6620 point-to-multipoint") << tq6620 << "pointToMulti" << 1 << 1 << 1;
    QTest::newRow("TQ6680 point-to-point becomes peer-to-peer") << tq6680 << "pointToPoint" << 1 << 2 << 1;
    QTest::newRow("TQ6680 point-to-multipoint becomes peer-to-multipeer") << tq6680 << "pointToMulti" << 1 << 3 << 1;
    QTest::newRow("nothing chosen keeps the condition") << tq6620 << "" << 1 << 9 << 1;
    // In workflow 8 the button also decides the workflow: the first choice moves it from 8 to 10,
    // while the second leaves it at 8. The rows that start in workflow 1 stay there.
    QTest::newRow("clone, first choice: complement") << tq6620 << "pointToPoint" << 8 << 4 << 10;
    QTest::newRow("clone, second choice") << tq6620 << "pointToMulti" << 8 << 5 << 8;
}

void NetworkPagesTest::networkChoice()
{
    QFETCH(QString, part);
    QFETCH(QString, button);
    QFETCH(int, workflow);
    QFETCH(int, condition);
    QFETCH(int, workflowAfter);
    DevicesFound found;
    found.Add(SerialSettings("ttyA"), MakeRadio("ttyA", part.toStdString(), 1), true);
    SearchManager manager;
    NavigationContainer container;
    container.workflow = workflow;
    FirstTimeDecisionContent content(container, &found, &manager);
    // The user cannot continue until a choice is made, and the click below is what unlocks the
    // right button.
    QVERIFY(!container.IsRightEnabled());
    // The row without a button skips the click, so SetCondition then runs on a page where nothing
    // was chosen.
    if (!button.isEmpty()) {
        content.findChild<HtmlActionButton *>(button)->Activate();
        QCOMPARE(container.RightText(), QString("Continue"));
        QVERIFY(container.IsRightEnabled());
    }
    // The event starts at 9, a condition no button leads to, so an untouched event can be told
    // from the conditions 0 to 5 that the choices give.
    TransitionEvent forward(TransitionEvent::Forward, 9);
    content.SetCondition(forward);
    QCOMPARE(forward.condition, condition);
    QCOMPARE(container.workflow, workflowAfter);
    // Tests the workflow the row started with, not the container's, which may be 10 by now.
    // Outside workflow 8, going back must leave the condition at 9 even though a choice has been
    // made.
    if (workflow != 8) {
        TransitionEvent backward(TransitionEvent::Backward, 9);
        content.SetCondition(backward);
        QCOMPARE(backward.condition, 9);
    }
}

void NetworkPagesTest::radioParameters_data()
{
    // What each page must write, stated here rather than read from the pages' own table.
    QTest::addColumn<const NetworkRadio *>("radio");
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("first");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("broadcast");
    QTest::addColumn<bool>("autoDestination");
    // True only for the point-to-point server, whose destination must be the first radio's MAC
    // address. For the other further radios the destination must be the one the device already
    // has.
    QTest::addColumn<bool>("destinationIsSource");
    // The role column is declared as int and Qt Test insists that each value streamed into a row
    // has its column's exact type, so the roles are held as int first.
    const int client = ParametersList::roleClient;
    const int server = ParametersList::roleServer;
    const int peer = ParametersList::rolePeer;
    QTest::newRow("point-to-point client")
        << &PointToPointClientConfigContent::radio << tq6620 << true << client << false << true << false;
    QTest::newRow("point-to-point server")
        << &PointToPointServerConfigContent::radio << tq6620 << false << server << true << false << true;
    QTest::newRow("point-to-multipoint server")
        << &PointToMultiServerConfigContent::radio << tq6620 << true << server << true << false << false;
    QTest::newRow("point-to-multipoint client")
        << &PointToMultiClientConfigContent::radio << tq6620 << false << client << false << true << false;
    QTest::newRow("first peer") << &PeerToFirstPeerConfigContent::radio << tq6680 << true << peer << true << true
                                << false;
    QTest::newRow("second peer") << &PeerToSecondPeerConfigContent::radio << tq6680 << false << peer << true << true
                                 << false;
    QTest::newRow("first of many peers") << &PeerToMultiFirstPeerConfigContent::radio << tq6680 << true << peer << true
                                         << true << false;
    QTest::newRow("next peer") << &PeerToMultiNextPeerConfigContent::radio << tq6680 << false << peer << true << true
                               << false;
}

// Builds the parameter list of one page for a device, with a second radio as the network's source.
// A first radio must get an open baud rate and its own parity, a further radio the settings of the
// source.
void NetworkPagesTest::radioParameters()
{
    QFETCH(const NetworkRadio *, radio);
    QFETCH(QString, part);
    QFETCH(bool, first);
    QFETCH(int, role);
    QFETCH(bool, broadcast);
    QFETCH(bool, autoDestination);
    QFETCH(bool, destinationIsSource);
    // The test owns both radios, and the page code only borrows them, so they have to live until
    // the last BuildParameters call.
    std::unique_ptr<Device> device(MakeRadio("ttyB", part.toStdString(), 2));
    std::unique_ptr<Device> source(MakeRadio("ttyA", part.toStdString(), 1));
    QVERIFY(device && source);
    // Gives the source settings that can be recognised later: a further radio has to come out with
    // exactly 9600, 17, 20 and parity on. The import must come before the first build, or the list
    // would be made from the old values.
    ParametersList settings = source->Export();
    settings.baudRate.value = "9600";
    settings.systemId.value = 17;
    settings.rfChannel.value = 20;
    settings.parity.value = true;
    source->Import(settings);

    // A first radio's system identifier and channel are checked against ranges, so 300 builds give
    // a value outside them many chances to show. A further radio's are compared exactly, and one
    // build is enough.
    for (int draw = 0; draw < (first ? 300 : 1); ++draw) {
        const ParametersList list = NetworkConfigContent::BuildParameters(*radio, *device, source.get());
        QCOMPARE(int(list.role.value), role);
        QCOMPARE(list.broadcast.value, broadcast);
        QCOMPARE(list.autoDestination.value, autoDestination);
        QCOMPARE(list.macAddress.value, device->MacAddress());
        // Only the baud rate is shown; only a first radio may change anything.
        QVERIFY(list.baudRate.shown);
        for (bool shown : {list.identity.shown, list.macAddress.shown, list.systemId.shown, list.rfChannel.shown,
                           list.parity.shown, list.role.shown, list.broadcast.shown, list.autoDestination.shown,
                           list.destinationAddress.shown, list.spare.shown})
            QVERIFY(!shown);
        QCOMPARE(list.baudRate.editable, first);
        QCOMPARE(list.systemId.editable, first);
        QCOMPARE(list.rfChannel.editable, first);
        QCOMPARE(list.parity.editable, first);
        // Being hidden does not keep a setting from the radio: the system identifier is never
        // shown here but is still marked for writing, while the spare field is not.
        QVERIFY(!list.role.editable && !list.spare.toRadio && list.systemId.toRadio);
        if (first) {
            // The prompt text stands in place of a rate, so a first radio has no usable baud rate
            // until the user picks one.
            QCOMPARE(list.baudRate.value, std::string(ParametersTable::selectBaudText));
            QVERIFY(list.systemId.value <= 254);
            QVERIFY(list.rfChannel.value >= device->RfChannelOffset());
            // The upper bound is exclusive. With an offset of 16 and a range of 4, channels 16 to
            // 19 would pass and 20 would fail.
            QVERIFY(list.rfChannel.value < device->RfChannelOffset() + device->RfChannelRange());
            QCOMPARE(list.parity.value, device->ParityMode());
        } else {
            QCOMPARE(list.baudRate.value, std::string("9600"));
            QCOMPARE(list.systemId.value, 17u);
            QCOMPARE(list.rfChannel.value, 20u);
            QCOMPARE(list.parity.value, true);
            QCOMPARE(list.destinationAddress.value,
                     destinationIsSource ? source->MacAddress() : device->DestinationAddress());
        }
    }
}

WIZARD_TEST_MAIN(NetworkPagesTest)

#include "NetworkPagesTest.moc"
