// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/PageTransitionElement.h"
#include "frame/TransitionEvent.h"

#include <cstdint>

// A view over a page's static row array: the rows before the terminator row.
// Owned by its page; does not own the rows.
class PageTransitionTable
{
public:
    // Raises general::AccessingNullPtrError for a null array and
    // general::BadAllocException for an array holding only the terminator.
    explicit PageTransitionTable(const PageTransitionElement *rows);

    // The first row answering (direction, condition); raises general::UnhandledEvent when none does.
    const PageTransitionElement *Find(const TransitionEvent &event) const;

    std::int32_t Count() const { return m_count; }
    const PageTransitionElement *Rows() const { return m_rows; }

private:
    std::int32_t m_count = 0;
    const PageTransitionElement *m_rows = nullptr;
};
