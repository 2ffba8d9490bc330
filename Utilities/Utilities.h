// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "utilities_export.h"

#include <QString>

#include <string>
#include <vector>

namespace Utilities {

// The bytes from `start` on, `length` of them (0xFFFFFFFF: up to the end), as
// characters, or with `hex` as blank-separated upper-case hex pairs ("CC 43 4F").
// Out-of-range positions are clipped, never read.
UTILITIES_EXPORT std::string ConvertToString(const std::vector<char> &bytes, unsigned start, unsigned length, bool hex);

// All of `bytes` as ConvertToString's hex pairs, with "**" for each byte whose `hidden`
// flag is set (a secret kept out of logs and screens).
UTILITIES_EXPORT std::string ConvertToHexMasked(const std::vector<char> &bytes, const std::vector<bool> &hidden);

// Parses hex pairs separated by `separator` (runs of separators are allowed).
// Any token that is not one or two hex digits makes the whole result empty.
UTILITIES_EXPORT std::vector<char> ConvertHexStringToVector(const std::string &text, char separator);

// Absolute path of a writable data folder (created 0700 if needed), e.g. "Logs".
// TUNEWRIGHT_DATA_DIR overrides the base folder.
UTILITIES_EXPORT QString FindWritable(const QString &relative);

} // namespace Utilities
