// SPDX-License-Identifier: GPL-3.0-or-later
#include "Comparator.h"

#include <QFileInfo>

// Judge offers a file that the virtual Compare accepts and that is readable, so a subclass may
// override Compare alone.
bool Comparator::Compare(const QString &path) const
{
    return QFileInfo(path).isFile();
}

Comparator::Verdict Comparator::Judge(const QString &path) const
{
    Verdict verdict;
    verdict.kind = Compare(path) && QFileInfo(path).isReadable() ? Verdict::vkOffer : Verdict::vkLeaveOut;
    return verdict;
}
