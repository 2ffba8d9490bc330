// SPDX-License-Identifier: GPL-3.0-or-later
#include "MirelDevice.h"

#include "PortwiseLog.h"
#include "SafeFile.h"
#include "Utilities.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iomanip>
#include <map>
#include <mutex>

// Presents a radio's memory image as named settings and builds the command batches that read the
// radio or write the image to it. Getters and setters go through RetrieveMemoryValue and
// PutMemoryValue, which do nothing while m_identity is empty, so the image must be loaded and
// Identity() called before settings can be used. A setter changes the image in memory; the radio
// sees it only when a batch from WriteRadioEE is sent by the caller. HexDump and
// FileToMirelDeviceMemory turn an image into text and back.
const int MirelDevice::MemorySize = 256;
std::list<MirelDevice::SupportedProduct> MirelDevice::supportedProducts;

namespace {

// Addresses of the memory map.
constexpr unsigned kFirmware = 0x1D;
constexpr unsigned kRfChannel = 0x40;
constexpr unsigned kMode = 0x41;
constexpr unsigned kEncryption = 0x45;
constexpr unsigned kTransmitRetries = 0x4C;
constexpr unsigned kBroadcastAttempts = 0x4D;
// One byte shared by FullDuplex (0x02), RTSEnable (0x04) and AutoDestination (0x10), so it must be
// changed with SetBit and not overwritten whole.
constexpr unsigned kFlags = 0x56;
constexpr unsigned kRfPower = 0x63;
constexpr unsigned kModemMode = 0x6E;
constexpr unsigned kParityMode = 0x6F;
constexpr unsigned kDestination = 0x70;
constexpr unsigned kSystemId = 0x76;
constexpr unsigned kMacAddress = 0x80;
constexpr unsigned kPartNumber = 0x90;
constexpr unsigned kSetupScript = 0x9D;
constexpr unsigned kEncryptionKey = 0xD0;
constexpr unsigned kBaudCode = 0x42;
constexpr unsigned kTiming = 0x58;

constexpr unsigned char kModeServer = 0x01;
constexpr unsigned char kModeClient = 0x02;
constexpr unsigned char kFlagOn = 0xE3;
constexpr unsigned char kFlagOff = 0xFF;

// An image this short holds no part number.
constexpr size_t kMinIdentifiedSize = 155;

// A real dump is about 1.1 kB; anything far larger is not one.
constexpr qint64 kMaxDumpFileSize = 64 * 1024;
// 16 rows of 16 bytes make the 256 bytes of MemorySize. Each byte takes two digits and a blank,
// hence a hex column of 48, and a full row is 48 + 4 + 16 = 68 characters.
constexpr size_t kDumpRows = 16;
constexpr size_t kHexColumn = 48;
constexpr size_t kDumpLine = kHexColumn + 4 + 16;

// supportedProducts is shared by all instances, so the list is filled under this flag: once, even
// when devices are built on several threads.
std::once_flag g_productsOnce;

std::string Chars(const std::vector<char> &image, unsigned start, unsigned length)
{
    return Utilities::ConvertToString(image, start, length, false);
}

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 0x7F can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Decides which of two layouts the part number has. Identity and Family both depend on it, and the
// comparison ignores case.
bool Is318Series(const std::vector<char> &image)
{
    const std::string prefix = Lower(Chars(image, kPartNumber, 4));
    return prefix == "wn31" || prefix == "pk31";
}

std::vector<char> Bytes(std::initializer_list<unsigned char> list)
{
    return std::vector<char>(list.begin(), list.end());
}

// The getters hand back a signed byte widened to unsigned, as the radio firmware tools do.
unsigned SignedWiden(unsigned char byte)
{
    // Bytes from 0x80 up turn into very large numbers: 0x50 gives 80, but 0xFF gives 4294967295
    // with a 32-bit unsigned. Callers of RfPower, TransmitRetries and BroadcastAttempts must
    // expect this.
    return static_cast<unsigned>(static_cast<int>(static_cast<signed char>(byte)));
}

bool IsHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsGap(char c)
{
    return c == ' ' || c == '\t';
}

// True when `line` is one row of a dump: 16 hex pairs separated by single blanks, then
// nothing but blanks, or a gap and the 16-character text column (which may itself begin
// or end with blanks), and blanks after it. Editors and mail add blanks and tabs around
// the text column; the pairs themselves stay strict.
bool IsDumpRow(const std::string &line)
{
    // 47 is the shortest row: 16 pairs with 15 blanks between them, without the blank that HexDump
    // puts after the last pair.
    if (line.size() < kHexColumn - 1)
        return false;
    for (size_t i = 0; i < 16; ++i) {
        if (!IsHexDigit(line[3 * i]) || !IsHexDigit(line[3 * i + 1]))
            return false;
        const size_t sep = 3 * i + 2;
        // For the last pair sep is 47, which already belongs to the gap before the text column, so
        // it is left to the checks on rest.
        if (sep < kHexColumn - 1 && line[sep] != ' ')
            return false;
    }
    const std::string rest = line.substr(kHexColumn - 1);
    const size_t first = rest.find_first_not_of(" \t");
    if (first == std::string::npos)
        return true;
    if (!IsGap(rest[0]))
        return false;
    const size_t last = rest.find_last_not_of(" \t") + 1;
    // The text column starts at some g after a gap of at least one character, holds every
    // character that is not a blank and fits in the row: 1 <= g <= first, last <= g + 16.
    const size_t lowest = std::max<size_t>(1, last > 16 ? last - 16 : 0);
    // A row from HexDump leaves 5 blanks and 16 text characters in rest. With no blanks at the
    // ends of the text, first is 5 and last is 21, so lowest and highest are both 5 and the row
    // passes. If the text begins with blanks, first grows, but rest.size() - 16 still holds
    // highest at 5.
    const size_t highest = std::min(first, rest.size() >= 16 ? rest.size() - 16 : 0);
    return rest.size() >= 17 && lowest <= highest;
}

} // namespace

