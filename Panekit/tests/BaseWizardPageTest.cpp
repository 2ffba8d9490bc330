// SPDX-License-Identifier: GPL-3.0-or-later
#include "BaseWizardPage.h"
#include "LogControlsFrame.h"
#include "NavigationInterface.h"
#include "PanekitTestMain.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QLineEdit>
#include <QSignalSpy>

#include <string>

// Tests the wizard frame together with its navigation container, its page contents and its log
// controls. Each test builds its own frame or container, so no button state passes from one to the
// next. Changes go in through the frame, the container or a content, and are read back from
// another of these or from the child buttons, found by object name. Signal spies check that user
// actions emit and setters do not. The declaration here lets the spies hold std::string arguments.
Q_DECLARE_METATYPE(std::string)

// A page content as the application builds them: a frame steering the buttons.
class Content : public QFrame, public NavigationInterface
{
public:
    // Created without a parent; AddContent() later puts it into the frame.
    explicit Content(NavigationContainer &container) : NavigationInterface(container) {}
};

class BaseWizardPageTest : public QObject
{
    Q_OBJECT

private slots:
    // Registered under the spelling the signals use, and before the first spy is made, so that the
    // argument type is known by name.
    void initTestCase() { qRegisterMetaType<std::string>("std::string"); }

    void addContentReturnsReplaced()
    {
        BaseWizardPage frame;
        auto *first = new QLabel("first");
        auto *second = new QLabel("second");
        QCOMPARE(frame.AddContent(first), nullptr);
        QCOMPARE(frame.Content(), first);
        QCOMPARE(first->parentWidget() != nullptr, true);
        // The replaced widget comes back hidden but alive, and getting rid of it is up to the
        // caller.
        QCOMPARE(frame.AddContent(second), first);
        QCOMPARE(frame.Content(), second);
        QVERIFY(first->isHidden());
        QVERIFY(!second->isHidden());
        // Installing the current widget again replaces nothing.
        QCOMPARE(frame.AddContent(second), nullptr);

        // The guarded pointer turns null once the label is destroyed. deleteLater() needs the
        // event loop, which the retrying check below keeps running.
        QPointer<QLabel> replaced(first);
        replaced->deleteLater();
        QTRY_VERIFY(replaced.isNull());
        QCOMPARE(frame.Content(), second);

        auto *header = new QLabel("header");
        QCOMPARE(frame.AddHeader(header), nullptr);
        // Headers follow the same rule as contents: the one replaced is handed back and deleted by
        // the test.
        QCOMPARE(frame.AddHeader(new QLabel("next")), header);
        delete header;
    }

    void buttonStates_data()
    {
        QTest::addColumn<bool>("leftShown");
        QTest::addColumn<bool>("rightShown");
        QTest::addColumn<bool>("leftEnabled");
        QTest::addColumn<bool>("rightEnabled");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");

        // Each row gives a full set of states, so the result does not rest on the buttons'
        // defaults.
        QTest::newRow("splash") << false << true << false << true << ""
                                << "Continue";
        QTest::newRow("menu") << true << true << true << false << "Back"
                              << "Please Select An Option";
        QTest::newRow("all off") << false << false << false << false << ""
                                 << "";
    }

    void buttonStates()
    {
        QFETCH(bool, leftShown);
        QFETCH(bool, rightShown);
        QFETCH(bool, leftEnabled);
        QFETCH(bool, rightEnabled);
        QFETCH(QString, left);
        QFETCH(QString, right);

        BaseWizardPage frame;
        frame.ShowLeft(leftShown);
        frame.ShowRight(rightShown);
        frame.LeftEnabled(leftEnabled);
        // The left text goes in as std::string and the right one as QString, so both kinds of
        // argument are used.
        frame.LeftLabel(left.toStdString());
        frame.RightEnabled(rightEnabled);
        frame.RightLabel(right);

        auto *leftBtn = frame.findChild<QPushButton *>("leftBtn");
        auto *rightBtn = frame.findChild<QPushButton *>("rightBtn");
        QVERIFY(leftBtn && rightBtn);
        // The frame itself is never shown, so isVisible() would be false for both buttons.
        // isHidden() tells whether a button was hidden explicitly.
        QCOMPARE(!leftBtn->isHidden(), leftShown);
        QCOMPARE(!rightBtn->isHidden(), rightShown);
        QCOMPARE(leftBtn->isEnabled(), leftEnabled);
        QCOMPARE(rightBtn->isEnabled(), rightEnabled);
        QCOMPARE(leftBtn->text(), left);
        QCOMPARE(rightBtn->text(), right);

        // The states were set on the frame, not through the container, so these checks need the
        // container to ask its frame.
        NavigationContainer &nav = frame.Navigator();
        QCOMPARE(nav.IsLeftShown(), leftShown);
        QCOMPARE(nav.IsRightEnabled(), rightEnabled);
        QCOMPARE(nav.RightText(), right);
    }

