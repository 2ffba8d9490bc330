// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandSet.h"
#include "Utilities.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// fromHex skips characters that are not hex digits, which is why the blanks do no harm. A typo is
// skipped just as silently, and empty text gives an empty vector.
std::vector<char> Hex(const char *text)
{
    const QByteArray bytes = QByteArray::fromHex(text);
    return std::vector<char>(bytes.begin(), bytes.end());
}

// Passed as a length it means "to the end". Adding a start to it in 32 bits wraps round, 1 +
// 0xFFFFFFFF being 0, so the rows with a start above 0 also check that clipping does not overflow.
const unsigned all = 0xFFFFFFFF;

// The count is the full reply length and need not equal the size of the expected bytes, which may
// be just the start of the reply.
CommandSet MakeSet(const char *expected, unsigned count)
{
    return CommandSet("ReadEE", Command(Hex("cc c0 00 80"), __FILE__, __LINE__), count,
                      ExpectedResponse(Hex(expected), __FILE__, __LINE__), __FILE__, __LINE__);
}

} // namespace

// ---------------------------------------------------------------- replies

TEST(ExpectedResponse, MatchesWhenTheReplyBeginsWithIt)
{
    struct Case
    {
        const char *expected;
        const char *reply;
        bool match;
    };
    const Case cases[] = {
        {"cc 43 4f", "cc 43 4f", true},
        {"cc 43 4f", "cc 43 4f 4d 0d", true}, // longer reply, same start
        {"cc 43 4f", "cc 43", false},         // too short so far
        {"cc 43 4f", "cc 43 4e", false},
        {"cc 43 4f", "00 cc 43 4f", false}, // must be at the start
        {"", "", true},                     // no reply awaited
        {"", "ff", true},
        {"00", "00", true},
        {"ff", "fe", false},
    };
    for (const Case &c : cases) {
        ExpectedResponse expected(Hex(c.expected), __FILE__, __LINE__);
        Response reply;
        // A length of 0 appends the whole vector, not nothing.
        reply.Append(Hex(c.reply), 0, 0);
        // This comparison asks whether the reply begins with the expected bytes, so the two sides
        // can't be swapped: a longer reply matches, a shorter one does not.
        EXPECT_EQ(expected == reply, c.match) << c.expected << " vs " << c.reply;
        // The opposite operator is checked in every row, so that the two can't drift apart.
        EXPECT_EQ(expected != reply, !c.match);
    }
}

TEST(CommandSet, ResponseFilledByCountOrByExpectedSize)
{
    // Explicit count: filled only when the whole reply is in, whatever was expected.
    CommandSet counted = MakeSet("cc c0", 5);
    EXPECT_EQ(counted.ReplyLength(), 5u);
    // Two of five bytes: the reply already matches what was expected but is not complete. Matching
    // and being filled are separate questions.
    counted.AppendResponse(DataElement(Hex("cc c0"), __FILE__, __LINE__));
    EXPECT_FALSE(counted.RadioResponse().Filled());
    EXPECT_TRUE(counted.Expected() == counted.RadioResponse());
    counted.AppendResponse(DataElement(Hex("01 02 03"), __FILE__, __LINE__));
    EXPECT_TRUE(counted.RadioResponse().Filled());
    EXPECT_EQ(counted.RadioResponse().Data(), Hex("cc c0 01 02 03"));

    // No count: as many bytes as expected, arriving in pieces.
    CommandSet sized("EnterAT", Command(Hex("41 54 2b 2b 2b 0d"), __FILE__, __LINE__),
                     ExpectedResponse(Hex("cc 43 4f 4d 0d"), __FILE__, __LINE__), __FILE__, __LINE__);
    EXPECT_EQ(sized.ReplyLength(), 5u);
    // The pieces hold 1, 2 and 1 bytes, so 4 of 5 are in after the last one. Only the final 0d
    // fills the reply.
    for (const char *piece : {"cc", "43 4f", "4d"}) {
        sized.AppendResponse(DataElement(Hex(piece), __FILE__, __LINE__));
        EXPECT_FALSE(sized.RadioResponse().Filled()) << "after " << piece;
    }
    sized.AppendResponse(DataElement(Hex("0d"), __FILE__, __LINE__));
    EXPECT_TRUE(sized.RadioResponse().Filled());
    EXPECT_TRUE(sized.Expected() == sized.RadioResponse());

    // Drops the received bytes but keeps the length to wait for, so the same set can take another
    // reply.
    sized.ClearResponse();
    EXPECT_TRUE(sized.RadioResponse().Empty());
    EXPECT_EQ(sized.ReplyLength(), 5u);
}