MirelDevice::MirelDevice(std::string file, int line) : Device(std::move(file), line)
{
    m_deviceType = DeviceType::dtMirel;
    std::call_once(g_productsOnce, [] {
        supportedProducts.push_back(spTq6620);
        supportedProducts.push_back(spTq6680);
        supportedProducts.push_back(spHj5530);
        supportedProducts.push_back(spWn318);
    });
}

MirelDevice::~MirelDevice() = default;

bool MirelDevice::operator==(const Device &other) const
{
    // Identity of a device is its MAC address alone; settings are not compared. Two Mirel devices
    // whose images are too short to hold an address both return the same placeholder text and so
    // compare equal.
    return MacAddress() == other.MacAddress();
}

// ---------------------------------------------------------------- memory access

std::vector<char> MirelDevice::RetrieveMemoryValue(unsigned address, unsigned length) const
{
    // The address is checked before the subtraction below, which would otherwise wrap around to a
    // huge count.
    if (m_identity.empty() || address >= m_memory.size())
        return {};
    // A range that runs past the end is shortened, not refused: in a 256-byte image, address 0xFF
    // with length 2 gives one byte. Callers that need the full length must check the size of the
    // result.
    const size_t count = std::min<size_t>(length, m_memory.size() - address);
    return std::vector<char>(m_memory.begin() + address, m_memory.begin() + address + count);
}

void MirelDevice::PutMemoryValue(unsigned address, std::vector<char> bytes)
{
    if (m_identity.empty() || address >= m_memory.size())
        return;
    // Bytes beyond the end are dropped and the image never grows. The caller gets no sign of this,
    // nor of a write ignored because m_identity is empty.
    const size_t count = std::min(bytes.size(), m_memory.size() - address);
    std::copy(bytes.begin(), bytes.begin() + count, m_memory.begin() + address);
}

bool MirelDevice::HasByte(unsigned address) const
{
    return !RetrieveMemoryValue(address, 1).empty();
}

unsigned char MirelDevice::GetByte(unsigned address) const
{
    const std::vector<char> v = RetrieveMemoryValue(address, 1);
    // A missing byte reads as 0, the same as a stored 0. Callers for which the two differ ask
    // HasByte first.
    return v.empty() ? 0 : static_cast<unsigned char>(v[0]);
}

void MirelDevice::SetByte(unsigned address, unsigned value)
{
    // Only the low eight bits are kept, so 256 is stored as 0. Setters such as RfChannel and
    // SystemId pass their value on without a range check.
    PutMemoryValue(address, {static_cast<char>(value & 0xFF)});
}

bool MirelDevice::GetBit(unsigned address, unsigned char mask) const
{
    return (GetByte(address) & mask) != 0;
}

void MirelDevice::SetBit(unsigned address, unsigned char mask, bool on)
{
    if (!HasByte(address))
        return;
    unsigned char byte = GetByte(address);
    // The other bits of the byte keep their values: with 0x15 stored, switching on mask 0x02 gives
    // 0x17, and then switching off 0x04 gives 0x13.
    byte = on ? static_cast<unsigned char>(byte | mask) : static_cast<unsigned char>(byte & ~mask);
    SetByte(address, byte);
}