    void contentSteersFrameThroughContainer()
    {
        BaseWizardPage frame;
        frame.EnableHome(false);
        Content *content = new Content(frame.Navigator());
        frame.AddContent(content);
        content->RightLabel("Continue");
        content->RightEnabled(true);
        content->ShowLeft();
        content->LeftEnabled(true);
        content->LeftLabel("Back");
        QCOMPARE(frame.RightText(), QString("Continue"));
        QVERIFY(frame.IsRightEnabled());
        QVERIFY(frame.IsLeftShown());
        QCOMPARE(frame.LeftText(), QString("Back"));
        // Shown again in between, so that each of the two spellings has to hide the button by
        // itself.
        content->LeftHide();
        QVERIFY(!frame.IsLeftShown());
        content->ShowLeft();
        content->HideLeft();
        QVERIFY(!frame.IsLeftShown());

        // Written through the frame and read through the content: both must reach the same
        // container, not a copy.
        frame.Navigator().workflow = 8;
        frame.Navigator().workflowPos = 4;
        QCOMPARE(content->Navigator().workflow, 8);
        QCOMPARE(content->Navigator().workflowPos, 4);
        QVERIFY(!frame.findChild<QPushButton *>("homeBtn")->isEnabled());
        frame.Navigator().EnableHome(true);
        QVERIFY(frame.HomeEnabled());
    }

    void standaloneContainerKeepsState()
    {
        // With no frame the getters answer from the container's own fields.
        NavigationContainer nav;
        QCOMPARE(nav.workflow, 0);
        QCOMPARE(nav.workflowPos, 0);
        nav.LeftEnabled(true);
        nav.ShowLeft();
        nav.RightLabel("Finish");
        QVERIFY(nav.IsLeftEnabled());
        QVERIFY(nav.IsLeftShown());
        QCOMPARE(nav.RightText(), QString("Finish"));
        nav.HideLeft();
        QVERIFY(!nav.IsLeftShown());
    }

    void buttonsEmitOnlyWhenEnabled()
    {
        BaseWizardPage frame;
        QSignalSpy right(&frame, &BaseWizardPage::RightActivated);
        QSignalSpy home(&frame, &BaseWizardPage::HomeActivated);
        auto *rightBtn = frame.findChild<QPushButton *>("rightBtn");
        auto *homeBtn = frame.findChild<QPushButton *>("homeBtn");
        // The right button is enabled from the start, the home button is not, so the two clicks
        // give counts of 1 and 0.
        QTest::mouseClick(rightBtn, Qt::LeftButton);
        QTest::mouseClick(homeBtn, Qt::LeftButton); // disabled at start
        QCOMPARE(right.count(), 1);
        QCOMPARE(home.count(), 0);
        frame.RightEnabled(false);
        QTest::mouseClick(rightBtn, Qt::LeftButton);
        // Still 1 from the first click; the click on the disabled button adds nothing.
        QCOMPARE(right.count(), 1);
    }

    void logControlsEmit()
    {
        BaseWizardPage frame;
        LogControlsFrame *controls = frame.LogControls();
        QVERIFY(controls);
        QSignalSpy trace(controls, &LogControlsFrame::TraceChanged);
        QSignalSpy window(controls, &LogControlsFrame::LogWindowToggled);
        QSignalSpy logMoved(controls, &LogControlsFrame::LogLocationChanged);

        controls->Trace(true); // a setter, not a user action
        QCOMPARE(trace.count(), 0);
        QTest::mouseClick(controls->findChild<QWidget *>("traceCb"), Qt::LeftButton);
        QCOMPARE(trace.count(), 1);
        // The setter had switched trace on, so the click switches it off and the signal carries
        // false.
        QCOMPARE(trace.at(0).at(0).toBool(), false);
        QTest::mouseClick(controls->findChild<QWidget *>("logWindowCb"), Qt::LeftButton);
        QCOMPARE(window.count(), 1);

        controls->LogFullPath(std::string("/tmp/a/Tunewright.log"));
        QCOMPARE(controls->LogFullPath(), QString("/tmp/a/Tunewright.log"));
        auto *edit = controls->findChild<QLineEdit *>("logPathEdit");
        QVERIFY(edit);
        // Emitted by hand because setText() does not send editingFinished. The text is still the
        // path set above, so no move is reported.
        emit edit->editingFinished(); // unchanged text: no move
        QCOMPARE(logMoved.count(), 0);
        edit->setText("/tmp/b/Other.log");
        emit edit->editingFinished();
        QCOMPARE(logMoved.count(), 1);
        // The new path arrives whole, as the std::string the signal declares.
        QCOMPARE(logMoved.at(0).at(0).value<std::string>(), std::string("/tmp/b/Other.log"));
    }
};

PANEKIT_TEST_MAIN(BaseWizardPageTest)
#include "BaseWizardPageTest.moc"
