// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/NetworkPlan.h>

#include <tunewright/engine/NetworkRules.h>
#include <tunewright/engine/PlanCheck.h>
#include <tunewright/engine/RadioSettings.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <yaml-cpp/yaml.h>

#include <map>

// Reads a network plan written in YAML, gathers its problems as text with file and line, and turns
// it into the settings of each radio. Load checks the file and hands its bytes to Parse, which
// checks the document and lets NetworkPlanReader fill the plan. The plan comes back even when
// there were problems, so a caller has to look at the error list before using it. LinkedSlot,
// SettingsFor and Digest then work from the filled plan, with slots addressed by their position in
// m_slots.
const QString NetworkPlan::pointToPoint = QStringLiteral("point-to-point");
const QString NetworkPlan::pointToMultipoint = QStringLiteral("point-to-multipoint");
const QString NetworkPlan::peerToPeer = QStringLiteral("peer-to-peer");
const QString NetworkPlan::peerToMultipeer = QStringLiteral("peer-to-multipeer");
// Stays in the plan as this word; the actual number is handed to SettingsFor by its caller.
const QString NetworkPlan::randomSystemId = QStringLiteral("random");

namespace {

int NodeLine(const YAML::Node &node, int fallback)
{
    const YAML::Mark mark = node.Mark();
    return !mark.is_null() && mark.line >= 0 ? mark.line + 1 : fallback;
}

QString Text(const YAML::Node &node)
{
    return QString::fromStdString(node.Scalar()).trimmed();
}

// Settings the plan sets for the whole network or for each role: never among the common ones.
const QStringList &NetworkSettings()
{
    // SettingsFor writes these itself before it appends the common settings, so one accepted under
    // settings would appear twice in a radio's list. A setting newly derived there belongs here
    // too.
    static const QStringList names = {"role",    "baud_rate", "parity",           "system_id",
                                      "channel", "broadcast", "auto_destination", "destination"};
    return names;
}

} // namespace

// Walks the YAML tree of a plan into a NetworkPlan, collecting every problem it can name.
class NetworkPlanReader
{
public:
    // Keeps references to the plan and the error list, so both must outlive the reader; Parse uses
    // it as a temporary.
    NetworkPlanReader(NetworkPlan &plan, QStringList &errors) : m_plan(plan), m_errors(errors) {}

    // Goes through the plan's Located, which needs m_file; Parse sets that before the reader is
    // made.
    void Error(int line, const QString &text) { m_errors << m_plan.Located(line, text); }

    // Reports a list, a group or an empty value and returns false; the caller then skips the value
    // and carries on with the next key.
    bool Scalar(const YAML::Node &value, const QString &name, int line)
    {
        if (value.IsScalar())
            return true;
        Error(line, QStringLiteral("%1 must be a single value").arg(name));
        return false;
    }

