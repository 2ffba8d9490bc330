// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/PageTransitionTable.h"

#include "AccessingNullPtrError.h"
#include "BadAllocException.h"
#include "PanekitLog.h"
#include "UnhandledEvent.h"

namespace {

// Wraps a page's static row array and finds the row that answers an event. The constructor counts
// the rows up to the terminator and refuses a null or empty array, so Find can rely on at least
// one row. Find either returns a row or throws, never null. The array is not copied and must
// outlive the table.
const char *const sourceName = "PageTransitionFramework";

bool IsTerminator(const PageTransitionElement &row)
{
    return row.pageName == nullptr || row.pageName[0] == '\0';
}

bool TraceOn()
{
    return lcGui().isDebugEnabled();
}

void TraceRow(const char *prefix, const PageTransitionElement &row)
{
    TW_LOG(lcGui, logTrace,
           prefix << row.pageName << " direction: " << row.direction << " - ( " << row.left.shown << ", "
                  << row.left.enabled << ", " << row.left.label << ") ( " << row.right.shown << ", "
                  << row.right.enabled << ", " << row.right.label << ")");
}

} // namespace

PageTransitionTable::PageTransitionTable(const PageTransitionElement *rows)
{
    if (!rows) {
        TW_LOG(lcGui, logError, "Page Transition Table Constructor AccessingNullPtr");
        throw general::AccessingNullPtrError(3, sourceName, __LINE__);
    }
    // An array without a terminator would be read past its end. ErrorPage's three rows give a
    // count of 2, as the third has an empty name.
    while (!IsTerminator(rows[m_count]))
        ++m_count;
    if (m_count == 0) {
        TW_LOG(lcGui, logError, "Page Transition Table Constructor BadAlloc for " << m_count);
        throw general::BadAllocException(sourceName, __LINE__);
    }
    m_rows = rows;
}

const PageTransitionElement *PageTransitionTable::Find(const TransitionEvent &event) const
{
    const bool trace = TraceOn();
    if (trace)
        TW_LOG(lcGui, logTrace, "Page Transition -> event = (" << event.direction << ", " << event.condition << ")");
    for (std::int32_t i = 0; i < m_count; ++i) {
        const PageTransitionElement &row = m_rows[i];
        if (trace)
            TraceRow("Page Transition Element: ", row);
        // Direction and condition must both match. In ErrorPage's table, Forward with condition 0
        // gives the "Splash" row, while Forward with condition 1 matches nothing and ends in the
        // throw below.
        if (row.direction == event.direction && row.condition == event.condition) {
            if (trace)
                TraceRow("Page Transition Found: ", row);
            return &row;
        }
    }
    // The table does not know its page's name, so the message shows the first row's target as a
    // clue.
    TW_LOG(lcGui, logError,
           "Page Transition Not Found for event = (" << event.direction << ", " << event.condition << ") in "
                                                     << m_rows[0].pageName);
    throw general::UnhandledEvent(0, sourceName, __LINE__);
}
