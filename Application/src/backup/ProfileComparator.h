// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DeviceComparator.h"

// Judges the files of a model's profile folder for the restore list with the engine's
// profile checks: a usable profile of the model is offered, an unusable one is shown
// greyed with the reason, another model's profile and any other file are left out.
// Owned by the FileSelector it is given to; GUI thread.
class ProfileComparator : public DeviceComparator
{
public:
    explicit ProfileComparator(const QString &model);

    Verdict Judge(const QString &path) const override;
    Comparator *Clone() const override { return new ProfileComparator(*this); }
};