// ---------------------------------------------------------------- identity

std::string MirelDevice::Identity(const std::vector<char> &image)
{
    if (image.size() < kMinIdentifiedSize)
        return "Ident Unknown";
    // In this layout the part number reads in address order, and its last character is at 0x9A,
    // index 154, which is why an image of 155 bytes is enough for it.
    if (Is318Series(image))
        return Chars(image, 0x90, 5) + "-" + Chars(image, 0x95, 4) + "-" + Chars(image, 0x99, 2);
    // Here the two characters at 0x94 are stored after the four at 0x90 but printed before them:
    // "6620" followed by "TQ" in memory becomes "TQ6620".
    return Chars(image, 0x94, 2) + Chars(image, 0x90, 4) + "-" + Chars(image, 0x96, 4) + "-" + Chars(image, 0x9A, 3) +
           "-" + Chars(image, 0x9D, 2);
}

std::string MirelDevice::Identity()
{
    // Worked out once and then kept, so a later change to the part number in m_memory does not
    // show here. Filling m_identity also opens memory access for the getters and setters. "Ident
    // Unknown" counts as filled too, so Model and Firmware test the image size for themselves.
    if (m_identity.empty())
        m_identity = Identity(m_memory);
    return m_identity;
}

std::string MirelDevice::Family(const std::vector<char> &image)
{
    if (image.size() < kMinIdentifiedSize)
        return "Not Set";
    if (Is318Series(image))
        return Chars(image, kPartNumber, 5);
    return Chars(image, 0x94, 2) + Chars(image, kPartNumber, 4);
}

std::string MirelDevice::Family() const
{
    // Unlike Identity(), this const version cannot fill m_identity, so it reports "Not Set" until
    // that has been done, even if the image is complete.
    if (m_identity.empty())
        return "Not Set";
    return Family(m_memory);
}

std::string MirelDevice::Model() const
{
    if (m_identity.empty() || m_memory.size() < kMinIdentifiedSize)
        return "Not Set";
    // The first six characters are searched because the 318 layout puts two letters before the
    // number: "WN318" has it at 0x92. Otherwise the number comes first, as in "6620".
    if (Chars(m_memory, kPartNumber, 6).find("318") != std::string::npos)
        return Chars(m_memory, 0x92, 3);
    return Chars(m_memory, kPartNumber, 4);
}

std::string MirelDevice::ModelName(const std::string &model)
{
    static const std::map<std::string, std::string> names = {
        {"6620", "TQ6620"}, {"6680", "TQ6680"}, {"5530", "HJ5530"}, {"318", "WN318"}, {"7750", "HJ7750"},
    };
    const auto it = names.find(model);
    // A model without an entry is returned unchanged, so the caller always has something to show.
    return it == names.end() ? model : it->second;
}

std::string MirelDevice::Firmware() const
{
    if (m_identity.empty() || m_memory.size() < kMinIdentifiedSize)
        return "Not Set";
    return Chars(m_memory, kFirmware, 7);
}

std::vector<char> MirelDevice::MacAddress() const
{
    // Reads m_memory directly, so the address is available before m_identity is set, unlike the
    // values read through RetrieveMemoryValue.
    if (m_memory.size() > 0x86)
        return std::vector<char>(m_memory.begin() + kMacAddress, m_memory.begin() + kMacAddress + 6);
    // The fallback is 15 characters of text and not six address bytes, so callers must not assume
    // a length of 6.
    const std::string notSet = "Address Not Set";
    return std::vector<char>(notSet.begin(), notSet.end());
}

bool MirelDevice::CheckIfPeer() const
{
    return IsPeerFamily(Family());
}

bool MirelDevice::IsPeerFamily(const std::string &family)
{
    // Matches the number anywhere in the text, so a bare model such as "6680" passes as well as
    // "TQ6680".
    return family.find("6680") != std::string::npos;
}

unsigned MirelDevice::DeviceSetupScript() const
{
    const std::vector<char> digits = RetrieveMemoryValue(kSetupScript, 2);
    if (digits.size() < 2)
        return 0;
    // The two ASCII digits are placed in separate bytes and not read as a decimal number: "12"
    // gives 1 * 256 + 2 = 258.
    const unsigned high = static_cast<unsigned char>(digits[0] - 0x30);
    const unsigned low = static_cast<unsigned char>(digits[1] - 0x30);
    return high * 256 + low;
}

