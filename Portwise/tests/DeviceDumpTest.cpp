// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeviceImageHelper.h"

#include "Tq6620Device.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Every byte value once, 0x00 and 0xFF included.
std::vector<char> AllValues()
{
    std::vector<char> image(256);
    // Each byte equals its own index, so a lost, swapped or shifted byte shows up in a comparison.
    for (int i = 0; i < 256; ++i)
        image[i] = static_cast<char>(i);
    return image;
}

// A file that cannot be opened is recorded as a failure, but the test goes on with an empty
// string.
std::string ReadAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

// Several tests write one case after another under the same name, so the old content has to be
// truncated. The file is closed when the function returns, which puts the content on disk before
// the caller reads the path.
QString WriteFile(const QTemporaryDir &dir, const std::string &name, const std::string &content)
{
    const QString path = dir.filePath(QString::fromStdString(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content.data(), static_cast<qint64>(content.size()));
    return path;
}

// Gives the text of the device's QString conversion, which the round-trip test shows to be the
// same as what DumpRaw writes.
std::string DumpOf(const std::vector<char> &image)
{
    Tq6620Device device(__FILE__, __LINE__);
    device.Memory(image);
    return QString(device).toStdString();
}

TEST(DeviceDump, RoundTripKeepsEveryByteValue)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const std::vector<char> &image : {AllValues(), std::vector<char>(256, char(0x00)),
                                           std::vector<char>(256, char(0xFF)), ImageBuilder().Pattern().Image()}) {
        Tq6620Device device(__FILE__, __LINE__);
        device.Memory(image);
        // The four images share this path, so DumpRaw must replace the file; appended rows would
        // fail both comparisons.
        const std::string path = dir.filePath("radio.prf").toStdString();
        device.DumpRaw(path);
        EXPECT_EQ(FileToMirelDeviceMemory(QString::fromStdString(path)), image);
        EXPECT_EQ(ReadAll(QString::fromStdString(path)), QString(device).toStdString());
    }
}

