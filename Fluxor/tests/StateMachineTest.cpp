// SPDX-License-Identifier: GPL-3.0-or-later
#include "../../Utilities/tests/TestEnvironment.h"

#include "AccessingNullPtrError.h"
#include "BadAllocException.h"
#include "Fluxor.h"
#include "FluxorError.h"
#include "FluxorTable.h"
#include "FluxorTableError.h"
#include "IndexOutOfBoundsError.h"
#include "State.h"
#include "StateEvent.h"
#include "TransitionTable.h"

#include <cstring>
#include <functional>
#include <sstream>
#include <typeindex>

using general::_stateListElement;
using general::_transitionElement;
using general::State;
using general::StateEvent;

namespace {

// Checks the state machine library from single lookups up to whole machines. TransitionTable and
// FluxorTable are first tested alone; TestMachine then moves between Idle, Busy and Done through
// ProcessEvent, while BareMachine supplies a machine with no registered states. TableState answers
// from its rows and can also name a state during React, which covers both ways to reach a next
// state. The failure tests match captured log lines against the thrown errors, and the printing
// tests compare text. States must be added before InitializeStateTables binds their rows, because
// a listed name without a state makes that call throw.
const _transitionElement noRows[] = {{0, 0, "Nowhere"}, {0, 0, nullptr}};

// A state that answers from its table and, when told to, names another state
// through the machine during React.
class TableState : public State
{
public:
    // The machine may stay null as long as overrideName is null too, since React uses it only to
    // pass that name on.
    TableState(const char *name, const _transitionElement *rows, general::Fluxor *machine = nullptr)
        : State(name, rows), m_machine(machine)
    {}
    ~TableState() override { ++destroyed; }

    State *React(StateEvent *event) override
    {
        // Names the state first, yet still returns the table's answer, which may be null.
        // ProcessEvent prefers the named state over the returned one.
        if (overrideName)
            m_machine->SetNextState(overrideName);
        return GetNextState(event);
    }

    // Stays in force for every later React of this state until it is set back to null.
    const char *overrideName = nullptr;
    // Shared by all TableState objects, so a test that reads it has to zero it first.
    static inline int destroyed = 0;

private:
    general::Fluxor *m_machine = nullptr;
};

// Idle --(1,0)--> Busy --(2,0)--> Idle; Busy --(2,1)--> Done; Done answers nothing.
const _transitionElement idleRows[] = {{1, 0, "Busy"}, {0, 0, nullptr}};
// The condition separates two rows for the same event: (2, 0) leads to Idle, (2, 1) to Done.
const _transitionElement busyRows[] = {{2, 0, "Idle"}, {2, 1, "Done"}, {0, 0, nullptr}};
// A table without any row is refused with BadAllocException, so Done carries one whose codes (9,
// 9) the tests never send.
const _transitionElement doneRows[] = {{9, 9, "Idle"}, {0, 0, nullptr}};
// The position in this list is the state's index in the FluxorTable, so GetStateName(2) gives
// "Done".
const _stateListElement machineList[] = {{"Idle"}, {"Busy"}, {"Done"}, {nullptr}};

class TestMachine : public general::Fluxor
{
public:
    TestMachine() : Fluxor(machineList)
    {
        idle = new TableState("Idle", idleRows, this);
        busy = new TableState("Busy", busyRows, this);
        done = new TableState("Done", doneRows, this);
        // AddState hands the state to the table, which deletes it later; the members keep plain
        // pointers for the tests to compare with.
        table->AddState(idle);
        table->AddState(busy);
        table->AddState(done);
        // Without a current state ProcessEvent throws AccessingNullPtrError, as the BareMachine
        // case among the failures shows.
        currentState = idle;
        // Must follow all three AddState calls: each state's rows are bound to the other listed
        // states, and an empty slot makes this throw.
        table->InitializeStateTables();
    }

    const char *GetEventString(StateEvent *event) override
    {
        // Counts the calls so that the trace test can prove no event text is built while tracing
        // is off.
        ++eventStrings;
        return event->GetEvent() == 1 ? "evGo" : "evOther";
    }

    void DropTable()
    {
        delete table;
        // With the pointer null, SetNextState reports the missing table with code 2. The states
        // went with the table, so idle, busy, done and the current state must not be used after
        // this.
        table = nullptr;
    }