// ---------------------------------------------------------------- parameters

void MirelDevice::Mode(bool client)
{
    SetByte(kMode, client ? kModeClient : kModeServer);
}

bool MirelDevice::Mode() const
{
    // Every stored value other than kModeServer counts as client. The HasByte test makes a missing
    // byte read as server, since GetByte would return 0 and that would pass for client.
    return HasByte(kMode) && GetByte(kMode) != kModeServer;
}

void MirelDevice::ModemMode(bool on)
{
    SetByte(kModemMode, on ? kFlagOn : kFlagOff);
}

bool MirelDevice::ModemMode() const
{
    // Only 0xE3 means on. 0xFF and any other value, as well as a missing byte, read as off;
    // ParityMode follows the same rule.
    return HasByte(kModemMode) && GetByte(kModemMode) == kFlagOn;
}

void MirelDevice::ParityMode(bool on)
{
    SetByte(kParityMode, on ? kFlagOn : kFlagOff);
}

bool MirelDevice::ParityMode() const
{
    return HasByte(kParityMode) && GetByte(kParityMode) == kFlagOn;
}

void MirelDevice::RfChannel(unsigned channel)
{
    SetByte(kRfChannel, channel);
}

unsigned MirelDevice::RfChannel() const
{
    return GetByte(kRfChannel);
}

unsigned MirelDevice::RfChannelRange() const
{
    return 32;
}

unsigned MirelDevice::RfChannelOffset() const
{
    return 16;
}

void MirelDevice::RfPower(unsigned power)
{
    SetByte(kRfPower, power);
}

unsigned MirelDevice::RfPower() const
{
    return HasByte(kRfPower) ? SignedWiden(GetByte(kRfPower)) : 0;
}

void MirelDevice::SystemId(unsigned id)
{
    SetByte(kSystemId, id);
}

unsigned MirelDevice::SystemId() const
{
    return GetByte(kSystemId);
}

void MirelDevice::FullDuplex(bool on)
{
    SetBit(kFlags, 0x02, on);
}

bool MirelDevice::FullDuplex() const
{
    return GetBit(kFlags, 0x02);
}

void MirelDevice::DataEncryptionEnable(bool on)
{
    SetBit(kEncryption, 0x40, on);
}

bool MirelDevice::DataEncryptionEnable() const
{
    return GetBit(kEncryption, 0x40);
}

void MirelDevice::DataEncryptionKey(std::vector<char> key)
{
    // The length must match exactly: a shorter key would leave the tail of the old one in place,
    // and a longer one would run into the bytes from 0xD7 on.
    if (key.size() != 7) {
        TW_LOG(lcRadio, logError, "Data Encryption Key is not a length of 7 bytes");
        return;
    }
    PutMemoryValue(kEncryptionKey, key);
}

std::vector<char> MirelDevice::DataEncryptionKey() const
{
    return RetrieveMemoryValue(kEncryptionKey, 7);
}

void MirelDevice::TransmitRetries(unsigned retries)
{
    SetByte(kTransmitRetries, retries);
}

unsigned MirelDevice::TransmitRetries() const
{
    return HasByte(kTransmitRetries) ? SignedWiden(GetByte(kTransmitRetries)) : 0;
}

void MirelDevice::BroadcastAttempts(unsigned attempts)
{
    SetByte(kBroadcastAttempts, attempts);
}

unsigned MirelDevice::BroadcastAttempts() const
{
    return HasByte(kBroadcastAttempts) ? SignedWiden(GetByte(kBroadcastAttempts)) : 0;
}

void MirelDevice::AutoDestination(bool on)
{
    SetBit(kFlags, 0x10, on);
}

bool MirelDevice::AutoDestination() const
{
    return GetBit(kFlags, 0x10);
}

void MirelDevice::DestinationAddress(std::vector<char> address)
{
    // Six bytes fill 0x70 to 0x75. A seventh would overwrite the system id at 0x76.
    if (address.size() != 6) {
        TW_LOG(lcRadio, logError, "Destination Address is not a length of 6 bytes");
        return;
    }
    PutMemoryValue(kDestination, address);
}

std::vector<char> MirelDevice::DestinationAddress() const
{
    return RetrieveMemoryValue(kDestination, 6);
}

void MirelDevice::RTSEnable(bool on)
{
    SetBit(kFlags, 0x04, on);
}

bool MirelDevice::RTSEnable() const
{
    return GetBit(kFlags, 0x04);
}

// ---------------------------------------------------------------- baud coding

