// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/TransitionEvent.h"

// The five operations a page and its content answer during a page switch.
// Implemented by WizardPage and by every content widget that takes part in navigation.
class PageTransitionInterface
{
public:
    // Conditions whose meaning every transition table shares; a page names its
    // own choices in its class.
    enum SharedCondition : std::int32_t {
        Default = 0, ///< the page's usual way in that direction
        Error = 1,   ///< the page's work failed: on to the error page
    };

    virtual ~PageTransitionInterface() = default;

    // Asked of the page about to become current.
    virtual bool CanEnter(TransitionEvent &) { return true; }
    // Asked of the current page before anything else.
    virtual bool CanExit(TransitionEvent &) { return true; }
    // The page has become current and its widgets are installed.
    virtual void OnEnter(TransitionEvent &) {}
    // The page is about to stop being current.
    virtual void OnExit(TransitionEvent &) {}
    // Sets the event's condition just before the page's table is consulted.
    virtual void SetCondition(TransitionEvent &) {}
};
