// SPDX-License-Identifier: GPL-3.0-or-later
#include "MirelStates.h"

#include "PortwiseLog.h"
#include "MirelEvent.h"
#include "MirelEvents.h"
#include "QueryDevice.h"

namespace {
// Defines the states a radio passes through while it is searched for, read, configured, tested or
// lost. Each React acts on the QueryDevice according to the event, may turn a result into
// condition 1 or 0, and lets the state's table choose the next state. The usual way is
// MirelUnknown, Contacted, Found; a search that runs out goes through MirelReset and back, and a
// hard reset leads to WasFound until the radio answers again. The names below link rows to states
// and must equal those in MirelFluxor's list.
const char *const kUnknown = "MirelUnknown";
const char *const kError = "MirelError";
const char *const kReset = "MirelReset";
const char *const kContacted = "Contacted";
const char *const kFound = "Found";
const char *const kWasFound = "WasFound";
const char *const kConfigure = "MirelConfigure";
const char *const kLoopback = "MirelLoopback";
const char *const kAbort = "Abort";

void LogPortError(QueryDevice *query)
{
    TW_LOG_TEXT(lcQuery, logError, query->PortName() << " experienced a Port Error.");
}

void ChangeSettingsFromEvent(QueryDevice *query, const MirelEvent *event)
{
    const SerialSettings settings = event->Settings();
    // Settings equal to Invalid mean there is nothing to change to, so the port is left as it is.
    if (settings != SerialSettings::Invalid)
        query->ChangeSettings(settings);
}
} // namespace

// Transition tables: (event, condition) -> next state; the first matching row wins.
const general::_transitionElement MirelUnknown::rows[] = {{evNone, 0, kUnknown},
                                                          {evPortClosed, 0, kUnknown},
                                                          {evTimeout, 0, kUnknown},
                                                          {evTimeout, 1, kReset},
                                                          {evBatchComplete, 0, kUnknown},
                                                          {evBatchComplete, 1, kContacted},
                                                          {evBatchPortError, 0, kUnknown},
                                                          {evBatchMismatch, 0, kUnknown},
                                                          {evBatchMismatch, 1, kUnknown},
                                                          {evPortError, 0, kUnknown},
                                                          {evPortOpened, 0, kUnknown},
                                                          {evAbort, 0, kAbort},
                                                          {0, 0, nullptr}};

// Only a port that closes or opens leads back to the search, and an abort ends it; all other
// listed events stay here, whatever a batch brought.
const general::_transitionElement MirelError::rows[] = {{evNone, 0, kError},
                                                        {evPortClosed, 0, kUnknown},
                                                        {evTimeout, 0, kError},
                                                        {evBatchComplete, 0, kError},
                                                        {evBatchComplete, 1, kError},
                                                        {evBatchPortError, 0, kError},
                                                        {evBatchMismatch, 0, kError},
                                                        {evPortError, 0, kError},
                                                        {evPortOpened, 0, kUnknown},
                                                        {evAbort, 0, kAbort},
                                                        {0, 0, nullptr}};

// Condition 1 leads back to MirelUnknown, either because the reset succeeded or because the
// settings to try ran out. Condition 0 stays for another attempt.
const general::_transitionElement MirelReset::rows[] = {{evNone, 0, kReset},
                                                        {evPortClosed, 0, kUnknown},
                                                        {evTimeout, 0, kReset},
                                                        {evTimeout, 1, kUnknown},
                                                        {evBatchComplete, 0, kReset},
                                                        {evBatchComplete, 1, kUnknown},
                                                        {evBatchPortError, 0, kReset},
                                                        {evBatchMismatch, 0, kReset},
                                                        {evBatchMismatch, 1, kUnknown},
                                                        {evPortError, 0, kReset},
                                                        {evPortOpened, 0, kReset},
                                                        {evAbort, 0, kAbort},
                                                        {0, 0, nullptr}};

// Only a completed read with condition 1 reaches Found. A timeout or a closed or failed port
// starts the search again.
const general::_transitionElement MirelContacted::rows[] = {
    {evNone, 0, kContacted},
    {evPortClosed, 0, kUnknown},
    {evTimeout, 0, kUnknown},
    {evBatchComplete, 0, kContacted},
    {evBatchComplete, 1, kFound},
    {evBatchPortError, 0, kContacted},
    {evPortOpened, 0, kContacted},
    {evPortError, 0, kUnknown},
    {evAbort, 0, kAbort},
    // A garbled image read is a lost radio, like a silent one, not a fatal error.
    {evBatchMismatch, 0, kUnknown},
    {0, 0, nullptr}};