// A full row is 47 characters of hex pairs, 5 blanks and 16 characters of text, 68 in all and 69
// with the line break. Other tests here cut rows at these positions, so a change in the layout
// breaks them too.
TEST(DeviceDump, RowLayout)
{
    const std::string dump = DumpOf(AllValues());
    std::vector<std::string> lines;
    // Only text that ends in a line break becomes a row, which is why the last character is
    // checked separately at the end.
    for (size_t start = 0, end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(dump.substr(start, end - start));
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f     ................");
    // 0x1F is a dot, 0x20 and 0x7E are themselves, 0x7F is a dot.
    EXPECT_EQ(lines[1], "10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f     ................");
    // Six blanks are seen before the exclamation mark: five of the gap and the character 0x20
    // itself.
    EXPECT_EQ(lines[2], "20 21 22 23 24 25 26 27 28 29 2a 2b 2c 2d 2e 2f      !\"#$%&'()*+,-./");
    EXPECT_EQ(lines[7], "70 71 72 73 74 75 76 77 78 79 7a 7b 7c 7d 7e 7f     pqrstuvwxyz{|}~.");
    // Bytes from 0x80 up are negative where char is signed; they must still print as two digits
    // and show as dots.
    EXPECT_EQ(lines[15], "f0 f1 f2 f3 f4 f5 f6 f7 f8 f9 fa fb fc fd fe ff     ................");
    EXPECT_EQ(dump.back(), '\n');
}

TEST(DeviceDump, ShortLastRowIsPaddedToTheHexColumn)
{
    std::vector<char> image(18, 'A');
    image[17] = 0x01;
    const std::string dump = DumpOf(image);
    const std::string second = dump.substr(dump.find('\n') + 1);
    // Two pairs take 6 characters and the 14 missing ones 42; 8 more blanks follow, so the text
    // starts at column 56 here, against 52 in a full row.
    EXPECT_EQ(second, "41 01 " + std::string(42, ' ') + std::string(8, ' ') + "A.\n");
    // Not a 16-row dump, so it does not read back.
    QTemporaryDir dir;
    EXPECT_TRUE(FileToMirelDeviceMemory(WriteFile(dir, "short.prf", dump)).empty());
}

// The folder is missing, so the file cannot be opened. DumpRaw must return normally, and the log
// line is what tells of the failure.
TEST(DeviceDump, UnwritablePathIsLogged)
{
    LogCapture log;
    Tq6620Device device(__FILE__, __LINE__);
    device.Memory(AllValues());
    device.DumpRaw("/nonexistent-folder/radio.prf");
    EXPECT_TRUE(LogHas(log, "Unable to dump file: /nonexistent-folder/radio.prf - file is not open"));
}

// Changes the first match only and returns the text as it was when there is none, so a caller that
// needs the change has to check for it.
std::string Replace(std::string text, const std::string &from, const std::string &to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Files a user may hand over as a profile; none of them is a 16-row dump.
TEST(DeviceDump, NonDumpFilesGiveAnEmptyImage)
{
    const std::string good = DumpOf(AllValues());
    // Includes its line break, so taking this many characters off the end of the dump removes
    // exactly one row.
    const std::string firstRow = good.substr(0, good.find('\n') + 1);
    std::string binary;
    // 131 is odd, so the low byte runs through all 256 values before it repeats; the content
    // includes zero bytes and line breaks.
    for (int i = 0; i < 2000; ++i)
        binary.push_back(static_cast<char>((i * 131) & 0xFF));
    std::string seventeenWide;
    for (int r = 0; r < 16; ++r)
        seventeenWide += "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10     .................\n";

    // Each entry is a label for the failure message and the file's content. The Replace edits
    // touch only the first row, so one bad row among sixteen must reject the whole file. The
    // fifteen-byte case swaps 10 characters for 10, which keeps the row length right and leaves
    // only the missing pair to notice.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"one row", firstRow},
        {"fifteen rows", good.substr(0, good.size() - firstRow.size())},
        {"seventeen rows", good + firstRow},
        {"seventeen bytes a row", seventeenWide},
        {"fifteen bytes in a row", Replace(good, "0e 0f     ", "0e        ")},
        {"non-hex pair", Replace(good, "0a 0b", "0a zz")},
        {"three-digit token", Replace(good, "0a 0b", "0a0 b")},
        {"text column cut", Replace(good, "     ................\n", "  ..\n")},
        {"no blanks", std::string(16 * 68, '0')},
        {"plain text", "This is not a profile.\nIt has words.\n"},
        {"binary", binary},
        {"huge", std::string(1 << 20, 'a')},
        {"only line breaks", std::string(16, '\n')},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &c : cases)
        EXPECT_TRUE(FileToMirelDeviceMemory(WriteFile(dir, "case.prf", c.second)).empty()) << c.first;
    // A path that does not exist and a path that is a folder must also give an empty image.
    EXPECT_TRUE(FileToMirelDeviceMemory(dir.filePath("missing.prf")).empty());
    EXPECT_TRUE(FileToMirelDeviceMemory(dir.path()).empty());
}

// Variants a dump picks up on its way through editors and other systems still read.
TEST(DeviceDump, TolerantOfLineEndsAndCase)
{
    const std::string good = DumpOf(AllValues());
    std::string crlf;
    for (char c : good) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    std::string upper = good;
    for (size_t row = 0; row < 16; ++row)
        for (size_t i = row * 69; i < row * 69 + 48; ++i)
            upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
    std::string hexOnly;
    // Keeps the 47 characters of the pairs alone: a row without any text column is accepted.
    for (size_t row = 0; row < 16; ++row)
        hexOnly += good.substr(row * 69, 47) + "\n";

    QTemporaryDir dir;
    // The last two variants add blank lines at the end and drop the final line break.
    for (const auto &text : {crlf, upper, hexOnly, good + "\n\n", good.substr(0, good.size() - 1)})
        EXPECT_EQ(FileToMirelDeviceMemory(WriteFile(dir, "variant.prf", text)), AllValues());
}

// Every row of `dump` with `edit` applied to it.
std::string EachRow(const std::string &dump, const std::function<std::string(const std::string &)> &edit)
{
    std::string out;
    // The edit sees a row without its line break, which is put back afterwards; anything after the
    // last line break is dropped.
    for (size_t start = 0, end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1)
        out += edit(dump.substr(start, end - start)) + "\n";
    return out;
}

// The hex column of a row and what follows it.
std::string HexOf(const std::string &row)
{
    // Sixteen pairs and the 15 blanks between them: 32 + 15 = 47.
    return row.substr(0, 47);
}
// Skips the 47 characters of hex and the 5 blanks. substr throws for a row shorter than 52, so
// this is for full rows only.
std::string TextOf(const std::string &row)
{
    return row.substr(52);
}

// Blanks and tabs that editors put around the text column do not hide the 16 pairs.
TEST(DeviceDump, TolerantOfGapsAroundTheTextColumn)
{
    const std::string good = DumpOf(AllValues());
    // The gap goes from one blank or tab up to eight blanks, where the dump itself has five. The
    // third row is the hard one, as its text begins with a blank of its own that looks like part
    // of the gap.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"trailing blanks", EachRow(good, [](const std::string &r) { return r + "   "; })},
        {"trailing tab", EachRow(good, [](const std::string &r) { return r + "\t"; })},
        {"one blank before the text", EachRow(good, [](const std::string &r) { return HexOf(r) + " " + TextOf(r); })},
        {"three blanks before the text",
         EachRow(good, [](const std::string &r) { return HexOf(r) + "   " + TextOf(r); })},
        {"eight blanks before the text",
         EachRow(good, [](const std::string &r) { return HexOf(r) + "        " + TextOf(r); })},
        {"tab before the text", EachRow(good, [](const std::string &r) { return HexOf(r) + "\t" + TextOf(r); })},
        {"tab before, blanks after",
         EachRow(good, [](const std::string &r) { return HexOf(r) + "\t" + TextOf(r) + "  \r"; })},
        {"hex column with trailing blanks", EachRow(good, [](const std::string &r) { return HexOf(r) + "      "; })},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &c : cases)
        EXPECT_EQ(FileToMirelDeviceMemory(WriteFile(dir, "gap.prf", c.second)), AllValues()) << c.first;
}

