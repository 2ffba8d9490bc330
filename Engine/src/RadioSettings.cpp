// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/RadioSettings.h>

#include "DeviceFactory.h"
#include "Hj5530Device.h"
#include "MirelDevice.h"
#include "SerialSettings.h"
#include "Wn318Device.h"

#include <QRegularExpression>

#include <functional>

// Reads, checks and writes the settings of a radio as pairs of name and text, so callers deal in
// words and not in the radio's memory image. Names() fixes the vocabulary and its order, Has()
// narrows it to what a given device offers, Text() reads a value and Set() writes one. Set() first
// compares old and new in Normalized() form, then checks the new value against the limits that
// Range() puts into words, and then calls the device's setter. All() collects the pairs for output
// and masks the key unless told otherwise; Copy() builds a second device from the same memory.
const QString RadioSettings::Redacted = QStringLiteral("redacted");

namespace {
// Counts of bytes, not of digits: ParseBytes() expects twice as many hexadecimal digits, so 12 for
// an address and 14 for a key.
constexpr int addressBytes = 6;
constexpr int keyBytes = 7;

// Power codes of the image and their words.
const std::vector<std::pair<unsigned, QString>> &PowerWords()
{
    static const std::vector<std::pair<unsigned, QString>> words = {{0x50, QStringLiteral("full")},
                                                                    {0x0A, QStringLiteral("half")},
                                                                    {0x07, QStringLiteral("quarter")},
                                                                    {0x01, QStringLiteral("low")}};
    return words;
}

QString OnOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// Leaves the output untouched when the word is not recognised, so the result must be tested first.
// Digits such as "1" and "0" are not accepted.
bool ParseOnOff(const QString &text, bool &on)
{
    const QString t = text.trimmed().toLower();
    if (t == "on" || t == "yes" || t == "true") {
        on = true;
        return true;
    }
    if (t == "off" || t == "no" || t == "false") {
        on = false;
        return true;
    }
    return false;
}

// Both limits are inclusive and the base is fixed at 10, so "0x10" fails. The output is written
// even on failure; use it only after a true result.
bool ParseInt(const QString &text, long long min, long long max, long long &value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok, 10);
    return ok && value >= min && value <= max;
}

// The retry counts and the power are stored as signed bytes.
int SignedByte(unsigned value)
{
    return static_cast<int>(static_cast<signed char>(value & 0xFFu));
}

QStringList SearchBauds()
{
    // Only the rates a search walks: a radio moved to another rate could not be found again.
    QStringList bauds;
    // Prepending turns the order of the table round, so the last entry comes first in the list and
    // in the text of Range().
    for (const auto &entry : SerialSettings::PossibleBaudRates())
        bauds.prepend(entry.first);
    return bauds;
}

bool HasModemMode(const MirelDevice &device)
{
    // Two models answer "off" whatever their image holds.
    return !dynamic_cast<const Hj5530Device *>(&device) && !dynamic_cast<const Wn318Device *>(&device);
}

unsigned FirstChannel(const MirelDevice &device)
{
    return device.RfChannelOffset();
}

// The last channel is inclusive, hence the minus one: an offset of 16 and a range of 64 give
// channels 16 to 79.
unsigned LastChannel(const MirelDevice &device)
{
    return device.RfChannelOffset() + device.RfChannelRange() - 1;
}

// Only the low byte counts. A code without a word, say 0x33, becomes "0x33", which ParsePower()
// reads back to the same code, so an export loses nothing.
QString PowerText(unsigned power)
{
    for (const auto &word : PowerWords()) {
        if (word.first == (power & 0xFFu))
            return word.second;
    }
    return QStringLiteral("0x%1").arg(power & 0xFFu, 2, 16, QLatin1Char('0'));
}

bool ParsePower(const QString &text, unsigned &code)
{
    const QString t = text.trimmed().toLower();
    for (const auto &word : PowerWords()) {
        if (word.second == t) {
            code = word.first;
            return true;
        }
    }
    // Any other code a radio may hold, written the way it is exported.
    static const QRegularExpression raw("^0x[0-9a-f]{2}$");
    // Exactly two digits are required after the prefix: "0x0a" gives 10, while "0x5" and "0x150"
    // are refused. The text is already in lower case here, so "0X0A" passes too.
    if (!raw.match(t).hasMatch())
        return false;
    code = t.mid(2).toUInt(nullptr, 16);
    return true;
}
} // namespace

