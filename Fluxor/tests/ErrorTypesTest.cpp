// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeneralErrors.h"
#include "TarsenActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <typeindex>

namespace {

// Checks the error classes and the action value classes through their public interface. The error
// tests throw the listed classes and read code, file and line back through the ErrorType base,
// then cover copying, the setters and rethrowing. The action tests pin the numeric code of each
// listed class, the two meanings of equality, and copies of an action built from a command batch.
// The error cases share this file string and the ThrowCase row type; the action tests stand alone.
const char *const fileX = "x";

struct ThrowCase
{
    const char *name;
    // Runs twice per case, so it has to build and throw a fresh error on each call.
    std::function<void()> raise;
    // Some classes take no code and report a fixed one: 0 for BadAllocException, BadCastException
    // and BadRefCount, 1 for IndexOutOfBoundsError.
    int code;
    int line;
};

} // namespace

TEST(ErrorTypes, AccessingNullPtrErrorPrintsCodeFileAndLine)
{
    std::ostringstream out;
    out << general::AccessingNullPtrError(3, "x", 12);
    // The two spaces on either side of the file name and the closing newline are part of the
    // checked format.
    EXPECT_EQ(out.str(), "AccessingNullPtrError: errno = 3  x  12\n");
}

TEST(ErrorTypes, EveryErrorCaughtAsStdExceptionAndAsErrorType)
{
    using namespace general;
    // The lines run from 1 to 19, so each case expects its own number and a class that mixed up
    // its arguments would show. SizeError also proves that a negative code survives.
    const ThrowCase cases[] = {
        {"ErrorType", [] { throw ErrorType(7, fileX, 1); }, 7, 1},
        {"AccessingNullPtrError", [] { throw AccessingNullPtrError(3, fileX, 2); }, 3, 2},
        {"ArchiveError", [] { throw ArchiveError(4, fileX, 3); }, 4, 3},
        {"MatchNotFoundError", [] { throw MatchNotFoundError(5, fileX, 4); }, 5, 4},
        {"MessageException", [] { throw MessageException(6, fileX, 5); }, 6, 5},
        {"SizeError", [] { throw SizeError(-1, fileX, 6); }, -1, 6},
        {"SystemError", [] { throw SystemError(8, fileX, 7); }, 8, 7},
        {"TransformException", [] { throw TransformException(9, fileX, 8); }, 9, 8},
        {"UnImplementedError", [] { throw UnImplementedError(0, fileX, 9); }, 0, 9},
        {"UnhandledEvent", [] { throw UnhandledEvent(0, fileX, 10); }, 0, 10},
        {"UnknownDataTypeError", [] { throw UnknownDataTypeError(ErrorType(11, fileX, 11)); }, 11, 11},
        {"StateError", [] { throw StateError(12, fileX, 12); }, 12, 12},
        {"FluxorError", [] { throw FluxorError(2, fileX, 13); }, 2, 13},
        {"FluxorTableError", [] { throw FluxorTableError(2, fileX, 14); }, 2, 14},
        {"TransitionTableError", [] { throw TransitionTableError(15, fileX, 15); }, 15, 15},
        {"BadAllocException", [] { throw BadAllocException(fileX, 16); }, 0, 16},
        {"BadCastException", [] { throw BadCastException(fileX, 17); }, 0, 17},
        {"BadRefCount", [] { throw BadRefCount(fileX, 18); }, 0, 18},
        {"IndexOutOfBoundsError", [] { throw IndexOutOfBoundsError(9, 4, fileX, 19); }, 1, 19},
    };
    for (const ThrowCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The first call checks the std::exception base; the second, below, catches by ErrorType
        // to read the values.
        EXPECT_THROW(c.raise(), std::exception);
        try {
            c.raise();
            ADD_FAILURE() << "nothing thrown";
        } catch (const ErrorType &error) {
            EXPECT_EQ(error.GetCode(), c.code);
            EXPECT_STREQ(error.GetFile(), fileX);
            EXPECT_EQ(error.GetLine(), c.line);
        }
    }
}

TEST(ErrorTypes, IndexOutOfBoundsKeepsIndexAndRangeThroughCopies)
{
    general::IndexOutOfBoundsError original(9, 4, "f", 1);
    general::IndexOutOfBoundsError copy(original);
    // Starts with other values in every argument, so the checks pass only if the assignment
    // replaces them: index 0 becomes 9, file "g" becomes "f".
    general::IndexOutOfBoundsError assigned(0, 0, "g", 2);
    assigned = copy;
    for (const auto *error : {&copy, &assigned}) {
        EXPECT_EQ(error->GetIndex(), 9);
        EXPECT_EQ(error->GetRange(), 4);
        EXPECT_EQ(error->GetCode(), 1);
        EXPECT_STREQ(error->GetFile(), "f");
    }
}