    TableState *idle = nullptr;
    TableState *busy = nullptr;
    TableState *done = nullptr;
    int eventStrings = 0;
};

// A machine that registers nothing, for the failures of an empty machine.
class BareMachine : public general::Fluxor
{
public:
    explicit BareMachine(const _stateListElement *list) : Fluxor(list) {}
};

// Gives "null" for a null state, so that string comparisons and failure messages need no check of
// their own.
const char *TargetName(const State *state)
{
    return state ? state->GetStateName() : "null";
}

} // namespace

// ---------------------------------------------------------------- lookup

TEST(TransitionLookup, FirstMatchingRowDecidesEvenWhenUnbound)
{
    // "NotListed" begins with none of the names A, B and C, so its row stays unbound while the
    // later row with the same codes (3, 0) is bound to A.
    const _transitionElement rows[] = {{1, 0, "A"},         {1, 1, "B"}, {1, 0, "C"},
                                       {3, 0, "NotListed"}, {3, 0, "A"}, {0, 0, nullptr}};
    State a("A", noRows), b("B", noRows), c("C", noRows);
    general::TransitionTable table(rows);
    // Six entries give a count of 5, because the row with the null name only ends the array.
    ASSERT_EQ(table.Count(), 5);
    for (State *candidate : {&a, &b, &c})
        table.InitializeTable(candidate);

    struct Case
    {
        int event;
        int condition;
        const State *expected;
    };
    const Case cases[] = {
        {1, 0, &a},                       // first of two rows for (1,0)
        {1, 1, &b},      {2, 0, nullptr}, // no row
        {0, 0, nullptr},                  // the terminating row's codes are not a row
        {3, 0, nullptr},                  // first match is unbound; the later bound row is not looked at
    };
    for (const Case &c : cases) {
        StateEvent event(c.event, c.condition);
        EXPECT_EQ(table.NextState(&event), c.expected)
            << "event (" << c.event << ", " << c.condition << ") gave " << TargetName(table.NextState(&event));
    }
}

TEST(TransitionLookup, BindingIsByPrefixAndLastInListOrderWins)
{
    // "Reset" is a prefix of "ResetAll" but not the reverse. The first row therefore accepts both
    // states, the second only Reset.
    const _transitionElement rows[] = {{1, 0, "ResetAll"}, {2, 0, "Reset"}, {0, 0, nullptr}};
    struct Case
    {
        std::vector<const char *> order;
        const char *resetAllTarget;
    };
    const Case cases[] = {
        {{"Reset", "ResetAll"}, "ResetAll"},
        {{"ResetAll", "Reset"}, "Reset"},
    };
    for (const Case &c : cases) {
        std::vector<_stateListElement> list;
        for (const char *name : c.order)
            list.push_back({name});
        // A state list ends with a null name, just as the rows do.
        list.push_back({nullptr});
        general::FluxorTable states(list.data());
        auto *owner = new State("Owner", rows);
        // The owner is not listed, so it is bound but not owned by the table.
        std::unique_ptr<State> keepOwner(owner);
        for (const char *name : c.order)
            states.AddState(new State(name, noRows));
        // Each match overwrites the one before. With Reset at index 0 and ResetAll at 1, the first
        // row ends on ResetAll; with the order turned round it ends on Reset.
        for (int i = 0; i < states.NumStates(); ++i)
            owner->InitializeTable(states.GetState(i));

        StateEvent toResetAll(1, 0), toReset(2, 0);
        EXPECT_STREQ(TargetName(owner->GetNextState(&toResetAll)), c.resetAllTarget);
        EXPECT_STREQ(TargetName(owner->GetNextState(&toReset)), "Reset");
    }
}

TEST(TransitionLookup, InitializeStateTablesBindsEveryListedState)
{
    TestMachine machine;
    StateEvent go(1, 0), back(2, 0), finish(2, 1);
    EXPECT_EQ(machine.idle->GetNextState(&go), machine.busy);
    EXPECT_EQ(machine.busy->GetNextState(&back), machine.idle);
    EXPECT_EQ(machine.busy->GetNextState(&finish), machine.done);
    // Idle has no row for (2, 1), so the lookup gives null and does not throw.
    EXPECT_EQ(machine.idle->GetNextState(&finish), nullptr);
}

// ---------------------------------------------------------------- names and tables

