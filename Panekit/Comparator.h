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

    virtual bool Valid() const { return true; }
    // `path` is the file's full path.
    virtual bool Compare(const QString& path) const;
    virtual Comparator* Clone() const { return new Comparator(*this); }
};
