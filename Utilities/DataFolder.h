// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "utilities_export.h"

// The programs' data folder (profiles, snapshots, logs, crash dumps), which holds the
// radios' encryption keys: made private at start. Static; called once by each program's main.
class UTILITIES_EXPORT DataFolder
{
public:
    // Creates the data folder 0700 when missing; folders that others could enter become 0700
    // and files that others could read 0600, with one line in the log saying how many.
    // Returns the number of paths changed.
    static int Secure();
};