TEST(StateNames, KeepsAtMost39Characters)
{
    const std::string name45 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs";
    ASSERT_EQ(name45.size(), 45u);
    // The cut falls after 26 capitals and 13 small letters, so the kept name ends in "m".
    const std::string name39 = name45.substr(0, 39);
    struct Case
    {
        std::string given;
        std::string kept;
    };
    // Covers a name six characters too long, one exactly at the limit, a short one and an empty
    // one.
    for (const Case &c : {Case{name45, name39}, Case{name39, name39}, Case{"Idle", "Idle"}, Case{"", ""}}) {
        State state(c.given.c_str(), noRows);
        EXPECT_EQ(std::string(state.GetStateName()), c.kept);
    }
}

TEST(StateNames, FindStateIsExactAndZeroStatesAreAllowed)
{
    const _stateListElement none[] = {{nullptr}};
    general::FluxorTable empty(none);
    EXPECT_EQ(empty.NumStates(), 0);
    EXPECT_EQ(empty.FindState("Idle"), nullptr);
    EXPECT_EQ(empty.FindState(""), nullptr);

    TestMachine machine;
    EXPECT_EQ(machine.GetTable()->FindState("Busy"), machine.busy);
    // Rows bind by prefix, but FindState needs the whole name in the same case, so a shorter, a
    // longer and a lower-case name all give null.
    EXPECT_EQ(machine.GetTable()->FindState("Bus"), nullptr);
    EXPECT_EQ(machine.GetTable()->FindState("busy"), nullptr);
    EXPECT_EQ(machine.GetTable()->FindState("BusyX"), nullptr);
    EXPECT_STREQ(machine.GetTable()->GetStateName(2), "Done");
}

TEST(StateNames, ListedButUnregisteredNameFindsNull)
{
    const _stateListElement list[] = {{"A"}, {"B"}, {nullptr}};
    general::FluxorTable table(list);
    table.AddState(new State("A", noRows));
    EXPECT_NE(table.FindState("A"), nullptr);
    // The name has a slot from the list, but the slot holds no state until AddState fills it.
    EXPECT_EQ(table.FindState("B"), nullptr);
}

TEST(StateOwnership, NameListedTwiceHoldsOneStateDeletedOnce)
{
    const _stateListElement list[] = {{"A"}, {"B"}, {"A"}, {nullptr}};
    TableState::destroyed = 0;
    {
        general::FluxorTable table(list);
        auto *a = new TableState("A", noRows);
        // One call fills both slots named "A", at indices 0 and 2.
        table.AddState(a);
        table.AddState(new TableState("B", noRows));
        EXPECT_EQ(table.GetState(0), a);
        EXPECT_EQ(table.GetState(2), a);
    }
    // Three slots hold two objects. A count of 3 would mean that the state listed twice was
    // deleted twice.
    EXPECT_EQ(TableState::destroyed, 2);
}

// ---------------------------------------------------------------- processing

TEST(Processing, FollowsTableAndKeepsNoPendingState)
{
    TestMachine machine;
    EXPECT_FALSE(machine.Processing());
    StateEvent go(1, 0), finish(2, 1);
    machine.ProcessEvent(&go);
    EXPECT_EQ(machine.GetCurrentState(), machine.busy);
    machine.ProcessEvent(&finish);
    EXPECT_EQ(machine.GetCurrentState(), machine.done);
    EXPECT_FALSE(machine.Processing());
    EXPECT_EQ(machine.GetPendingState(), nullptr);
}

TEST(Processing, SetNextStateDuringReactWins)
{
    TestMachine machine;
    // Idle's own row for (1, 0) leads to Busy, so ending in Done proves that the named state wins.
    machine.idle->overrideName = "Done";
    StateEvent go(1, 0);
    machine.ProcessEvent(&go);
    EXPECT_EQ(machine.GetCurrentState(), machine.done);
    EXPECT_EQ(machine.GetPendingState(), nullptr);

    // Even an event the table does not answer moves when a state is named.
    machine.idle->overrideName = nullptr;
    machine.done->overrideName = "Busy";
    StateEvent unknown(42, 0);
    machine.ProcessEvent(&unknown);
    EXPECT_EQ(machine.GetCurrentState(), machine.busy);
}

TEST(Processing, SetNextStateOutsideProcessingAppliesToNextEvent)
{
    TestMachine machine;
    machine.SetNextState("Done");
    // Outside processing the call only records the pending state; the move waits for the next
    // event.
    EXPECT_EQ(machine.GetCurrentState(), machine.idle);
    StateEvent go(1, 0);
    machine.ProcessEvent(&go);
    EXPECT_EQ(machine.GetCurrentState(), machine.done);
}

