// SPDX-License-Identifier: GPL-3.0-or-later
#include "NavigationInterface.h"

#include "NavigationContainer.h"

// Forwards the button calls of a page content unchanged to the bound container, which records them
// and updates its frame if it has one. Nothing but the reference is held here, so contents bound
// to one container share its button state and the last call wins.
NavigationInterface::NavigationInterface(NavigationContainer &container) : navigator(container) {}

void NavigationInterface::LeftLabel(const std::string &label)
{
    navigator.LeftLabel(label);
}
void NavigationInterface::RightLabel(const std::string &label)
{
    navigator.RightLabel(label);
}
void NavigationInterface::LeftEnabled(bool state)
{
    navigator.LeftEnabled(state);
}
void NavigationInterface::RightEnabled(bool state)
{
    navigator.RightEnabled(state);
}
void NavigationInterface::ShowLeft()
{
    navigator.ShowLeft();
}
void NavigationInterface::HideLeft()
{
    navigator.HideLeft();
}
void NavigationInterface::LeftHide()
{
    navigator.LeftHide();
}
void NavigationInterface::ShowRight()
{
    navigator.ShowRight();
}
void NavigationInterface::HideRight()
{
    navigator.HideRight();
}
