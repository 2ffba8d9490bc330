// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QString>

// Decides whether a file belongs in a FileSelector's list. The base accepts
// every file; the selector that is given one owns it.
class PANEKIT_EXPORT Comparator
{
public:
    Comparator() = default;
    virtual ~Comparator() = default;

    // What a selector does with one file: offer it, show it greyed with the reason it
    // cannot be used, or leave it out.
    struct Verdict
    {
        enum Kind : int { vkOffer, vkRefuse, vkLeaveOut };
        Kind kind = vkLeaveOut;
        QString reason; // for vkRefuse: why the file cannot be used
    };

    virtual bool Valid() const { return true; }
    // `path` is the file's full path.
    virtual bool Compare(const QString &path) const;
    // Offers what Compare accepts and leaves the rest out; a comparator that knows why a
    // file is unusable refuses it with the reason instead.
    virtual Verdict Judge(const QString &path) const;
    virtual Comparator *Clone() const { return new Comparator(*this); }
};
