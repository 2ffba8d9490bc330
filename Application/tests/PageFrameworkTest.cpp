// SPDX-License-Identifier: GPL-3.0-or-later
// The page framework on its own: building a table from a row array, looking
// an event up, the trace lines of a lookup, and the home-enable connection.
#include "AccessingNullPtrError.h"
#include "BadAllocException.h"
#include "LoggerTS.h"
#include "NavigationContainer.h"
#include "frame/PageTransitionTable.h"
#include "UnhandledEvent.h"
#include "WizardDriver.h"
#include "frame/WizardPage.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace {

// Button states are {enabled, shown, label}.
const PageTransitionElement testRows[] = {
    {TransitionEvent::Backward, 0, "First", {false, false, "    "}, {true, false, "Continue"}},
    {TransitionEvent::Backward, 1, "Second", {true, true, "Back"}, {true, true, "Continue"}},
    {TransitionEvent::Forward, 0, "Third", {true, true, "Back"}, {true, false, "Next"}},
    {TransitionEvent::Forward, 0, "Shadowed", {true, true, "Back"}, {true, true, "Next"}},
    {0, 0, "", {false, false, ""}, {false, false, ""}},
    {TransitionEvent::Forward, 7, "BeyondTerminator", {false, false, ""}, {false, false, ""}},
};

// The terminator comes first here, so the table counts zero rows and its constructor throws
// BadAllocException instead of holding an empty table.
const PageTransitionElement onlyTerminator[] = {
    {0, 0, "", {false, false, ""}, {false, false, ""}},
};

// A page whose SetCondition can force a condition, as the real pages do.
class ProbePage : public WizardPage
{
public:
    explicit ProbePage(NavigationContainer &container, const PageTransitionElement *rows = testRows)
        : WizardPage(container, "ProbePage", rows)
    {}
    QWidget *Header() override { return new QWidget(); }
    QWidget *Content() override { return new QWidget(); }
    void SetCondition(TransitionEvent &event) override
    {
        // A negative value leaves the event untouched, so 0 stays usable as a forced condition.
        if (forced >= 0)
            event.condition = forced;
    }
    void Emit(bool state) { emit HomeEnabledSignal(state); }

    int forced = -1;
};

// Receives the home-enable signal the way the main window does.
class HomeReceiver : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
    bool last = false;
public slots:
    // ConnectHomeEnabled is given this slot as text, so renaming it or changing its parameter
    // still compiles and shows up as a failed connection at run time.
    void HomeEnableChanged(bool state)
    {
        ++calls;
        last = state;
    }
};

// Reads the whole log again on each call and returns the matching lines in file order. A log that
// can't be opened gives the same empty list as a log without a match. Lines from earlier tests
// match too, so a test that counts lines must take a baseline first.
QStringList LogLines(const QString &containing)
{
    QFile file(QString::fromLocal8Bit(qgetenv("TUNEWRIGHT_DATA_DIR")) + "/Logs/Tunewright.log");
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (line.contains(containing))
            lines << line;
    }
    return lines;
}

} // namespace

class PageFrameworkTest : public QObject
{
    Q_OBJECT

private slots:
    void tableCountsRowsBeforeTerminator();
    void badArraysAreRefused();
    void lookup_data();
    void lookup();
    void missingRowRaisesUnhandledEvent();
    void findTransitionRunsSetConditionFirst();
    void traceLinesOnlyWithTrace();
    void homeEnabledConnection();
};

// Four rows stand before the terminator: Shadowed is counted although no lookup reaches it, and
// BeyondTerminator is not. Rows() has to compare equal to testRows itself, so the array must live
// as long as the table.
void PageFrameworkTest::tableCountsRowsBeforeTerminator()
{
    const PageTransitionTable table(testRows);
    QCOMPARE(table.Count(), 4);
    QCOMPARE(table.Rows(), testRows);
}

void PageFrameworkTest::badArraysAreRefused()
{
    try {
        PageTransitionTable table(nullptr);
        QFAIL("a null array was accepted");
    } catch (const general::AccessingNullPtrError &error) {
        QCOMPARE(error.GetCode(), 3);
        QCOMPARE(QString(error.GetFile()), QString("PageTransitionFramework"));
    }
    QVERIFY_EXCEPTION_THROWN(PageTransitionTable table(onlyTerminator), general::BadAllocException);

    NavigationContainer container;
    try {
        ProbePage page(container, nullptr);
        QFAIL("a page without rows was accepted");
    } catch (const general::AccessingNullPtrError &error) {
        QCOMPARE(error.GetCode(), 3);
    }
    // The page constructor logs a line of its own besides the table's, so both texts are looked
    // for. The 0 in the last text matches the row count of onlyTerminator.
    QVERIFY(!LogLines("Wizard Page Constructor AccessingNullPtr for a PageTransitionElement").isEmpty());
    QVERIFY(!LogLines("Page Transition Table Constructor AccessingNullPtr").isEmpty());
    QVERIFY(!LogLines("Page Transition Table Constructor BadAlloc for 0").isEmpty());
}