    // Goes through the top-level keys once and keeps going after a problem, so one pass reports as
    // many as possible. Missing keys and defaults can be settled only after the loop, when all
    // keys have been seen.
    void Read(const YAML::Node &root)
    {
        std::map<QString, int> seen;
        YAML::Node radios;
        int radiosLine = 0;
        for (auto it = root.begin(); it != root.end(); ++it) {
            const int line = NodeLine(it->first, 1);
            if (!it->first.IsScalar()) {
                Error(line, QStringLiteral("a key must be a name"));
                continue;
            }
            const QString key = Text(it->first);
            const YAML::Node value = it->second;
            // The first value stands; a repeated key is reported with both lines and its value is
            // not read.
            if (seen.count(key)) {
                Error(line, QStringLiteral("duplicate key '%1' (first on line %2)").arg(key).arg(seen[key]));
                continue;
            }
            // Recorded before the value is checked, so a key with a bad value is not reported as
            // missing as well.
            seen[key] = line;
            m_plan.m_lines.emplace_back(key, line);
            const int valueLine = NodeLine(value, line);
            if (key == "network") {
                if (Scalar(value, key, valueLine))
                    m_plan.m_network = Text(value);
                // Also catches a quoted blank, which is a single value but names nothing.
                if (m_plan.m_network.isEmpty())
                    Error(valueLine, QStringLiteral("network must name the network"));
            } else if (key == "type") {
                if (!Scalar(value, key, valueLine))
                    continue;
                // Lower case, so that Peer-To-Peer matches the constants; the message below quotes
                // the text as it was written.
                m_plan.m_type = Text(value).toLower();
                if (!NetworkPlan::Types().contains(m_plan.m_type))
                    Error(valueLine, QStringLiteral("unknown network type '%1' (expected %2)")
                                         .arg(Text(value), NetworkPlan::Types().join(", ")));
            } else if (key == "system_id") {
                if (!Scalar(value, key, valueLine))
                    continue;
                m_plan.m_systemId = Text(value).toLower();
                bool ok = false;
                const int n = m_plan.m_systemId.toInt(&ok);
                // The word random fails toInt but is let through, and it stays as it is because ok
                // is false in the branch below. A number is stored in its plain form, so 007
                // becomes 7, while 256 is reported.
                if (m_plan.m_systemId != NetworkPlan::randomSystemId && (!ok || n < 0 || n > 255))
                    Error(valueLine, QStringLiteral("system_id must be a number from 0 to 255 or random, not '%1'")
                                         .arg(Text(value)));
                else if (ok)
                    m_plan.m_systemId = QString::number(n);
            } else if (key == "channel") {
                if (!Scalar(value, key, valueLine))
                    continue;
                bool ok = false;
                const int n = Text(value).toInt(&ok);
                // Refuses text and negative numbers; no upper limit is applied at this point. A
                // value of 05 is stored as 5.
                if (!ok || n < 0)
                    Error(valueLine, QStringLiteral("channel must be a number, not '%1'").arg(Text(value)));
                else
                    m_plan.m_channel = QString::number(n);
            } else if (key == "equipment_baud") {
                // Kept as text, just as written; SettingsFor passes it on as baud_rate.
                if (Scalar(value, key, valueLine))
                    m_plan.m_baud = Text(value);
            } else if (key == "parity") {
                if (!Scalar(value, key, valueLine))
                    continue;
                // Whatever spellings Normalized turns into on or off are accepted, and the plan
                // keeps the normalized word.
                const QString word = RadioSettings::Normalized(QStringLiteral("parity"), Text(value));
                if (word != "on" && word != "off")
                    Error(valueLine, QStringLiteral("parity must be on or off, not '%1'").arg(Text(value)));
                else
                    m_plan.m_parity = word;
            } else if (key == "settings") {
                ReadCommon(value, valueLine);
            } else if (key == "radios") {
                // Put off until the loop is over: a radio without a role depends on the network
                // type, and type may stand below radios in the file.
                radios = value;
                radiosLine = line;
            } else {
                Error(line, QStringLiteral("unknown key '%1' (expected network, type, system_id, channel, "
                                           "equipment_baud, parity, settings or radios)")
                                .arg(key));
            }
        }
        for (const char *required : {"network", "type", "channel", "equipment_baud", "radios"}) {
            if (!seen.count(QLatin1String(required)))
                Error(1, QStringLiteral("no '%1:' in the plan").arg(QLatin1String(required)));
        }
        // The defaults go by whether the key is present, not by its value, so a bad value keeps
        // its error and is not quietly replaced.
        if (!seen.count(QStringLiteral("system_id")))
            m_plan.m_systemId = NetworkPlan::randomSystemId;
        if (!seen.count(QStringLiteral("parity")))
            m_plan.m_parity = QStringLiteral("off");
        // Lines count from 1, so 0 here means that the key was absent, which has been reported
        // already.
        if (radiosLine > 0)
            ReadRadios(radios, radiosLine);
    }

    // Gathers the settings shared by all radios into m_common. A bad one is reported and left out
    // while the others are kept; a settings key with nothing under it is accepted.
    void ReadCommon(const YAML::Node &value, int line)
    {
        if (value.IsNull())
            return;
        if (!value.IsMap()) {
            Error(line, QStringLiteral("settings must be a group of keys such as power: full"));
            return;
        }
        std::map<QString, int> seen;
        for (auto it = value.begin(); it != value.end(); ++it) {
            const int keyLine = NodeLine(it->first, line);
            const QString name = it->first.IsScalar() ? Text(it->first) : QString();
            if (seen.count(name)) {
                Error(keyLine, QStringLiteral("duplicate key '%1' (first on line %2)").arg(name).arg(seen[name]));
                continue;
            }
            seen[name] = keyLine;
            // Checks the name only. Whether the value suits the setting is not judged here.
            if (!RadioSettings::Known(name)) {
                Error(keyLine, QStringLiteral("unknown setting '%1'").arg(name));
                continue;
            }
            if (NetworkSettings().contains(name)) {
                Error(keyLine, QStringLiteral("%1 is set by the network plan itself, not under settings").arg(name));
                continue;
            }
            if (!Scalar(it->second, name, NodeLine(it->second, keyLine)))
                continue;
            // Stores the line of the value, not of the key, so a later message about the value can
            // point at it.
            m_plan.m_common.push_back({name, Text(it->second), NodeLine(it->second, keyLine)});
        }
    }