const MirelDevice::BaudMap &MirelDevice::TqBaudCodes()
{
    // The char casts are needed because 0xFE does not fit a signed char, and braces reject a
    // narrowing constant.
    static const BaudMap codes = {
        {"115200", {char(0xFE), 0x00}}, {"57600", {char(0xFC), 0x00}}, {"38400", {char(0xFA), 0x00}},
        {"28800", {char(0xF8), 0x00}},  {"19200", {char(0xF4), 0x00}}, {"14400", {char(0xF0), 0x00}},
        {"9600", {char(0xE8), 0x00}},   {"4800", {char(0xD0), 0x00}},  {"2400", {char(0xA0), 0x00}},
        {"1200", {char(0x40), 0x00}},
    };
    return codes;
}

const MirelDevice::BaudMap &MirelDevice::HjBaudCodes()
{
    // The same rate has different codes in the two tables: "9600" is 03 00 here and E8 00 in
    // TqBaudCodes. A code must be read back with the table it was written with.
    static const BaudMap codes = {
        {"230400", {0x0A, 0x00}}, {"115200", {0x09, 0x00}}, {"57600", {0x08, 0x00}}, {"38400", {0x07, 0x00}},
        {"28800", {0x06, 0x00}},  {"19200", {0x05, 0x00}},  {"14400", {0x04, 0x00}}, {"9600", {0x03, 0x00}},
        {"4800", {0x02, 0x00}},   {"2400", {0x01, 0x00}},   {"1200", {0x00, 0x00}},
    };
    return codes;
}

void MirelDevice::SetBaudRate(const BaudMap &map, const std::string &text, bool writeTiming)
{
    // The table decides which rates a model accepts. An unknown text returns before anything
    // changes, so the image and the serial settings stay in step.
    const auto it = map.find(text);
    if (it == map.end()) {
        TW_LOG(lcRadio, logError, text << " is not an acceptable baud rate for an TQ6680");
        return;
    }
    PutMemoryValue(kBaudCode, it->second);

    static const std::map<std::string, unsigned char> timing = {
        {"115200", 0x02}, {"57600", 0x02}, {"38400", 0x02}, {"28800", 0x02}, {"19200", 0x03},
        {"14400", 0x04},  {"9600", 0x05},  {"4800", 0x09},  {"2400", 0x11},  {"1200", 0x21},
    };
    // This default serves rates that are in the caller's table but not in the timing table, such
    // as "230400".
    unsigned char timingByte = 0x02;
    const auto t = timing.find(text);
    if (t != timing.end())
        timingByte = t->second;
    // Every accepted text names its own bit rate; the settings must follow the radio.
    const int bitRate = std::stoi(text);

    if (writeTiming)
        SetByte(kTiming, timingByte);

    // old refers to the very object being assigned. This works because the new SerialSettings is
    // built completely from the old values before the assignment takes place.
    const SerialSettings &old = m_serialSettings;
    m_serialSettings =
        SerialSettings(old.PortName(), bitRate, old.DataBits(), old.Parity(), old.StopBits(), old.FlowControl());
}

std::string MirelDevice::GetBaudRate(const BaudMap &map, bool trace) const
{
    // Both bytes at 0x42 and 0x43 must equal a table entry. Without a match, or when the memory
    // cannot be read, the result is an empty string.
    const std::vector<char> code = RetrieveMemoryValue(kBaudCode, 2);
    for (const auto &entry : map) {
        if (trace)
            TW_LOG(lcRadio, logTrace,
                   entry.first << " = " << Utilities::ConvertToString(entry.second, 0, 0xFFFFFFFFu, true));
        if (!code.empty() && entry.second == code)
            return entry.first;
    }
    return std::string();
}

// ---------------------------------------------------------------- commands

void MirelDevice::AddModelCommandDefinitions()
{
    m_commandDefinitions.insert("ReadTemp",
                                CommandSet("ReadTemp", Command({char(0xCC), char(0xA4)}, __FILE__, __LINE__), 2,
                                           ExpectedResponse({char(0xCC)}, __FILE__, __LINE__), __FILE__, __LINE__));
    m_commandDefinitions.insert(
        "ReadEEProm",
        CommandSet("ReadEEProm", Command({char(0xCC), char(0xC0), 0x00, char(0xFF)}, __FILE__, __LINE__), 258,
                   ExpectedResponse({char(0xCC), 0x00, char(0xFF)}, __FILE__, __LINE__), __FILE__, __LINE__));
}