TEST(Processing, FailedEventKeepsCurrentState)
{
    TestMachine machine;
    StateEvent unknown(7, 7);
    // Idle has no row for (7, 7), so React returns null and ProcessEvent throws before any move.
    EXPECT_THROW(machine.ProcessEvent(&unknown), general::AccessingNullPtrError);
    EXPECT_EQ(machine.GetCurrentState(), machine.idle);
    // The processing mark has to be cleared on the failing path too, and the next event must then
    // work as usual.
    EXPECT_FALSE(machine.Processing());
    StateEvent go(1, 0);
    machine.ProcessEvent(&go);
    EXPECT_EQ(machine.GetCurrentState(), machine.busy);
}

TEST(Processing, DefaultEventStringNamesTheMistake)
{
    BareMachine machine(machineList);
    StateEvent event(1, 0);
    // BareMachine does not override GetEventString, so the base class's warning text comes back
    // instead of an exception.
    EXPECT_STREQ(machine.GetEventString(&event), "Fluxor::GetStringStateEvent should not be called");
}

TEST(Processing, TraceLinesOnlyWithTraceCategory)
{
    // The switch is static and so reaches beyond this test; its old value is kept and put back on
    // the last line.
    const bool savedTrace = LogRoute::Trace();
    StateEvent go(1, 0), back(2, 0);

    LogRoute::Trace(false);
    {
        TestMachine machine;
        LogCapture log;
        machine.ProcessEvent(&go);
        EXPECT_TRUE(log.NewLines().empty());
        EXPECT_EQ(machine.eventStrings, 0) << "event text built although trace is off";
    }

    LogRoute::Trace(true);
    {
        TestMachine machine;
        LogCapture log;
        machine.ProcessEvent(&go);
        // The table would send (2, 0) to Idle. Naming Done brings out the other transition
        // wording, the one without "<<<".
        machine.busy->overrideName = "Done";
        machine.ProcessEvent(&back);
        const std::vector<std::string> lines = log.NewLines();
        // Each event gives one line on entry and one for the move. The texts stop at "L", before
        // the source line number, so code may shift without breaking the test.
        const std::vector<std::string> expected = {
            "] >>> Idle processing evGo L",
            "] <<<  Transitioning from Idle to Busy L",
            "] >>> Busy processing evOther L",
            "] Transitioning from Busy to Done L",
        };
        ASSERT_EQ(lines.size(), expected.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
    }
    LogRoute::Trace(savedTrace);
}

// ---------------------------------------------------------------- failures

namespace {

struct FailureCase
{
    const char *name;
    std::function<void()> act;
    // Compared with the dynamic type of the caught error, so a base or derived class in its place
    // fails the case.
    std::type_index type;
    int code;
    // The part of the log line between "[Error] " and the closing line number.
    std::string logText;
};

void Ignore(const void *) {}

} // namespace

TEST(Failures, LogLineThenErrorWithCodeFileAndLine)
{
    // Only the terminating row, whose codes do not matter. This counts as empty and gives code 0,
    // while a null array gives code 3.
    const _transitionElement emptyRows[] = {{5, 5, nullptr}};
    // Two names make 0 and 1 the valid indices, so the cases use 2 and -1, the nearest on either
    // side.
    const _stateListElement twoStates[] = {{"Idle"}, {"Busy"}, {nullptr}};
    const FailureCase cases[] = {
        {"state with null rows", [] { State s("Idle", nullptr); }, typeid(general::AccessingNullPtrError), 3,
         "State Idle was passed a null TransitionElement"},
        {"table with null rows", [] { general::TransitionTable t(nullptr); }, typeid(general::AccessingNullPtrError), 3,
         "State TransitionTable's constructor was passed a null"},
        {"table with empty rows", [&] { general::TransitionTable t(emptyRows); }, typeid(general::BadAllocException), 0,
         "State Transition Table constructor failed to allocate all transition elements"},
        {"state with empty rows", [&] { State s("Idle", emptyRows); }, typeid(general::BadAllocException), 0,
         "State Transition Table constructor failed to allocate all transition elements"},
        {"state table with null list", [] { general::FluxorTable t(nullptr); }, typeid(general::FluxorTableError), 2,
         "State Machine Table constructor was passed a null StateList"},
        {"machine with null list", [] { BareMachine m(nullptr); }, typeid(general::FluxorTableError), 2,
         "State Machine Table constructor was passed a null StateList"},
        {"adding a null state",
         [&] {
             general::FluxorTable t(twoStates);
             t.AddState(nullptr);
         },
         typeid(general::AccessingNullPtrError), 1, "Adding a null state to the FluxorTable"},
        {"null state at an index",
         [&] {
             general::FluxorTable t(twoStates);
             // Index 0 is valid here, so the null state alone causes the error.
             t.SetStateAddr(0, nullptr);
         },
         typeid(general::AccessingNullPtrError), 1,
         "A null state was passed while setting the State addr in the FluxorTable"},
        {"index past the table",
         [&] {
             general::FluxorTable t(twoStates);
             // A local that the table must not come to own, since the table deletes its states;
             // index 2 is refused, so it is not stored.
             State x("X", noRows);
             t.SetStateAddr(2, &x);
         },
         typeid(general::IndexOutOfBoundsError), 1, "State index 2 is outside the FluxorTable of 2 states"},
        {"name past the table",
         [&] {
             general::FluxorTable t(twoStates);
             Ignore(t.GetStateName(-1));
         },
         typeid(general::IndexOutOfBoundsError), 1, "State index -1 is outside the FluxorTable of 2 states"},
        {"state binding null",
         [] {
             State s("Idle", noRows);
             s.InitializeTable(nullptr);
         },
         typeid(general::AccessingNullPtrError), 1, "InitializeTable was called on a null state"},
        {"table binding null",
         [] {
             general::TransitionTable t(noRows);
             t.InitializeTable(nullptr);
         },
         typeid(general::AccessingNullPtrError), 1,
         "A null state was passed while initializing the State TransitionTable"},
        {"event without current state",
         [] {
             BareMachine m(machineList);
             StateEvent e(1, 0);
             m.ProcessEvent(&e);
         },
         typeid(general::AccessingNullPtrError), 1, "The current state is null while trying to process the StateEvent"},
        {"React gives null",
         [] {
             TestMachine m;
             StateEvent e(3, 3);
             m.ProcessEvent(&e);
         },
         typeid(general::AccessingNullPtrError), 1, "The resultant state after processing is null"},
        {"naming an unknown state",
         [] {
             TestMachine m;
             m.SetNextState("Nowhere");
         },
         typeid(general::FluxorError), 1, "State Nowhere was not found in the State Machine's table"},
        {"naming a listed but unregistered state",
         [] {
             BareMachine m(machineList);
             // "Busy" is in the list but was never added, and the result is the same error and
             // code as for an unknown name.
             m.SetNextState("Busy");
         },
         typeid(general::FluxorError), 1, "State Busy was not found in the State Machine's table"},
        {"naming a state without a table",
         [] {
             TestMachine m;
             m.DropTable();
             m.SetNextState("Idle");
         },
         typeid(general::FluxorError), 2, "Tried to set the next state (Idle) on a null State Machine table"},
    };

    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that the lines of earlier cases do not count.
        LogCapture log;
        bool thrown = false;
        try {
            c.act();
        } catch (const general::ErrorType &error) {
            thrown = true;
            EXPECT_EQ(std::type_index(typeid(error)), c.type);
            EXPECT_EQ(error.GetCode(), c.code);
            // These errors carry a fixed name here instead of a source path.
            EXPECT_STREQ(error.GetFile(), "StateFramework");
            const std::vector<std::string> lines = log.NewLines();
            // Exactly one line is expected, even where a State fails inside its table's
            // constructor. The check also guards lines[0] below.
            ASSERT_EQ(lines.size(), 1u);
            // Log line and exception must name the same place: an error whose GetLine() is 57
            // needs a log line ending in " L57".
            const std::string tail = "[Error] " + c.logText + " L" + std::to_string(error.GetLine());
            EXPECT_TRUE(EndsWith(lines[0], tail)) << lines[0] << "\nexpected to end with: " << tail;
        }
        EXPECT_TRUE(thrown);
    }
}

