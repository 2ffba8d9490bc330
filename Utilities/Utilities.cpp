// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities.h"

#include "SafeFile.h"

#include <QDir>

#include <cctype>
#include <cstdio>

namespace Utilities {

// Turns bytes into printable text and back, and resolves folders below the data root.
// ConvertToHexMasked overwrites parts of ConvertToString's hex output and so depends on its
// spacing of three characters per byte. ConvertHexStringToVector reads that same form when the
// separator is a blank.
std::string ConvertToString(const std::vector<char> &bytes, unsigned start, unsigned length, bool hex)
{
    std::string out;
    if (start >= bytes.size())
        return out;
    size_t available = bytes.size() - start;
    // Clips to what is there: 5 bytes with start 3 and length 10 give a count of 2.
    size_t count = (length == 0xFFFFFFFFu || length > available) ? available : length;
    if (!hex)
        return std::string(bytes.begin() + start, bytes.begin() + start + count);
    static const char digits[] = "0123456789ABCDEF";
    out.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        // Where char is signed, CC would be negative and index outside the digit table without
        // this cast.
        unsigned char b = static_cast<unsigned char>(bytes[start + i]);
        if (i)
            out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

std::string ConvertToHexMasked(const std::vector<char> &bytes, const std::vector<bool> &hidden)
{
    std::string text = ConvertToString(bytes, 0, 0xFFFFFFFFu, true);
    // Byte i fills characters 3i and 3i + 1, so in "CC 43 4F" byte 1 is at 3 and 4. Bytes beyond
    // the end of `hidden` stay readable.
    for (size_t i = 0; i < bytes.size() && i < hidden.size(); ++i)
        if (hidden[i])
            text.replace(i * 3, 2, "**");
    return text;
}

std::vector<char> ConvertHexStringToVector(const std::string &text, char separator)
{
    std::vector<char> out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == separator) {
            ++i;
            continue;
        }
        size_t end = text.find(separator, i);
        if (end == std::string::npos)
            end = text.size();
        size_t len = end - i;
        if (len == 0 || len > 2)
            return {};
        unsigned value = 0;
        for (size_t k = i; k < end; ++k) {
            int c = static_cast<unsigned char>(text[k]);
            if (!std::isxdigit(c))
                return {};
            // "4F" gives 4, then 4 * 16 + 15 = 79; a single digit "7" gives 7.
            value = value * 16 + (std::isdigit(c) ? c - '0' : (std::toupper(c) - 'A' + 10));
        }
        out.push_back(static_cast<char>(value));
        i = end;
    }
    return out;
}

QString FindWritable(const QString &relative)
{
    const QString path = QDir::cleanPath(SafeFile::DataRoot() + "/" + relative);
    // Private folders; a refusal (a planted link) is reported by the writer that uses the path.
    QString error;
    SafeFile::MakeFolder(path, error);
    return path;
}

} // namespace Utilities