void MirelDevice::InitializeCommandDefinitions()
{
    // A negative count selects the CommandSet constructor without a reply length; zero or more is
    // passed on as the length.
    auto define = [this](const std::string &name, std::initializer_list<unsigned char> command, int count,
                         std::initializer_list<unsigned char> expected) {
        const Command cmd(Bytes(command), __FILE__, __LINE__);
        const ExpectedResponse exp(Bytes(expected), __FILE__, __LINE__);
        if (count < 0)
            m_commandDefinitions.insert(name, CommandSet(name, cmd, exp, __FILE__, __LINE__));
        else
            m_commandDefinitions.insert(name,
                                        CommandSet(name, cmd, static_cast<unsigned>(count), exp, __FILE__, __LINE__));
    };
    define("EnterAT", {0x41, 0x54, 0x2B, 0x2B, 0x2B, 0x0D}, -1, {0xCC, 0x43, 0x4F, 0x4D});
    define("Identity", {0xCC, 0xC0, 0x00, 0xFF}, 259, {0xCC, 0x00, 0xFF});
    // The reply is three header bytes plus 128 data bytes, 131 in all. Two halves are needed to
    // reach all 256 bytes, because the one-byte count in the command stops at 255.
    define("ReadFirstHalfEE", {0xCC, 0xC0, 0x00, 0x80}, 131, {0xCC, 0x00, 0x80});
    define("ReadSecondHalfEE", {0xCC, 0xC0, 0x80, 0x80}, 131, {0xCC, 0x80, 0x80});
    define("WriteFirstHalfEE", {0xCC, 0xC1, 0x00, 0x80}, 131, {0x00, 0x80});
    define("WriteSecondHalfEE", {0xCC, 0xC1, 0x80, 0x80}, 131, {0x80, 0x80});
    define("WriteFirstQuarterEE", {0xCC, 0xC1, 0x00, 0x40}, 67, {0x00, 0x40});
    define("ExitAT", {0xCC, 0x41, 0x54, 0x4F, 0x0D}, -1, {0xCC, 0x44, 0x41, 0x54});
    define("Reset", {0xCC, 0x41, 0x54, 0x4F, 0x0D}, -1, {0xCC, 0x44, 0x41, 0x54});
    define("HardReset", {0xCC, 0xFF}, -1, {0xCC, 0x44, 0x41, 0x54});
    // Three header bytes and six address bytes make the 9.
    define("ReadMacAddress", {0xCC, 0xC0, 0x80, 0x06}, 9, {0xCC, 0x80});
}

void MirelDevice::InitializeBaudList()
{
    // Starting from an empty queue keeps a second call from listing the rates twice. They come out
    // in the order given below, 115200 first and 1200 last.
    m_baudList = std::queue<int>();
    for (int baud : {115200, 57600, 9600, 38400, 19200, 4800, 2400, 1200})
        m_baudList.push(baud);
}

CommandSet MirelDevice::Catalogue(const std::string &name) const
{
    // A name that was never defined gives a default CommandSet and no error, so names used in
    // batches must match the definitions letter for letter.
    return m_commandDefinitions.value(name);
}

Batch MirelDevice::CatalogueBatch(std::initializer_list<const char *> names) const
{
    Batch batch;
    for (const char *name : names)
        batch.push(Catalogue(name));
    return batch;
}

BatchList MirelDevice::ListOf(std::initializer_list<Batch> batches)
{
    BatchList list;
    for (const Batch &batch : batches)
        list.push(batch);
    return list;
}

CommandSet MirelDevice::WriteBlock(const std::string &name, unsigned address, unsigned count) const
{
    const std::vector<char> data = RetrieveMemoryValue(address, count);
    // RetrieveMemoryValue shortens a range at the end of the image, so a size other than count
    // means the block is incomplete. The empty CommandSet tells WriteBlocks so. Refusing a count
    // of 0 also keeps data.back() below valid.
    if (count == 0 || data.size() != count)
        return CommandSet();
    std::vector<char> command =
        Bytes({0xCC, 0xC1, static_cast<unsigned char>(address), static_cast<unsigned char>(count)});
    command.reserve(command.size() + data.size());
    command.insert(command.end(), data.begin(), data.end());
    // The reply should repeat the address and count and end with the last byte written. For
    // address 0x40 and count 0x40 the command has 4 + 64 bytes, and the reply is 40 40 and the
    // byte at 0x7F. KeyMask::Sent relies on this same form.
    std::vector<char> expected = Bytes({static_cast<unsigned char>(address), static_cast<unsigned char>(count)});
    expected.push_back(data.back());
    return CommandSet(name, Command(command, __FILE__, __LINE__), ExpectedResponse(expected, __FILE__, __LINE__),
                      __FILE__, __LINE__);
}