// Every row has condition 0, and this state's React never sets one, so events have to arrive with
// condition 0. Timeouts and failed batches do not lose the radio here; a closed or failed port
// does.
const general::_transitionElement MirelFound::rows[] = {
    {evNone, 0, kFound},           {evPortClosed, 0, kUnknown},
    {evTimeout, 0, kFound},        {evBatchComplete, 0, kFound},
    {evBatchPortError, 0, kFound}, {evBatchMismatch, 0, kFound},
    {evPortOpened, 0, kFound},     {evPortError, 0, kUnknown},
    {evConfigure, 0, kConfigure},  {evBeginConfigure, 0, kConfigure},
    {evFinished, 0, kFound},       {evStartLoopback, 0, kLoopback},
    {evHardReset, 0, kWasFound},   {evChangeSettings, 0, kFound},
    {evAbort, 0, kAbort},          {0, 0, nullptr}};

// Rows that lead back to the same state are needed too: an event without a row is refused with an
// exception. Requests to configure or to reset again are therefore accepted here and change
// nothing until the radio is back.
const general::_transitionElement MirelWasFound::rows[] = {
    {evNone, 0, kWasFound},
    {evPortClosed, 0, kUnknown},
    {evTimeout, 0, kWasFound},
    {evBatchComplete, 0, kWasFound},
    {evBatchComplete, 1, kFound},
    {evBatchPortError, 0, kWasFound},
    {evPortOpened, 0, kWasFound},
    {evPortError, 0, kUnknown},
    {evConfigure, 0, kWasFound},
    {evChangeSettings, 0, kWasFound},
    {evBeginConfigure, 0, kWasFound},
    {evHardReset, 0, kWasFound},
    {evAbort, 0, kAbort},
    // Line noise while the radio restarts at another rate: treated like no answer.
    {evBatchMismatch, 0, kWasFound},
    {0, 0, nullptr}};

// Leaving takes evFinished, a hard reset, an abort or the loss of the port. Batch results, good or
// bad, keep the state so that the page can go on.
const general::_transitionElement MirelConfigure::rows[] = {
    {evNone, 0, kConfigure},
    {evPortClosed, 0, kUnknown},
    {evTimeout, 0, kConfigure},
    {evBatchComplete, 0, kConfigure},
    {evBatchPortError, 0, kConfigure},
    {evPortError, 0, kUnknown},
    {evFinished, 0, kFound},
    {evHardReset, 0, kWasFound},
    {evAbort, 0, kAbort},
    // A write answered wrongly goes back to the page, which reports it.
    {evBatchMismatch, 0, kConfigure},
    {0, 0, nullptr}};

// Unlike in Found, a closed port does not end this state, so a radio can be unplugged and plugged
// in during a test. A port error does end it.
const general::_transitionElement MirelLoopback::rows[] = {
    {evNone, 0, kLoopback},
    {evPortClosed, 0, kLoopback},
    {evTimeout, 0, kLoopback},
    {evBatchComplete, 0, kLoopback},
    {evBatchPortError, 0, kLoopback},
    {evBatchMismatch, 0, kLoopback},
    {evPortError, 0, kUnknown},
    {evFinished, 0, kFound},
    {evAbort, 0, kAbort},
    // A radio plugged in again while it is held for a test: its port opens once more.
    {evPortOpened, 0, kLoopback},
    {0, 0, nullptr}};

// No row leads to another state, so an abort is final for this machine.
const general::_transitionElement MirelAbort::rows[] = {
    {evNone, 0, kAbort},           {evPortClosed, 0, kAbort}, {evTimeout, 0, kAbort}, {evBatchComplete, 0, kAbort},
    {evBatchPortError, 0, kAbort}, {evPortError, 0, kAbort},  {evAbort, 0, kAbort},   {0, 0, nullptr}};

MirelUnknown::MirelUnknown(QueryDevice *query) : MirelState(kUnknown, rows, query) {}