TEST(Failures, UnregisteredStateLoggedAndRethrownByInitializeStateTables)
{
    const _stateListElement list[] = {{"A"}, {"B"}, {nullptr}};
    general::FluxorTable table(list);
    table.AddState(new State("A", noRows));
    LogCapture log;
    testing::internal::CaptureStdout();
    // Zero means that nothing was caught; the ASSERT_NE below relies on it.
    int line = 0;
    try {
        table.InitializeStateTables();
    } catch (const general::AccessingNullPtrError &error) {
        line = error.GetLine();
        EXPECT_EQ(error.GetCode(), 1);
    }
    // Into the log, never onto standard output.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(line, 0) << "no AccessingNullPtrError thrown";
    const std::vector<std::string> lines = log.NewLines();
    // Passing the error on must not log it a second time.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(EndsWith(lines[0], "[Error] InitializeTable was called on a null state L" + std::to_string(line)))
        << lines[0];
}

// ---------------------------------------------------------------- printing

TEST(Printing, TransitionTableAndState)
{
    const _transitionElement rows[] = {{1, 0, "B"}, {2, 1, "Missing"}, {0, 0, nullptr}};
    State a("A", rows), b("B", noRows);
    // Only B is offered, so the row for "Missing" stays unbound and prints as null, not as the
    // name in the row.
    a.InitializeTable(&b);

    std::ostringstream table;
    table << *a.GetTransitionTable();
    EXPECT_EQ(table.str(), "Transition: (event, condition, State) - (1, 0, B)\n"
                           "Transition: (event, condition, State) - (2, 1, null)\n");

    std::ostringstream state;
    state << a;
    // The six-space indent comes before the table's first line only; later rows start at the
    // margin, and a blank line ends the state.
    EXPECT_EQ(state.str(), "State Class:\n"
                           "      State Name = A\n"
                           "      Transition: (event, condition, State) - (1, 0, B)\n"
                           "Transition: (event, condition, State) - (2, 1, null)\n"
                           "\n");

    std::ostringstream dump;
    a.OutputTable(dump);
    EXPECT_EQ(dump.str(), table.str());
}