// The order here is the order in which All() lists the settings. A new name also needs its case in
// Text(), which otherwise returns an empty string, in Range() and Normalized() if it is not a
// switch, and in Set().
const QStringList &RadioSettings::Names()
{
    static const QStringList names = {"role",
                                      "baud_rate",
                                      "parity",
                                      "system_id",
                                      "channel",
                                      "broadcast",
                                      "auto_destination",
                                      "destination",
                                      "power",
                                      "retries",
                                      "broadcast_attempts",
                                      "modem_mode",
                                      "full_duplex",
                                      "rts",
                                      "encryption",
                                      "encryption_key"};
    return names;
}

const QStringList &RadioSettings::HeaderNames()
{
    static const QStringList names = {"model", "identity", "firmware", "mac"};
    return names;
}

bool RadioSettings::Known(const QString &name)
{
    return Names().contains(name);
}

// Decides both the masking in All() and the hiding of the refused value in the errors of Set().
// Text() does not ask it and returns the key in full.
bool RadioSettings::IsSecret(const QString &name)
{
    return name == QLatin1String("encryption_key");
}

QString RadioSettings::ModelName(const MirelDevice &device)
{
    // The model as people know it (a PK6620 is a TQ6620); text from the radio's memory,
    // so only printable characters.
    const QByteArray model = QByteArray::fromStdString(device.ModelName()).trimmed();
    QString name;
    // Bytes from 0x80 up become '?' whether char is signed or not: as negative numbers they fail
    // the first comparison, as positive ones the second.
    for (const char c : model)
        name += (c >= 0x20 && c < 0x7F) ? QChar(c) : QChar('?');
    return name;
}

// Depends on the device as it is now: a peer has no destination, so the setting comes and goes
// with CheckIfPeer(). Text(), Set() and All() rely on this answer.
bool RadioSettings::Has(const MirelDevice &device, const QString &name)
{
    if (!Known(name))
        return false;
    if (name == "destination")
        return !device.CheckIfPeer();
    if (name == "modem_mode")
        return HasModemMode(device);
    return true;
}

// Returns a null string for a setting the device lacks. The words produced here are the ones Set()
// accepts, so what is read from one radio can be given back to it.
QString RadioSettings::Text(const MirelDevice &device, const QString &name)
{
    if (!Has(device, name))
        return QString();
    // The peer test comes first because Mode() only tells client from server and would give a peer
    // one of those two names.
    if (name == "role")
        return device.CheckIfPeer() ? QStringLiteral("peer")
               : device.Mode()      ? QStringLiteral("client")
                                    : QStringLiteral("server");
    if (name == "baud_rate")
        return QString::fromStdString(device.BaudRate());
    if (name == "parity")
        return OnOff(device.ParityMode());
    if (name == "system_id")
        return QString::number(device.SystemId());
    if (name == "channel")
        return QString::number(device.RfChannel());
    if (name == "broadcast")
        return OnOff(device.Broadcast());
    if (name == "auto_destination")
        return OnOff(device.AutoDestination());
    if (name == "destination")
        return Address(device.DestinationAddress());
    if (name == "power")
        return PowerText(device.RfPower());
    if (name == "retries")
        return QString::number(SignedByte(device.TransmitRetries()));
    if (name == "broadcast_attempts")
        return QString::number(SignedByte(device.BroadcastAttempts()));
    if (name == "modem_mode")
        return OnOff(device.ModemMode());
    if (name == "full_duplex")
        return OnOff(device.FullDuplex());
    if (name == "rts")
        return OnOff(device.RTSEnable());
    if (name == "encryption")
        return OnOff(device.DataEncryptionEnable());
    if (name == "encryption_key") {
        // Each byte becomes two lower-case digits, the same form Normalized() gives a typed key,
        // so the two can be compared as strings.
        const std::vector<char> key = device.DataEncryptionKey();
        return QString::fromLatin1(QByteArray(key.data(), static_cast<int>(key.size())).toHex());
    }
    return QString();
}

// The wording completes the sentence "... must be ..." in the errors of Set(). Names without a
// case of their own are taken for switches.
QString RadioSettings::Range(const MirelDevice &device, const QString &name)
{
    if (name == "role")
        return device.CheckIfPeer() ? QStringLiteral("peer") : QStringLiteral("client or server");
    // These are the rates Set() accepts, so the message and the check cannot drift apart.
    if (name == "baud_rate")
        return SearchBauds().join(", ");
    if (name == "system_id")
        return QStringLiteral("a number from 0 to 255");
    if (name == "channel")
        return QStringLiteral("one of its channels %1-%2").arg(FirstChannel(device)).arg(LastChannel(device));
    if (name == "destination")
        return QStringLiteral("a MAC address such as 00:50:C2:AA:00:01");
    if (name == "power")
        return QStringLiteral("full, half, quarter or low");
    if (name == "retries" || name == "broadcast_attempts")
        return QStringLiteral("a number from -128 to 127");
    if (name == "encryption_key")
        return QStringLiteral("14 hexadecimal digits or %1").arg(Redacted);
    return QStringLiteral("on or off");
}