general::State *MirelUnknown::React(general::StateEvent *event)
{
    // Checked before anything else, so an event without a row has no effect on the device.
    // RejectEvent throws, so nothing below runs for it.
    if (!Handles(event))
        return RejectEvent(event, __LINE__);
    MirelEvent *ev = AsMirelEvent(event);
    switch (ev->GetEvent()) {
    case evTimeout: {
        // When the search has run out, condition 1 picks the row to MirelReset; otherwise
        // condition 0 stays here and the search goes on.
        const bool exhausted = m_query->SMSearchTimeout(ev->Batch());
        ev->SetCondition(exhausted ? 1 : 0);
        if (exhausted) {
            m_query->ResetBaudList();
            // An event raised through Process during this call waits in the queue, so it is
            // handled by MirelReset and not by this state.
            m_query->Reset();
        }
        break;
    }
    case evBatchComplete:
        // Contact gives condition 1 and moves on to Contacted; any other answer gives 0 and stays
        // in the search.
        ev->SetCondition(m_query->SMCheckForInitialContact(ev->Batch()) ? 1 : 0);
        break;
    case evBatchMismatch:
        // Both mismatch rows of this state lead back to MirelUnknown, so here the result does not
        // change the state; in MirelReset the same call decides when to leave.
        ev->SetCondition(m_query->SMResetTimeout(ev->Batch()) ? 1 : 0);
        m_query->Clear();
        break;
    case evPortError:
        LogPortError(m_query);
        // Re-reports the port's state; the machine is busy, so it waits in the queue.
        m_query->ProcessAction(m_query->Uid(), m_query->DeviceSettings());
        break;
    case evPortOpened:
        // Stays on until MirelFound turns it off for a loopback test.
        m_query->SetRadioDelay(true);
        m_query->SMAdvanceBaud();
        break;
    // The remaining events with a row (evNone, evPortClosed, evBatchPortError and evAbort) need no
    // work and only follow the table.
    default:
        break;
    }
    // Must come after SetCondition, because the row is chosen by event and condition together.
    return StateTransition(event);
}

MirelError::MirelError(QueryDevice *query) : MirelState(kError, rows, query) {}

general::State *MirelError::React(general::StateEvent *event)
{
    if (!Handles(event))
        return RejectEvent(event, __LINE__);
    // The one event with work to do; logging it does not change the state, as its row leads back
    // here.
    if (event->GetEvent() == evPortError)
        LogPortError(m_query);
    return StateTransition(event);
}

MirelReset::MirelReset(QueryDevice *query) : MirelState(kReset, rows, query) {}

general::State *MirelReset::React(general::StateEvent *event)
{
    if (!Handles(event))
        return RejectEvent(event, __LINE__);
    MirelEvent *ev = AsMirelEvent(event);
    switch (ev->GetEvent()) {
    case evTimeout:
        // True means there is no further setting to try: condition 1 returns to MirelUnknown,
        // while 0 waits here for the next attempt.
        ev->SetCondition(m_query->SMResetTimeout(ev->Batch()) ? 1 : 0);
        break;
    case evBatchComplete:
        // A successful reset gives condition 1, so the radio is then looked for again from
        // MirelUnknown instead of counting as contacted at once.
        ev->SetCondition(m_query->SMCheckForResetSuccess(ev->Batch()) ? 1 : 0);
        m_query->ResetBaudList();
        m_query->Ident();
        break;
    case evBatchMismatch:
        // A wrong answer to the reset is no answer: go on to the next setting, as a
        // timeout does, and end the walk with "Device Not Found" (condition 1).
        ev->SetCondition(m_query->SMResetTimeout(ev->Batch()) ? 1 : 0);
        m_query->Clear();
        break;
    case evPortError:
        LogPortError(m_query);
        break;
    // Each time the port opens in this state the reset walk takes its next step; in MirelUnknown
    // the same event advances the search instead.
    case evPortOpened:
        m_query->SMAdvanceResetBaud();
        break;
    default:
        break;
    }
    return StateTransition(event);
}

MirelContacted::MirelContacted(QueryDevice *query) : MirelState(kContacted, rows, query) {}

general::State *MirelContacted::React(general::StateEvent *event)
{
    if (!Handles(event))
        return RejectEvent(event, __LINE__);
    MirelEvent *ev = AsMirelEvent(event);
    switch (ev->GetEvent()) {
    case evTimeout:
    case evBatchMismatch:
        // Sent before the transition, so a directly connected receiver still runs while Contacted
        // is the current state. The table then goes back to MirelUnknown for both events.
        emit m_query->DeviceLost(m_query->Uid(), m_query->DeviceSettings());
        break;
    case evBatchComplete:
        if (m_query->Trace())
            TW_LOG(lcQuery, logTrace, m_query->PortName() << " MirelContacted reading radio.");
        // True gives condition 1 and moves to Found. False keeps the state, so the next completed
        // batch is judged here again.
        ev->SetCondition(m_query->SMReadRadio(ev->Batch()) ? 1 : 0);
        break;
    default:
        break;
    }
    return StateTransition(event);
}

MirelFound::MirelFound(QueryDevice *query) : MirelState(kFound, rows, query) {}