TEST(Printing, FluxorTableAndMachine)
{
    const _transitionElement rows[] = {{1, 0, "A"}, {0, 0, nullptr}};
    const _stateListElement list[] = {{"A"}, {"B"}, {nullptr}};
    BareMachine machine(list);
    // GetTable gives a const view and BareMachine has no method for adding states, so the test
    // casts the const away.
    auto *table = const_cast<general::FluxorTable *>(machine.GetTable());
    table->AddState(new State("A", rows));
    // Bound by hand, because InitializeStateTables would throw on B, which has no state.
    table->GetState(0)->InitializeTable(table->GetState(0));

    // The text of a null pointer differs between standard libraries, so it is taken from the
    // stream and not written out.
    std::ostringstream nullPointer;
    nullPointer << static_cast<const void *>(nullptr);
    const std::string stateA = "State Class:\n"
                               "      State Name = A\n"
                               "      Transition: (event, condition, State) - (1, 0, A)\n"
                               "\n";
    const std::string tableText = "Class FluxorTable\n"
                                  "     numStates = 2\n" +
                                  stateA + "State 1 is " + nullPointer.str() + "\n";
    std::ostringstream tableOut;
    tableOut << *table;
    EXPECT_EQ(tableOut.str(), tableText);

    std::ostringstream machineOut;
    machineOut << machine;
    EXPECT_EQ(machineOut.str(), "Class Fluxor\n"
                                "     current State not set\n"
                                "     next State not set\n"
                                "     " +
                                    tableText + "\n");

    // Needs only the table; the machine still has no current state.
    machine.SetNextState("A");
    std::ostringstream pending;
    pending << machine;
    EXPECT_NE(pending.str().find("\n     next State = A\n"), std::string::npos) << pending.str();

    std::ostringstream dump;
    machine.OutputFluxorTable(dump);
    // Unlike operator<<, this dump leaves out the class heading and the number of states.
    EXPECT_EQ(dump.str(), "State: A\n"
                          "Transition: (event, condition, State) - (1, 0, A)\n"
                          "State 1 is " +
                              nullPointer.str() + "\n");
}

TEST(Printing, CurrentStateOfARunningMachine)
{
    TestMachine machine;
    std::ostringstream out;
    out << machine;
    // rfind with position 0 can match only at the start, so this checks the first three lines and
    // leaves the table text after them open.
    EXPECT_EQ(out.str().rfind("Class Fluxor\n     current State = Idle\n     next State not set\n", 0), 0u)
        << out.str();
}
