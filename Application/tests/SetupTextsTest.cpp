// SPDX-License-Identifier: GPL-3.0-or-later
// The "one radio at a time" text before each scan of a network set-up: before the first
// radio nothing has been configured yet, before a further radio the last one comes off.
#include "NavigationContainer.h"
#include "frame/HtmlFile.h"
#include "network/OneRadioWarningContent.h"
#include "peer/PeerToMultiNextPeerSetupContent.h"
#include "peer/PeerToSecondPeerSetupContent.h"
#include "network/PointToPointServerSetupContent.h"
#include "WizardDriver.h"

#include <QFile>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>

class SetupTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stepsFitTheRadio_data();
    void stepsFitTheRadio();
    void firstPageOfTheWalkSaysTheFirstRadioSteps();
};

using Make = std::function<TextPanelContent *(NavigationContainer &)>;
Q_DECLARE_METATYPE(Make)

void SetupTextsTest::initTestCase()
{
    QVERIFY(QFile::exists(HtmlFile::Path("OneRadioWarningContent.html")));
}

void SetupTextsTest::stepsFitTheRadio_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<bool>("firstRadio");
    QTest::newRow("first radio") << Make([](NavigationContainer &c) { return new OneRadioWarningContent(c); }) << true;
    QTest::newRow("point-to-point server")
        << Make([](NavigationContainer &c) { return new PointToPointServerSetupContent(c); }) << false;
    QTest::newRow("second peer") << Make([](NavigationContainer &c) { return new PeerToSecondPeerSetupContent(c); })
                                 << false;
    QTest::newRow("next peer of many") << Make([](NavigationContainer &c) {
        return new PeerToMultiNextPeerSetupContent(c);
    }) << false;
}

void SetupTextsTest::stepsFitTheRadio()
{
    QFETCH(Make, make);
    QFETCH(bool, firstRadio);
    NavigationContainer container;
    std::unique_ptr<TextPanelContent> content(make(container));
    QVERIFY(content->Text());
    const QString text = content->Text()->toPlainText();
    // Every step filled in, none left as a placeholder.
    QVERIFY2(!text.contains('%'), qPrintable(text));
    QCOMPARE(text.contains("just configured"), !firstRadio);
    QCOMPARE(text.contains("every other radio"), firstRadio);
    QVERIFY2(text.contains(firstRadio ? "radio you want to set up first" : "Connect the next radio"), qPrintable(text));
}

// The page a technician meets first in a network set-up, in the real window.
void SetupTextsTest::firstPageOfTheWalkSaysTheFirstRadioSteps()
{
    WizardDriver driver;
    QVERIFY2(driver.OpenWindow(), qPrintable(driver.Error()));
    QVERIFY2(driver.Forward("ControlPage"), qPrintable(driver.Error()));
    QVERIFY2(driver.Click("firstTimer"), qPrintable(driver.Error()));
    QVERIFY2(driver.Forward("OneRadioWarningPage"), qPrintable(driver.Error()));
    auto *text = driver.Content()->findChild<QTextEdit *>("content");
    QVERIFY(text);
    QVERIFY2(!text->toPlainText().contains("just configured"), qPrintable(text->toPlainText()));
    QVERIFY(driver.ShotIfAsked("firstPageOfTheWalkSaysTheFirstRadioSteps-OneRadioWarning"));
}

WIZARD_TEST_MAIN(SetupTextsTest)
#include "SetupTextsTest.moc"