general::State *MirelFound::React(general::StateEvent *event)
{
    if (!Handles(event))
        return RejectEvent(event, __LINE__);
    MirelEvent *ev = AsMirelEvent(event);
    switch (ev->GetEvent()) {
    // An opened port is passed on like a finished batch, with whatever commands the event carries.
    case evBatchComplete:
    case evPortOpened:
        m_query->PassThroughResponse(ev->Batch());
        break;
    // The radio still counts as found after this change, whereas in WasFound the same event starts
    // a new search at the given settings.
    case evChangeSettings:
        ChangeSettingsFromEvent(m_query, ev);
        break;
    case evStartLoopback:
        m_query->SetRadioDelay(false);
        break;
    // The reset is started here, but its outcome is judged in WasFound, where the table goes next.
    case evHardReset:
        m_query->HardReset();
        break;
    // Timeouts and failed batches end up here: they are accepted but not passed on, unlike in
    // MirelConfigure and MirelLoopback.
    default:
        break;
    }
    return StateTransition(event);
}

MirelWasFound::MirelWasFound(QueryDevice *query) : MirelState(kWasFound, rows, query) {}

general::State *MirelWasFound::React(general::StateEvent *event)
{
    if (!Handles(event))
        return RejectEvent(event, __LINE__);
    MirelEvent *ev = AsMirelEvent(event);
    switch (ev->GetEvent()) {
    // During a refind the silence is reported to SMRefindNoAnswer. Otherwise SetBaud is called
    // only if the hard reset check fails and the baud list still has entries; the list is not
    // asked when the check succeeds.
    case evTimeout:
    case evBatchMismatch:
        // The condition stays 0 whatever the hard reset's result.
        if (m_query->Refinding())
            m_query->SMRefindNoAnswer();
        else if (!m_query->SMCheckForHardResetResult(ev->Batch()) && !m_query->BaudListFinished())
            m_query->SetBaud();
        break;
    case evBatchComplete:
        // An answered ping gives condition 1 and returns to Found; without it the state stays and
        // the wait continues.
        ev->SetCondition(m_query->SMCheckForPingResult(ev->Batch()) ? 1 : 0);
        break;
    // The ping sent now is what a later evBatchComplete is checked against.
    case evPortOpened:
        m_query->SMPingDevice();
        break;
    case evChangeSettings:
        // The radio restarts at these settings: looked for there first, then everywhere.
        if (ev->Settings() != SerialSettings::Invalid)
            m_query->SMBeginRefind(ev->Settings());
        break;
    // Configure and hard reset requests land here without any action, because the radio is not
    // back yet.
    default:
        break;
    }
    return StateTransition(event);
}

MirelConfigure::MirelConfigure(QueryDevice *query) : MirelState(kConfigure, rows, query) {}

general::State *MirelConfigure::React(general::StateEvent *event)
{
    if (!Handles(event))
        return RejectEvent(event, __LINE__);
    MirelEvent *ev = AsMirelEvent(event);
    switch (ev->GetEvent()) {
    case evBatchComplete:
    // Failed batches reach the page too, so a write that went wrong is reported, not waited for.
    case evTimeout:
    case evBatchPortError:
    case evBatchMismatch:
        m_query->PassThroughResponse(ev->Batch());
        break;
    // As in Found, the reset is started before the move to WasFound, which then waits for the
    // radio.
    case evHardReset:
        m_query->HardReset();
        break;
    // evFinished has no work of its own; its row alone returns the radio to Found.
    default:
        break;
    }
    return StateTransition(event);
}

MirelLoopback::MirelLoopback(QueryDevice *query) : MirelState(kLoopback, rows, query) {}

general::State *MirelLoopback::React(general::StateEvent *event)
{
    if (!Handles(event))
        return RejectEvent(event, __LINE__);
    MirelEvent *ev = AsMirelEvent(event);
    switch (ev->GetEvent()) {
    // Failures are passed on together with good answers, so whoever runs the test hears of each
    // batch, and the state holds until evFinished, a port error or an abort.
    case evTimeout:
    case evBatchComplete:
    case evBatchPortError:
    case evBatchMismatch:
        m_query->PassThroughResponse(ev->Batch());
        break;
    default:
        break;
    }
    return StateTransition(event);
}

MirelAbort::MirelAbort(QueryDevice *query) : MirelState(kAbort, rows, query) {}

// Does no work on the device: an accepted event leads back to Abort, and one without a row is
// refused as in the other states.
general::State *MirelAbort::React(general::StateEvent *event)
{
    if (!Handles(event))
        return RejectEvent(event, __LINE__);
    return StateTransition(event);
}