    // Turns each list entry into as many slots as its count. An entry with a problem adds none,
    // but the entries after it are still read.
    void ReadRadios(const YAML::Node &radios, int line)
    {
        if (!radios.IsSequence()) {
            Error(line, QStringLiteral("radios must be a list of entries such as - role: client"));
            return;
        }
        for (const YAML::Node &entry : radios) {
            const int entryLine = NodeLine(entry, line);
            if (!entry.IsMap()) {
                Error(entryLine, QStringLiteral("each radio must be a group of keys (role, label, count, mac, model)"));
                continue;
            }
            NetworkPlan::Slot slot;
            slot.line = entryLine;
            QString label;
            int count = 1;
            // Cleared at any problem instead of leaving the loop, so all mistakes in one entry are
            // reported together before it is dropped.
            bool usable = true;
            std::map<QString, int> seen;
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                const int keyLine = NodeLine(it->first, entryLine);
                // A key that is itself a list or a group becomes an empty name, which the check
                // below reports as unknown.
                const QString key = it->first.IsScalar() ? Text(it->first) : QString();
                const YAML::Node value = it->second;
                const int valueLine = NodeLine(value, keyLine);
                if (seen.count(key)) {
                    Error(keyLine, QStringLiteral("duplicate key '%1' (first on line %2)").arg(key).arg(seen[key]));
                    usable = false;
                    continue;
                }
                seen[key] = keyLine;
                if (key != "role" && key != "label" && key != "count" && key != "mac" && key != "model") {
                    Error(keyLine,
                          QStringLiteral("unknown key '%1' (expected role, label, count, mac or model)").arg(key));
                    usable = false;
                    continue;
                }
                if (!Scalar(value, key, valueLine)) {
                    usable = false;
                    continue;
                }
                const QString text = Text(value);
                if (key == "role") {
                    slot.role = text.toLower();
                    if (slot.role != "server" && slot.role != "client" && slot.role != "peer") {
                        Error(valueLine, QStringLiteral("role must be server, client or peer, not '%1'").arg(text));
                        usable = false;
                    }
                } else if (key == "label") {
                    label = text;
                } else if (key == "count") {
                    bool ok = false;
                    count = text.toInt(&ok);
                    // The limit bounds how many slots one entry can create. Zero is allowed: the
                    // entry is still checked but adds no slots.
                    if (!ok || count < 0 || count > 1000) {
                        Error(valueLine, QStringLiteral("count must be a number from 0 to 1000, not '%1'").arg(text));
                        usable = false;
                    }
                } else if (key == "mac") {
                    std::vector<char> bytes;
                    slot.macLine = valueLine;
                    if (!RadioSettings::ParseBytes(text, 6, bytes)) {
                        Error(
                            valueLine,
                            QStringLiteral("mac must be a MAC address such as 00:50:C2:AA:00:01, not '%1'").arg(text));
                        usable = false;
                    } else {
                        // Stored as rebuilt from the six parsed bytes, so different spellings of
                        // one address end up as the same text.
                        slot.mac = RadioSettings::Address(bytes);
                    }
                } else if (key == "model") {
                    slot.modelLine = valueLine;
                    // Upper case before the lookup, so the known models must be listed in upper
                    // case; the message quotes the original text.
                    slot.model = text.toUpper();
                    if (!PlanCheck::KnownModels().contains(slot.model)) {
                        Error(valueLine, QStringLiteral("unknown model '%1' (expected %2)")
                                             .arg(text, PlanCheck::KnownModels().join(", ")));
                        usable = false;
                    }
                }
            }
            // Asks whether the key was present, not whether the role is valid, so a wrong role is
            // not reported a second time as missing. Peer networks have one kind of radio and fill
            // it in.
            if (!seen.count(QStringLiteral("role"))) {
                if (NetworkPlan::IsPeerType(m_plan.m_type)) {
                    slot.role = QStringLiteral("peer");
                } else {
                    Error(entryLine, QStringLiteral("a radio needs a role (server or client)"));
                    usable = false;
                }
            }
            // An address belongs to a single radio, and copying it into several slots would pin
            // them all to the same one.
            if (!slot.mac.isEmpty() && count > 1) {
                Error(slot.macLine, QStringLiteral("a pinned mac names one radio, but count is %1").arg(count));
                usable = false;
            }
            if (!usable)
                continue;
            // A count of 3 with role client and no label gives client-1, client-2 and client-3; a
            // count of 1 gives plain client. A label from the plan without {n} is repeated
            // unchanged in every slot of the entry.
            if (label.isEmpty())
                label = count > 1 ? slot.role + QStringLiteral("-{n}") : slot.role;
            for (int n = 1; n <= count; ++n) {
                NetworkPlan::Slot one = slot;
                // The index equals the slot's position in m_slots, which LinkedSlot and
                // SettingsFor rely on; reordering or removing slots later would break that.
                one.index = static_cast<int>(m_plan.m_slots.size());
                one.label = QString(label).replace(QStringLiteral("{n}"), QString::number(n));
                m_plan.m_slots.push_back(one);
            }
        }
    }

