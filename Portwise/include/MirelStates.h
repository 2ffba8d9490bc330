// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include "MirelState.h"

// The nine states of the query machine. Each reacts to the events its table
// lists by calling the query device's operations, then looks the event up.
// All are created and owned by MirelFluxor.

// Searching: walks the baud rates until a radio answers "EnterAT".
class PORTWISE_EXPORT MirelUnknown : public MirelState
{
public:
    explicit MirelUnknown(QueryDevice *query);
    general::State *React(general::StateEvent *event) override;
    static const general::_transitionElement rows[];
};

// A port error was reported; waits for the port to reopen or close.
class PORTWISE_EXPORT MirelError : public MirelState
{
public:
    explicit MirelError(QueryDevice *query);
    general::State *React(general::StateEvent *event) override;
    static const general::_transitionElement rows[];
};

// Nobody answered: walks the baud rates again sending the reset batch.
class PORTWISE_EXPORT MirelReset : public MirelState
{
public:
    explicit MirelReset(QueryDevice *query);
    general::State *React(general::StateEvent *event) override;
    static const general::_transitionElement rows[];
};

// A radio answered "EnterAT"; its memory image is being read.
class PORTWISE_EXPORT MirelContacted : public MirelState
{
public:
    explicit MirelContacted(QueryDevice *query);
    general::State *React(general::StateEvent *event) override;
    static const general::_transitionElement rows[];
};

// The working state: the pages' batches pass through to them.
class PORTWISE_EXPORT MirelFound : public MirelState
{
public:
    explicit MirelFound(QueryDevice *query);
    general::State *React(general::StateEvent *event) override;
    static const general::_transitionElement rows[];
};

// After a hard reset: pings until the radio answers again.
class PORTWISE_EXPORT MirelWasFound : public MirelState
{
public:
    explicit MirelWasFound(QueryDevice *query);
    general::State *React(general::StateEvent *event) override;
    static const general::_transitionElement rows[];
};

// A page is writing the radio's configuration.
class PORTWISE_EXPORT MirelConfigure : public MirelState
{
public:
    explicit MirelConfigure(QueryDevice *query);
    general::State *React(general::StateEvent *event) override;
    static const general::_transitionElement rows[];
};

// A loopback test is running; every batch outcome goes to the page.
class PORTWISE_EXPORT MirelLoopback : public MirelState
{
public:
    explicit MirelLoopback(QueryDevice *query);
    general::State *React(general::StateEvent *event) override;
    static const general::_transitionElement rows[];
};

// Aborted: stays here for every event it has rows for.
class PORTWISE_EXPORT MirelAbort : public MirelState
{
public:
    explicit MirelAbort(QueryDevice *query);
    general::State *React(general::StateEvent *event) override;
    static const general::_transitionElement rows[];
};
