// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Turns a radio setting into the words people read: "Enabled", "Client", "RTS/CTS",
// "Being configured". Pages, tables, side bars and summaries take their words from here,
// so a value never reaches a person as `false`, `0` or the name of an enum or a state.
// Stateless; any thread.
class SettingText
{
public:
    // An on/off setting (parity, broadcast, auto destination): "Enabled" or "Disabled".
    static QString Switch(bool on);
    static QString Parity(bool on) { return Switch(on); }
    // A role of ParametersList (0 client, 1 server, 2 peer): "Client", "Server", "Peer".
    static QString Role(int role);
    // A flow control (a QSerialPort::FlowControl value): the name the serial settings
    // offer it by ("None", "RTS/CTS", "XON/XOFF"); "Unknown (n)" for anything else.
    static QString FlowControl(int value);
    // What a radio's query is doing, from the name of its query state ("MirelLoopback"
    // is "Loopback test"); "Unknown" for a name it does not know.
    static QString QueryState(const QString &stateName);
};