// Returns true when the device holds the value afterwards, or when a redacted key was passed over.
// A false result comes with a filled error; on success the error is left as it was.
bool RadioSettings::Set(MirelDevice &device, const QString &name, const QString &text, QString &error)
{
    const QString model = ModelName(device);
    if (!Known(name)) {
        error = QStringLiteral("unknown setting '%1'").arg(name);
        return false;
    }
    if (!Has(device, name)) {
        error = QStringLiteral("the %1 has no setting %2").arg(model, name);
        return false;
    }
    const QString t = text.trimmed();
    // The value the radio already holds is never refused, even one outside today's range:
    // a radio's own export applies to it unchanged.
    if (Normalized(name, t) == Normalized(name, Text(device, name)))
        return true;
    // Returns false so that a branch can refuse and leave in one statement. It shows the text as
    // the caller passed it, before trimming.
    auto refuse = [&]() {
        // Errors are logged: a mistyped key is nearly the key.
        const QString shown = IsSecret(name) ? QStringLiteral("(not shown)") : text;
        // Passing the four strings in one arg() call fills the places in a single pass, so a "%1"
        // typed by the user is not taken for a place to fill.
        error = QStringLiteral("%1 must be %2 on the %3, not '%4'").arg(name, Range(device, name), model, shown);
        return false;
    };
    bool on = false;
    long long n = 0;
    std::vector<char> bytes;

    if (name == "role") {
        const QString r = t.toLower();
        // A peer cannot be turned into a client or server here; the other devices can change only
        // between those two.
        if (device.CheckIfPeer())
            return r == "peer" ? true : refuse();
        if (r != "client" && r != "server")
            return refuse();
        device.Mode(r == "client");
        return true;
    }
    if (name == "baud_rate") {
        if (!SearchBauds().contains(t))
            return refuse();
        device.BaudRate(t.toStdString());
        // The rate is read back because the setter returns nothing this code could check; a rate
        // the device did not take is reported as refused.
        return device.BaudRate() == t.toStdString() ? true : refuse();
    }
    if (name == "system_id") {
        if (!ParseInt(t, 0, 255, n))
            return refuse();
        device.SystemId(static_cast<unsigned>(n));
        return true;
    }
    if (name == "channel") {
        // The limits come from the device, so the same channel number may pass on one model and be
        // refused on another.
        if (!ParseInt(t, FirstChannel(device), LastChannel(device), n))
            return refuse();
        device.RfChannel(static_cast<unsigned>(n));
        return true;
    }
    if (name == "destination") {
        if (!ParseBytes(t, addressBytes, bytes))
            return refuse();
        device.DestinationAddress(bytes);
        return true;
    }
    if (name == "power") {
        unsigned code = 0;
        if (!ParsePower(t, code))
            return refuse();
        device.RfPower(code);
        return true;
    }
    if (name == "retries" || name == "broadcast_attempts") {
        if (!ParseInt(t, -128, 127, n))
            return refuse();
        // Masking keeps the low byte in two's complement: -1 is stored as 0xFF (255) and -128 as
        // 0x80, which SignedByte() turns back when reading.
        const unsigned stored = static_cast<unsigned>(n) & 0xFFu;
        if (name == "retries")
            device.TransmitRetries(stored);
        else
            device.BroadcastAttempts(stored);
        return true;
    }
    if (name == "encryption_key") {
        // An export made without secrets carries this word in place of the key. Accepting it
        // without a change lets such an export be applied while the radio keeps its key.
        if (t == Redacted)
            return true;
        if (!ParseBytes(t, keyBytes, bytes))
            return refuse();
        device.DataEncryptionKey(bytes);
        return true;
    }

    // The rest are switches.
    if (!ParseOnOff(t, on))
        return refuse();
    // The lambdas hold the device by reference, which is sound because the map lives no longer
    // than this call. The names must match those in Names().
    const std::map<QString, std::function<void(bool)>> switches = {
        {"parity", [&](bool v) { device.ParityMode(v); }},
        {"broadcast", [&](bool v) { device.Broadcast(v); }},
        {"auto_destination", [&](bool v) { device.AutoDestination(v); }},
        {"modem_mode", [&](bool v) { device.ModemMode(v); }},
        {"full_duplex", [&](bool v) { device.FullDuplex(v); }},
        {"rts", [&](bool v) { device.RTSEnable(v); }},
        {"encryption", [&](bool v) { device.DataEncryptionEnable(v); }}};
    const auto it = switches.find(name);
    // Reached by a name that is in Names() but has neither a branch above nor an entry in the map;
    // it is refused instead of passing as done.
    if (it == switches.end())
        return refuse();
    it->second(on);
    // A setter the model ignores would report a change that never reaches the radio.
    if (Text(device, name) != OnOff(on)) {
        error = QStringLiteral("%1 cannot be switched %2 on the %3").arg(name, OnOff(on), model);
        return false;
    }
    return true;
}

