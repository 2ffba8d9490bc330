// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/ProfileComparator.h"

#include <tunewright/engine/ProfileStore.h>

#include <QFileInfo>

// Turns the outcome of ProfileStore::Examine() into a verdict for the list, after a test of the
// file's suffix that spares other files the examination.
ProfileComparator::ProfileComparator(const QString &model) : DeviceComparator(model) {}

Comparator::Verdict ProfileComparator::Judge(const QString &path) const
{
    Verdict verdict;
    if (!Valid() || QFileInfo(path).suffix().compare(ProfileStore::Extension, Qt::CaseInsensitive) != 0)
        return verdict;
    const ProfileStore::Listing entry = ProfileStore::Examine(path, Model());
    switch (entry.problem) {
    case ProfileStore::Problem::prNone:
        verdict.kind = Verdict::vkOffer;
        break;
    // Keeps the default verdict, the same one that files with another suffix get.
    case ProfileStore::Problem::prWrongModel:
        break;
    default:
        verdict.kind = Verdict::vkRefuse;
        verdict.reason = entry.detail;
        break;
    }
    return verdict;
}