// However the text column is set off, the pairs themselves are not guessed at.
TEST(DeviceDump, StrictAboutThePairsWhateverTheGaps)
{
    const std::string good = DumpOf(AllValues());
    // Between pairs exactly one blank is accepted, and a text column, if there is one, must have
    // 16 characters and be set apart from the pairs. The pair in the gap and the single digit keep
    // the row's length, so a check of the length alone would miss them.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"text column glued to the pairs", Replace(good, "0f     ", "0f")},
        {"seventeen characters of text", Replace(good, "0f     ................", "0f     .................")},
        {"two blanks between pairs", Replace(good, "0a 0b", "0a  0b")},
        {"tab between pairs", Replace(good, "0a 0b", "0a\t0b")},
        {"a pair in the gap", Replace(good, "0f     ", "0f 10  ")},
        {"one digit", Replace(good, "0a 0b", "0a b ")},
        {"text cut short after a gap", Replace(good, "0f     ................", "0f   ....")},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &c : cases) {
        // Replace returns the dump unchanged when its pattern is not found; this stops such a case
        // from being taken for a reader that is too lenient.
        ASSERT_NE(c.second, good) << c.first;
        EXPECT_TRUE(FileToMirelDeviceMemory(WriteFile(dir, "case.prf", c.second)).empty()) << c.first;
    }
}

// Files that made a reader erasing text columns by position run out of range;
// each is a broken dump and must read as nothing.
TEST(DeviceDump, RegressionInputs)
{
    // The samples are looked up beside this source file, so the path in __FILE__ must still be
    // valid when the test runs.
    const QDir data(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/data"));
    const QStringList names = data.entryList({"dump-*"}, QDir::Files);
    // Without this, a missing folder or an empty match would let the loop below pass with nothing
    // checked.
    ASSERT_FALSE(names.isEmpty()) << data.path().toStdString();
    for (const QString &name : names)
        EXPECT_TRUE(FileToMirelDeviceMemory(data.filePath(name)).empty()) << name.toStdString();
}

} // namespace