TEST(CommandSet, CopiesKeepResponseAndStatus)
{
    CommandSet original = MakeSet("cc c0", 4);
    // Three of four bytes, so the copies must carry over a half-received reply as well.
    original.AppendResponse(DataElement(Hex("cc c0 7f"), __FILE__, __LINE__));
    original.status = rsMismatch;

    CommandSet copy(original);
    CommandSet assigned;
    EXPECT_TRUE(assigned.Empty());
    assigned = original;
    std::queue<CommandSet> batch;
    batch.push(original);
    // Covers three ways of copying: by constructor, by assignment over an empty set, and into a
    // queue.
    for (const CommandSet *set : {&copy, &assigned, &batch.front()}) {
        EXPECT_EQ(set->Name(), "ReadEE");
        EXPECT_EQ(set->CommandObj().Data(), Hex("cc c0 00 80"));
        EXPECT_EQ(set->RadioResponse().Data(), Hex("cc c0 7f"));
        EXPECT_EQ(set->ReplyLength(), 4u);
        EXPECT_EQ(set->status, rsMismatch);
        EXPECT_FALSE(set->Empty());
    }
    // Copies are independent.
    copy.AppendResponse(DataElement(Hex("00"), __FILE__, __LINE__));
    // The fourth byte went to the copy alone. The original still has 3, so they share no buffer.
    EXPECT_EQ(original.RadioResponse().Size(), 3u);
}

TEST(CommandSet, PrintsBytesAsHexAndTheOutcome)
{
    CommandSet set = MakeSet("cc c0", 2);
    set.AppendResponse(DataElement(Hex("cc c0"), __FILE__, __LINE__));
    set.status = rsMatched;
    std::ostringstream out;
    out << set;
    EXPECT_NE(out.str().find("ReadEE"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("CC C0 00 80"), std::string::npos) << out.str();
    // Compared with the function's own text, so its wording can change without breaking this test.
    EXPECT_NE(out.str().find(GetStringResponseStatus(rsMatched)), std::string::npos) << out.str();
}

// ---------------------------------------------------------------- byte buffers

TEST(DataElement, AppendClipsRanges)
{
    const std::vector<char> source = Hex("00 11 22 33");
    struct Case
    {
        unsigned start;
        unsigned length;
        const char *result;
    };
    // The source has 4 bytes. Start 2 with length 10 would run to 12, so only bytes 2 and 3 are
    // taken. At start 100 even a length of 0 gives nothing, since no end lies ahead.
    const Case cases[] = {
        {0, 0, "00 11 22 33"},                   // 0 means up to the end
        {1, 2, "11 22"},       {2, 10, "22 33"}, // clipped at the end
        {3, 0, "33"},          {4, 1, ""},       // start past the end
        {100, 0, ""},
    };
    for (const Case &c : cases) {
        // A new element for each row, because Append adds to what is already there.
        DataElement element(__FILE__, __LINE__);
        element.Append(source, c.start, c.length);
        EXPECT_EQ(element.Data(), Hex(c.result)) << "start " << c.start << " length " << c.length;
    }
}

// ---------------------------------------------------------------- conversions

TEST(Conversion, HexRoundTripOverEveryByteValue)
{
    std::vector<char> bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    // Where char is signed, bytes from 80 up are negative. Each must still print as two digits, FF
    // and not a sign-extended FFFFFFFF.
    const std::string hex = Utilities::ConvertToString(bytes, 0, all, true);
    EXPECT_EQ(hex.substr(0, 8), "00 01 02");
    EXPECT_EQ(hex.substr(hex.size() - 5), "FE FF");
    // Two digits and a blank for each byte, less the blank after the last: 256 * 3 - 1 = 767.
    EXPECT_EQ(hex.size(), 256u * 3 - 1);
    EXPECT_EQ(Utilities::ConvertHexStringToVector(hex, ' '), bytes);
}

TEST(Conversion, ToStringClipsAndKeepsText)
{
    const std::vector<char> bytes = Hex("cc 43 4f 4d 0d");
    struct Case
    {
        unsigned start;
        unsigned length;
        bool hex;
        std::string result;
    };
    // Start 3 with length 100 stops at the end and gives 4D 0D; start 5 is just past the last byte
    // and gives an empty string. The text rows start at 1 to leave out the CC, and the closing 0D
    // stays in as a carriage return.
    const Case cases[] = {
        {0, all, true, "CC 43 4F 4D 0D"},
        {0, 2, true, "CC 43"},
        {3, 100, true, "4D 0D"},
        {5, all, true, ""},
        {42, 1, true, ""},
        {1, 3, false, "COM"},
        {1, all, false, "COM\r"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Utilities::ConvertToString(bytes, c.start, c.length, c.hex), c.result)
            << "start " << c.start << " length " << c.length;
}

TEST(Conversion, HexParsingAcceptsRunsAndRejectsBadTokens)
{
    struct Case
    {
        const char *text;
        char separator;
        const char *bytes;
    };
    // A token is one or two hex digits. One bad token empties the whole result: "CC 4G" does not
    // even keep the CC. The caller therefore can't tell rejected text from empty text by the
    // result alone.
    const Case cases[] = {
        {"CC 43 4f", ' ', "cc 43 4f"},
        {"  cc   c0 ", ' ', "cc c0"}, // runs of separators
        {"0 f", ' ', "00 0f"},        // single digits
        {"00,ff,7F", ',', "00 ff 7f"},
        {"", ' ', ""},
        {"CC 4G", ' ', ""},  // not hex: whole result empty
        {"CCC 43", ' ', ""}, // three digits
        {"0x41", ' ', ""},
        {"cc,43", ' ', ""}, // wrong separator makes one long token
        {"-1", ' ', ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Utilities::ConvertHexStringToVector(c.text, c.separator), Hex(c.bytes)) << '"' << c.text << '"';
}