// Brings different spellings of one value to one form, without needing a device. Text that cannot
// be parsed comes back trimmed and otherwise unchanged, so it still equals itself in a comparison.
QString RadioSettings::Normalized(const QString &name, const QString &text)
{
    const QString t = text.trimmed();
    bool on = false;
    long long n = 0;
    std::vector<char> bytes;
    // Power is only lowered, not decoded, so "0x50" and "full" count as different here even though
    // ParsePower() gives both the same code.
    if (name == "role" || name == "power")
        return t.toLower();
    // "00-50-c2-aa-00-01" and "0050C2AA0001" both become "00:50:C2:AA:00:01".
    if (name == "destination" || name == "mac")
        return ParseBytes(t, addressBytes, bytes) ? Address(bytes) : t;
    if (name == "encryption_key") {
        if (t == Redacted)
            return t;
        return ParseBytes(t, keyBytes, bytes)
                   ? QString::fromLatin1(QByteArray(bytes.data(), static_cast<int>(bytes.size())).toHex())
                   : t;
    }
    // The bounds are far wider than any of these settings needs, since this step only removes
    // spelling differences such as leading zeros; the real limits are checked in Set().
    if (name == "baud_rate" || name == "system_id" || name == "channel" || name == "retries" ||
        name == "broadcast_attempts")
        return ParseInt(t, -1000000000LL, 1000000000LL, n) ? QString::number(n) : t;
    if (Known(name) && ParseOnOff(t, on))
        return OnOff(on);
    return t;
}

// Settings the device lacks are left out, not listed as empty. With masking on, the key still
// appears by name, with the redacted word as its value, and that word is one Set() accepts.
std::vector<RadioSettings::Value> RadioSettings::All(const MirelDevice &device, bool withSecrets)
{
    std::vector<Value> values;
    for (const QString &name : Names()) {
        if (!Has(device, name))
            continue;
        values.emplace_back(name, IsSecret(name) && !withSecrets ? Redacted : Text(device, name));
    }
    return values;
}

std::vector<RadioSettings::Value> RadioSettings::Header(MirelDevice &device)
{
    // The length is passed along so that the conversion does not depend on a terminating zero;
    // Latin-1 maps each byte to one character.
    auto text = [](const std::string &raw) {
        return QString::fromLatin1(raw.data(), static_cast<int>(raw.size())).trimmed();
    };
    return {{"model", ModelName(device)},
            {"identity", text(device.Identity())},
            {"firmware", text(device.Firmware())},
            {"mac", Address(device.MacAddress())}};
}

QString RadioSettings::Address(const std::vector<char> &bytes)
{
    QStringList parts;
    // The cast to unsigned matters where char is signed: byte 0xC2 would otherwise be a negative
    // number and not print as the two digits "C2". The zero fill keeps 0x05 as "05".
    for (const char b : bytes)
        parts << QStringLiteral("%1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(':');
}

// Accepts colons, dashes and blanks between digits, or none at all. The output changes only on
// success.
bool RadioSettings::ParseBytes(const QString &text, int count, std::vector<char> &bytes)
{
    QString digits = text.trimmed();
    digits.remove(QRegularExpression("[:\\-\\s]"));
    // Length and digits are checked before the conversion because QByteArray::fromHex() skips
    // characters that are not hexadecimal and would return fewer bytes without an error. An
    // address with one digit dropped has 11 digits, not 12, and fails here.
    if (digits.size() != 2 * count || !QRegularExpression("^[0-9A-Fa-f]+$").match(digits).hasMatch())
        return false;
    const QByteArray raw = QByteArray::fromHex(digits.toLatin1());
    bytes.assign(raw.begin(), raw.end());
    return true;
}

// The caller owns the copy. It is null when the factory makes no device from this memory or one
// that is not a MirelDevice; in the latter case the unique pointer deletes it.
std::unique_ptr<MirelDevice> RadioSettings::Copy(const MirelDevice &device)
{
    std::unique_ptr<Device> made(DeviceFactory::Get().CreateDevice(device.Memory()));
    auto *copy = dynamic_cast<MirelDevice *>(made.get());
    if (!copy)
        return nullptr;
    // Ownership moves to the pointer returned below; without the release both would delete the
    // same object.
    made.release();
    // The factory is given the memory alone, so the serial settings are carried over separately.
    copy->SerialSets(device.SerialSets());
    return std::unique_ptr<MirelDevice>(copy);
}