BatchList MirelDevice::WriteBlocks(const std::vector<std::pair<std::string, unsigned>> &blocks, unsigned count)
{
    // All blocks are built before any of them enters the batch, so a gap in the last block also
    // cancels the earlier ones.
    std::vector<CommandSet> writes;
    for (const auto &block : blocks) {
        CommandSet write = WriteBlock(block.first, block.second, count);
        if (write.Empty()) {
            // Never send a partial image: the radio would keep a mix of old and made-up bytes.
            TW_LOG(lcRadio, logError,
                   "MirelDevice: image of " << m_memory.size()
                                            << " bytes is incomplete or unidentified; nothing written");
            writes.clear();
            break;
        }
        writes.push_back(write);
    }
    // After a failure the batch still holds EnterAT and ExitAT with no write between them, so
    // callers cannot take a non-empty list as proof that the image will be written.
    Batch batch;
    batch.push(Catalogue("EnterAT"));
    for (const CommandSet &write : writes)
        batch.push(write);
    batch.push(Catalogue("ExitAT"));
    return ListOf({batch});
}

BatchList MirelDevice::CreatePing()
{
    return ListOf({CatalogueBatch({"EnterAT", "ExitAT"})});
}

BatchList MirelDevice::Ident()
{
    // EnterAT is a batch of its own here, whereas CreatePing and ReadMacAddress keep it in one
    // batch with the commands that follow.
    return ListOf({CatalogueBatch({"EnterAT"}), CatalogueBatch({"ReadFirstHalfEE", "ReadSecondHalfEE", "ExitAT"})});
}

BatchList MirelDevice::Reset()
{
    return ListOf({CatalogueBatch({"Reset"})});
}

BatchList MirelDevice::HardReset()
{
    return ListOf({CatalogueBatch({"EnterAT", "HardReset"})});
}

BatchList MirelDevice::Abort()
{
    return ListOf({CatalogueBatch({"ExitAT"})});
}

BatchList MirelDevice::ReadMacAddress()
{
    return ListOf({CatalogueBatch({"EnterAT", "ReadMacAddress", "ExitAT"})});
}

BatchList MirelDevice::Loopback()
{
    // The first 32 bytes of the image serve both as the data sent and as the echo expected. While
    // m_identity is empty, both are empty.
    const std::vector<char> data = RetrieveMemoryValue(0x00, 32);
    Batch batch;
    batch.push(CommandSet("Loopback", Command(data, __FILE__, __LINE__), ExpectedResponse(data, __FILE__, __LINE__),
                          __FILE__, __LINE__));
    return ListOf({batch});
}

BatchList MirelDevice::WriteRadioEE(bool inQuarters)
{
    // Both ways cover the same 256 bytes: four commands of 68 bytes each, or two of 132.
    return inQuarters ? WriteRadioEEInQuarters() : WriteRadioEEInHalves();
}

BatchList MirelDevice::WriteRadioEEInHalves()
{
    return WriteBlocks({{"WriteFirstHalfEE", 0x00}, {"WriteSecondHalfEE", 0x80}}, 0x80);
}

BatchList MirelDevice::WriteRadioEEInQuarters()
{
    return WriteBlocks({{"WriteFirstQuarterEE", 0x00},
                        {"WriteSecondQuarterEE", 0x40},
                        {"WriteThirdQuarterEE", 0x80},
                        {"WriteFourthQuarterEE", 0xC0}},
                       0x40);
}

BatchList MirelDevice::WriteFirstQuarterRadio()
{
    // Covers 0x00 to 0x3F only. Settings from kRfChannel at 0x40 upward, such as mode, baud code
    // and power, are not sent by this batch.
    return WriteBlocks({{"WriteFirstQuarterEE", 0x00}}, 0x40);
}

// ---------------------------------------------------------------- dump

std::string MirelDevice::HexDump(const std::vector<char> &image)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve((image.size() / 16 + 1) * (kDumpLine + 5));
    for (size_t row = 0; row < image.size(); row += 16) {
        const size_t n = std::min<size_t>(16, image.size() - row);
        std::string text;
        for (size_t i = 0; i < n; ++i) {
            const unsigned char b = static_cast<unsigned char>(image[row + i]);
            out.push_back(digits[b >> 4]);
            out.push_back(digits[b & 0x0F]);
            out.push_back(' ');
            // Anything outside printable ASCII becomes a dot, which keeps line ends out of the row
            // and the text one character per byte. The text column therefore cannot restore the
            // bytes; only the hex column can.
            text.push_back(b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.');
        }
        if (n == 16)
            out.append(4, ' ');
        else
            out.append(kHexColumn - 3 * n + 8, ' ');
        out += text;
        out.push_back('\n');
    }
    return out;
}