void PageFrameworkTest::lookup_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("condition");
    QTest::addColumn<QString>("page");
    QTest::newRow("backward 0") << 0 << 0 << "First";
    QTest::newRow("backward 1") << 0 << 1 << "Second";
    // Third and Shadowed both carry Forward and 0. The first match from the top wins, so the order
    // of the rows decides which page is reached.
    QTest::newRow("forward 0, the earlier of two rows") << 1 << 0 << "Third";
}

void PageFrameworkTest::lookup()
{
    QFETCH(int, direction);
    QFETCH(int, condition);
    QFETCH(QString, page);
    const PageTransitionTable table(testRows);
    const PageTransitionElement *row = table.Find(TransitionEvent(direction, condition));
    QVERIFY(row);
    QCOMPARE(QString(row->pageName), page);
}

void PageFrameworkTest::missingRowRaisesUnhandledEvent()
{
    const PageTransitionTable table(testRows);
    // The row after the terminator is never looked at.
    try {
        // Forward with 7 matches the row behind the terminator and none before it, so a search
        // that ran too far would return a page here instead of throwing.
        table.Find(TransitionEvent(TransitionEvent::Forward, 7));
        QFAIL("no error for an event without a row");
    } catch (const general::UnhandledEvent &error) {
        QCOMPARE(error.GetCode(), 0);
    }
    QVERIFY(!LogLines("Page Transition Not Found for event = (1, 7) in First L").isEmpty());
}

void PageFrameworkTest::findTransitionRunsSetConditionFirst()
{
    NavigationContainer container;
    ProbePage page(container);
    TransitionEvent event(TransitionEvent::Backward, 0);
    QCOMPARE(QString(page.FindTransition(event)->pageName), QString("First"));
    page.forced = 1;
    // The event goes in with condition 0, SetCondition turns it into 1 through the reference, and
    // the lookup for (0, 1) then gives Second. The caller keeps the changed event, as the last
    // check shows.
    TransitionEvent forced(TransitionEvent::Backward, 0);
    QCOMPARE(QString(page.FindTransition(forced)->pageName), QString("Second"));
    QCOMPARE(forced.condition, 1);
}

void PageFrameworkTest::traceLinesOnlyWithTrace()
{
    const PageTransitionTable table(testRows);
    // Trace is a switch shared by the whole process, so the test sets it explicitly and turns it
    // off again before reading the new lines.
    LogRoute::Trace(false);
    const int before = LogLines("Page Transition").size();
    table.Find(TransitionEvent(TransitionEvent::Backward, 1));
    QCOMPARE(LogLines("Page Transition").size(), before);

    LogRoute::Trace(true);
    table.Find(TransitionEvent(TransitionEvent::Backward, 1));
    LogRoute::Trace(false);
    const QStringList lines = LogLines("Page Transition").mid(before);
    // One line for the event, one per row visited, one for the match.
    QCOMPARE(lines.size(), 4);
    // Find visits First, then Second, and stops there: one event line, two row lines and one match
    // line make four. The trace prints the second field of a button state before the first, so
    // {true, false, "Continue"} in the row First comes out as ( 0, 1, Continue).
    const char *const expected[] = {
        "Page Transition -> event = (0, 1) L",
        "Page Transition Element: First direction: 0 - ( 0, 0,     ) ( 0, 1, Continue) L",
        "Page Transition Element: Second direction: 0 - ( 1, 1, Back) ( 1, 1, Continue) L",
        "Page Transition Found: Second direction: 0 - ( 1, 1, Back) ( 1, 1, Continue) L",
    };
    for (int i = 0; i < 4; ++i)
        QVERIFY2(lines.at(i).contains(expected[i]), qPrintable(lines.at(i)));
}

void PageFrameworkTest::homeEnabledConnection()
{
    NavigationContainer container;
    ProbePage page(container);
    HomeReceiver receiver;
    // The log line for a slot that isn't found quotes the receiver's class and object name, so the
    // object needs a name before the first attempt.
    receiver.setObjectName("receiver");

    QVERIFY(!page.ConnectHomeEnabled(&receiver, "NoSuchSlot(bool)"));
    QVERIFY(!LogLines("Slot: NoSuchSlot(bool) could not be found for the HomeReceiver name: receiver").isEmpty());

    // Spaces inside the signature are accepted, and the connection made this way is removed below
    // by the text without them.
    QVERIFY(page.ConnectHomeEnabled(&receiver, "HomeEnableChanged( bool )"));
    page.Emit(true);
    QCOMPARE(receiver.calls, 1);
    QVERIFY(receiver.last);

    QVERIFY(page.DisconnectHomeEnabled(&receiver, "HomeEnableChanged(bool)"));
    page.Emit(false);
    QCOMPARE(receiver.calls, 1);
    QVERIFY(!page.DisconnectHomeEnabled(&receiver, "HomeEnableChanged(bool)"));
}

WIZARD_TEST_MAIN(PageFrameworkTest)

#include "PageFrameworkTest.moc"