private:
    NetworkPlan &m_plan;
    QStringList &m_errors;
};

// The one list of accepted types, in lower case, used for both the check and the text of the error
// message.
const QStringList &NetworkPlan::Types()
{
    static const QStringList types = {pointToPoint, pointToMultipoint, peerToPeer, peerToMultipeer};
    return types;
}

bool NetworkPlan::IsPeerType(const QString &type)
{
    return type == peerToPeer || type == peerToMultipeer;
}

// Adds file checks in front of Parse. On failure it appends one message and returns a plan that
// holds nothing but the file name.
NetworkPlan NetworkPlan::Load(const QString &file, QStringList &errors)
{
    NetworkPlan plan;
    plan.m_file = file;
    const QFileInfo info(file);
    QFile in(file);
    if (!info.exists()) {
        errors << QStringLiteral("%1: no such file").arg(file);
        return plan;
    }
    // Only regular files: a FIFO or a device would block or never end.
    if (!info.isFile() || !in.open(QIODevice::ReadOnly)) {
        errors << QStringLiteral("%1: cannot be read").arg(file);
        return plan;
    }
    // Refuses by the reported size, before any of the content is read into memory.
    if (info.size() > maxSize) {
        errors << plan.Located(1, QStringLiteral("larger than 256 KiB; not a network plan"));
        return plan;
    }
    // Reads one byte past the limit: a file that grew after the size check then fails the same
    // check in Parse instead of being cut short and read as a whole plan.
    return Parse(in.read(maxSize + 1), file, errors);
}

// Works on text already in memory; the file name serves for messages only. Problems with the
// document as a whole stop it at once, while those inside the plan are gathered by the reader.
NetworkPlan NetworkPlan::Parse(const QByteArray &text, const QString &file, QStringList &errors)
{
    NetworkPlan plan;
    plan.m_file = file;
    if (text.size() > maxSize) {
        errors << plan.Located(1, QStringLiteral("larger than 256 KiB; not a network plan"));
        return plan;
    }
    if (text.contains('\0')) {
        errors << plan.Located(1 + text.left(text.indexOf('\0')).count('\n'),
                               QStringLiteral("not a YAML file (binary data)"));
        return plan;
    }
    std::vector<YAML::Node> documents;
    try {
        // Loads all documents, so that a second one is noticed and refused; loading just the first
        // would drop the rest without a word.
        documents = YAML::LoadAll(text.toStdString());
    } catch (const YAML::Exception &e) {
        errors << plan.Located(e.mark.is_null() ? 1 : e.mark.line + 1,
                               QStringLiteral("not a YAML file: %1").arg(QString::fromStdString(e.msg)));
        return plan;
    }
    // A file with nothing but comments or blank lines ends here and gets a message naming the
    // expected keys.
    if (documents.empty() || documents.front().IsNull()) {
        errors << plan.Located(1, QStringLiteral("empty; expected network, type, channel, equipment_baud and radios"));
        return plan;
    }
    if (documents.size() > 1) {
        errors << plan.Located(NodeLine(documents[1], 1), QStringLiteral("more than one YAML document"));
        return plan;
    }
    const YAML::Node root = documents.front();
    if (!root.IsMap()) {
        errors << plan.Located(NodeLine(root, 1), QStringLiteral("not a network plan: expected keys such as network "
                                                                 "and radios"));
        return plan;
    }
    // yaml-cpp can also throw while nodes are being read. That becomes one more message, and what
    // the reader had filled in so far stays in the plan.
    try {
        NetworkPlanReader(plan, errors).Read(root);
    } catch (const YAML::Exception &e) {
        errors << plan.Located(e.mark.is_null() ? 1 : e.mark.line + 1,
                               QStringLiteral("not a network plan: %1").arg(QString::fromStdString(e.msg)));
    }
    return plan;
}