std::ostringstream MirelDevice::ConvertDeviceToString(MirelDevice &device)
{
    std::ostringstream os;
    os << HexDump(device.m_memory);
    return os;
}

MirelDevice::operator QString()
{
    return QString::fromStdString(ConvertDeviceToString(*this).str());
}

void MirelDevice::DumpRaw(std::string path)
{
    QString error;
    // A failed write is only logged, so the caller cannot tell from the call whether the file
    // exists.
    if (!SafeFile::Write(QString::fromStdString(path), QByteArray::fromStdString(ConvertDeviceToString(*this).str()),
                         error))
        TW_LOG(lcRadio, logError,
               "Unable to dump file: " << path << " - file is not open (" << error.toStdString() << ")");
}

std::vector<char> FileToMirelDeviceMemory(QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Reading one byte more than the limit shows that a file is too large without loading all of
    // it.
    const QByteArray raw = file.read(kMaxDumpFileSize + 1);
    if (raw.size() > kMaxDumpFileSize)
        return {};
    const std::string text = raw.toStdString();

    // Split into rows; only the hex column of each row counts.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last row may lack a line end; it then runs to the end of the text.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    // Empty lines at the end are tolerated. One in the middle stays in the list and fails
    // IsDumpRow, and a line of blanks is not empty and counts as a row.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    // Only a full image is accepted: HexDump writes 10 rows for 155 bytes, and such a file gives
    // an empty result here.
    if (lines.size() != kDumpRows)
        return {};

    std::string hex;
    for (const std::string &line : lines) {
        if (!IsDumpRow(line))
            return {};
        // The 47 characters end with the last pair, so a blank is added to keep it apart from the
        // first pair of the next row. Changes made in the text column have no effect.
        hex += line.substr(0, kHexColumn - 1);
        hex.push_back(' ');
    }
    std::vector<char> image = Utilities::ConvertHexStringToVector(hex, ' ');
    if (image.size() != kDumpRows * 16)
        return {};
    return image;
}

// ---------------------------------------------------------------- printing

std::ostream &operator<<(std::ostream &os, const MirelDevice &device)
{
    const auto &defs = device.CommandDefinitions();
    const auto enter = defs.find("EnterAT");
    // This is the address of the stored EnterAT entry, used only for printing; it is null when the
    // commands have not been defined.
    const void *enterAddress = enter == defs.end() ? nullptr : static_cast<const void *>(&enter.value());
    const auto hex = [](const std::vector<char> &bytes) {
        return Utilities::ConvertToString(bytes, 0, 0xFFFFFFFFu, true);
    };
    const auto word = [](bool b) { return b ? "true" : "false"; };

    os << "Mirel Device: " << '\n';
    os << "     CommandSet &        : " << enterAddress << '\n';
    os << "     Family              : " << device.Family() << '\n';
    os << "     MAC address         : " << hex(device.MacAddress()) << '\n';
    os << "     Baud Rate           : " << device.BaudRate() << '\n';
    os << "     Role                : " << (device.Mode() ? "Client" : "Server") << '\n';
    os << "     System Id           : " << device.SystemId() << '\n';
    os << "     Channel Id          : " << device.RfChannel() << '\n';
    os << "     Auto Destination    : " << word(device.AutoDestination()) << '\n';
    os << "     Parity              : " << word(device.ParityMode()) << '\n';
    os << "     Broadcast           : " << word(device.Broadcast()) << '\n';
    os << "     Destination Address : ";
    // The destination is printed for a server only; for a client the label stays empty.
    if (!device.Mode())
        os << hex(device.DestinationAddress());
    os << '\n';
    switch (device.RfPower()) {
    case 0x50:
        os << "     Power               : Full";
        break;
    case 0x0A:
        os << "     Power               : Half";
        break;
    case 0x07:
        os << "     Power               : Quarter";
        break;
    case 0x01:
        os << "     Power               : Low";
        break;
    // Also reached when the power byte cannot be read, since RfPower then returns 0.
    default:
        os << "     Power               : Unknown";
        break;
    }
    os << '\n';
    os << "     Firmware            : " << device.Firmware() << '\n';
    return os;
}
