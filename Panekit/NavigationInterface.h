// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <string>

class NavigationContainer;

// Base of every page content that steers the wizard buttons: it keeps a
// reference to the frame's navigation container, which outlives the content.
class PANEKIT_EXPORT NavigationInterface
{
public:
    explicit NavigationInterface(NavigationContainer &container);
    virtual ~NavigationInterface() = default;

    void LeftLabel(const std::string &label);
    void RightLabel(const std::string &label);
    void LeftEnabled(bool state);
    void RightEnabled(bool state);
    void ShowLeft();
    void HideLeft();
    void LeftHide();
    void ShowRight();
    void HideRight();

    NavigationContainer &Navigator() { return navigator; }
    const NavigationContainer &Navigator() const { return navigator; }

protected:
    NavigationContainer &navigator;
};