TEST(ErrorTypes, SettersMoveTheReportedPlace)
{
    general::FluxorError error(2, "a", 1);
    error.setLine(40);
    EXPECT_EQ(error.GetLine(), 40);
    error.setFile("b");
    EXPECT_STREQ(error.GetFile(), "b");
    error.setLineAndFile(50, "c");
    EXPECT_EQ(error.GetLine(), 50);
    EXPECT_STREQ(error.GetFile(), "c");
    // The code stays at its constructed value, since the setters change only line and file.
    EXPECT_EQ(error.GetCode(), 2);
}

TEST(ErrorTypes, CopyKeepsDynamicTypeWhenRethrown)
{
    try {
        try {
            throw general::UnhandledEvent(0, "q", 3);
        } catch (const general::ErrorType &) {
            // A bare throw passes on the original object. Throwing the caught reference by name
            // would copy it as a plain ErrorType, which would end in the catch-all below.
            throw;
        }
    } catch (const general::UnhandledEvent &error) {
        EXPECT_EQ(error.GetLine(), 3);
        return;
    } catch (...) {}
    ADD_FAILURE() << "UnhandledEvent lost its type";
}

// ---------------------------------------------------------------- actions

TEST(Actions, EachClassFixesItsActionCode)
{
    using namespace general;
    // An empty batch is enough here, because the action code depends on the class and not on the
    // commands.
    const std::queue<CommandSet> batch;
    struct Case
    {
        const char *name;
        tagQueryDeviceAction action;
        int code;
    };
    // The numbers are written out so that a reordered enum fails the test. They go from 7 to 9; no
    // row covers 8.
    const Case cases[] = {
        {"NoAction", NoAction().GetAction(), 0},
        {"PortStatus", PortStatus().GetAction(), 1},
        {"PortClosed", PortClosed().GetAction(), 2},
        {"Timeout", Timeout().GetAction(), 3},
        {"ResponseComplete", ResponseComplete(batch).GetAction(), 4},
        {"ResponseIncomplete", ResponseIncomplete(batch).GetAction(), 5},
        {"ResponseError", ResponseError(batch).GetAction(), 6},
        {"PortError", PortError().GetAction(), 7},
        {"SoftReset", SoftReset().GetAction(), 9},
        {"HardReset", HardReset().GetAction(), 10},
        {"AbortAction", AbortAction().GetAction(), 11},
    };
    for (const Case &c : cases)
        EXPECT_EQ(static_cast<int>(c.action), c.code) << c.name;
}

TEST(Actions, PortStatusComparesStatusButBaseComparesActionOnly)
{
    general::PortStatus a, b;
    EXPECT_EQ(a.GetStatus(), 3);
    EXPECT_TRUE(a == b);
    // Changes the value that GetStatus returns, as the 5 read after the assignment below shows.
    b.SetSomething(5);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);

    // Comparing through base references picks the base operator, which looks at the action code
    // alone: statuses 3 and 5 differ, yet the two objects count as equal.
    const general::TarsenAction &baseA = a;
    const general::TarsenAction &baseB = b;
    EXPECT_TRUE(baseA == baseB);
    EXPECT_TRUE(a == general::actPortStatus);
    EXPECT_TRUE(a != general::actTimeout);
    EXPECT_TRUE(baseA != general::Timeout());

    a = b;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetStatus(), 5);
}

TEST(Actions, NoActionEqualityAndBareAction)
{
    general::NoAction a, b;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetDetail(), 0);
    EXPECT_TRUE(a == general::actNoAction);
    general::TarsenAction abort(general::actAbort);
    EXPECT_TRUE(abort == general::AbortAction());
    general::TarsenAction copy;
    copy = abort;
    EXPECT_EQ(copy.GetAction(), general::actAbort);
}

TEST(Actions, ResponseActionsCopyTheBatch)
{
    std::queue<CommandSet> batch;
    batch.push(CommandSet("EnterAT", Command({'+', '+', '+'}, __FILE__, __LINE__),
                          ExpectedResponse({'O', 'K'}, __FILE__, __LINE__), __FILE__, __LINE__));
    general::ResponseComplete complete(batch);
    batch.pop();
    general::ResponseComplete copy(complete);
    EXPECT_TRUE(copy == general::actResponseComplete);
    EXPECT_TRUE(copy == complete);
}
