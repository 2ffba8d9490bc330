// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/SettingsFile.h>

#include <QString>
#include <QStringList>

#include <vector>

// One network to provision, as a YAML plan file names it: the network's name and type,
// the settings every radio shares (system ID, channel, equipment baud rate, parity and
// any further named settings) and one slot per radio, expanded from the plan's
// `radios:` entries (a `count` of them each, "{n}" in the label numbered from 1). The
// words are those of the settings files. A value; Load checks the file's own form
// (YAML, keys, value types and words), PlanCheck the rules between the radios.
class NetworkPlan
{
public:
    static constexpr qint64 maxSize = 256 * 1024;
    // The network types, as a plan names them.
    static const QString pointToPoint;      // "point-to-point"
    static const QString pointToMultipoint; // "point-to-multipoint"
    static const QString peerToPeer;        // "peer-to-peer"
    static const QString peerToMultipeer;   // "peer-to-multipeer"
    // The system ID drawn once for the network and kept in the ledger.
    static const QString randomSystemId; // "random"

    // One radio of the network.
    struct Slot
    {
        int index = 0; // place in Slots()
        QString label; // "{n}" filled in
        QString role;  // "server", "client" or "peer"
        QString model; // optional: only a radio of this model ("TQ6620"); empty: any
        QString mac;   // optional pinned radio, "00:50:C2:AA:00:01"; empty: any radio
        int line = 0;  // line of the `radios:` entry it came from
        int macLine = 0;
        int modelLine = 0;
    };

    // Reads and checks the plan file; problems in `errors`, each "PLAN:LINE: ...". The
    // plan is usable only when `errors` stays empty.
    static NetworkPlan Load(const QString &file, QStringList &errors);
    // The same for text already read; `file` names it in messages.
    static NetworkPlan Parse(const QByteArray &text, const QString &file, QStringList &errors);

    static const QStringList &Types();
    static bool IsPeerType(const QString &type);

    QString File() const { return m_file; }
    QString Network() const { return m_network; }
    QString Type() const { return m_type; }
    bool PeerType() const { return IsPeerType(m_type); }
    // "random" or a number as written.
    QString SystemId() const { return m_systemId; }
    bool RandomSystemId() const { return m_systemId == randomSystemId; }
    QString Channel() const { return m_channel; }
    QString EquipmentBaud() const { return m_baud; }
    QString Parity() const { return m_parity; }
    // The further settings every radio gets (power, retries, ...), with their lines.
    const std::vector<SettingsFile::Entry> &Common() const { return m_common; }
    const std::vector<Slot> &Slots() const { return m_slots; }
    int Count() const { return static_cast<int>(m_slots.size()); }

    // Line in the file of a top-level key (0 when absent).
    int LineOf(const QString &key) const;
    // "PLAN:LINE: text" (or "PLAN: text" without a line).
    QString Located(int line, const QString &text) const;

    // A digest of the network's settings (name, type, system ID as written, channel, baud
    // rate, parity, common settings but the encryption key): a plan whose network was edited
    // between two runs has another one. Not of the file's bytes, so comments, layout and
    // more radios may change. It is kept in the ledger, so no secret goes into it.
    QString Digest() const;

    // The named settings a radio in slot `index` gets: the role, the network's settings
    // with `systemId` (the drawn or written number), the addressing of its role in this
    // network type and the common settings. `serverOrClient`: the MAC address of the
    // radio the role links to where the type addresses it (the client of a
    // point-to-point link, for its server); empty when it is not known or not needed.
    std::vector<SettingsFile::Entry> SettingsFor(int index, unsigned systemId, const QString &linkedMac) const;
    // The slot whose radio a point-to-point server addresses (the client), or -1.
    int LinkedSlot(int index) const;

private:
    friend class NetworkPlanReader;

    QString m_file;
    QString m_network;
    QString m_type;
    QString m_systemId;
    QString m_channel;
    QString m_baud;
    QString m_parity;
    std::vector<SettingsFile::Entry> m_common;
    std::vector<Slot> m_slots;
    std::vector<std::pair<QString, int>> m_lines; // top-level key, line
};