// Line of a top-level key, or 0 when the plan left it out, as with a default parity. Located turns
// 0 into a message without a line number.
int NetworkPlan::LineOf(const QString &key) const
{
    for (const auto &entry : m_lines) {
        if (entry.first == key)
            return entry.second;
    }
    return 0;
}

// Builds file:line: text, such as plan.yaml:12: text, and leaves the line out when it is 0 or
// less.
QString NetworkPlan::Located(int line, const QString &text) const
{
    if (line <= 0)
        return QStringLiteral("%1: %2").arg(m_file, text);
    return QStringLiteral("%1:%2: %3").arg(m_file).arg(line).arg(text);
}

// Identifies the network-wide part of the plan as a SHA-256 in hex. Radios are not part of it, so
// adding a slot keeps the digest, and so does changing a secret.
QString NetworkPlan::Digest() const
{
    // The order of these parts is part of the result; moving or adding one changes the digest of
    // every plan. A random system_id goes in as the word, not as the number chosen for it.
    QStringList parts = {m_network, m_type, m_systemId, m_channel, m_baud, m_parity};
    QStringList common;
    for (const SettingsFile::Entry &e : m_common) {
        // The digest is kept in the ledger: nothing derived from a secret goes into it.
        if (!RadioSettings::IsSecret(e.name))
            common << e.name + QLatin1Char('=') + RadioSettings::Normalized(e.name, e.value);
    }
    // Sorted, and normalized above, so neither the order of the settings nor a different spelling
    // of the same value changes the digest.
    common.sort();
    parts << common;
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Finds the slot whose address a radio needs as its destination. Returns -1 for an index out of
// range, for a role whose rules link no destination, and when no radio of the other role exists.
int NetworkPlan::LinkedSlot(int index) const
{
    if (index < 0 || index >= Count())
        return -1;
    const Slot &slot = m_slots[static_cast<size_t>(index)];
    if (!NetworkRules::For(m_type, slot.role).destinationIsLinked)
        return -1;
    // The one radio of the other role.
    const QString other = slot.role == QLatin1String("server") ? QStringLiteral("client") : QStringLiteral("server");
    // Takes the first match. Where the rules link the two roles, server slot 0 and client slot 1
    // give 1 for index 0 and 0 for index 1.
    for (const Slot &s : m_slots) {
        if (s.role == other)
            return s.index;
    }
    return -1;
}

// Builds the full list for one radio: what the plan and the network rules decide first, then the
// common settings in plan order. The caller supplies the system ID, since the plan may hold just
// random, and the linked radio's address. An index out of range gives an empty list.
std::vector<SettingsFile::Entry> NetworkPlan::SettingsFor(int index, unsigned systemId, const QString &linkedMac) const
{
    std::vector<SettingsFile::Entry> entries;
    if (index < 0 || index >= Count())
        return entries;
    const Slot &slot = m_slots[static_cast<size_t>(index)];
    const NetworkRules::Addressing addressing = NetworkRules::For(m_type, slot.role);
    auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    // Every entry carries the plan line that decided it, so a complaint about baud_rate leads to
    // equipment_baud, and one about a derived value such as broadcast leads to type.
    entries.push_back({QStringLiteral("role"), slot.role, slot.line});
    entries.push_back({QStringLiteral("baud_rate"), m_baud, LineOf(QStringLiteral("equipment_baud"))});
    entries.push_back({QStringLiteral("parity"), m_parity, LineOf(QStringLiteral("parity"))});
    entries.push_back({QStringLiteral("system_id"), QString::number(systemId), LineOf(QStringLiteral("system_id"))});
    entries.push_back({QStringLiteral("channel"), m_channel, LineOf(QStringLiteral("channel"))});
    entries.push_back({QStringLiteral("broadcast"), onOff(addressing.broadcast), LineOf(QStringLiteral("type"))});
    entries.push_back(
        {QStringLiteral("auto_destination"), onOff(addressing.autoDestination), LineOf(QStringLiteral("type"))});
    // Left out while the linked radio's address is unknown, so an empty destination is not put in
    // the list.
    if (addressing.destinationIsLinked && !linkedMac.isEmpty())
        entries.push_back({QStringLiteral("destination"), linkedMac, slot.line});
    // No name from above can return here, because ReadCommon refuses the network's own settings.
    for (const SettingsFile::Entry &e : m_common)
        entries.push_back(e);
    return entries;
}
