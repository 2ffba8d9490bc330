// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioImage.h"

#include "RadioModel.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Gives meaning to the 256 bytes of a radio's configuration memory and turns them into dump text
// and back. The image describes itself: the baud and parity methods read the part number from the
// bytes, look up its model and then choose the bytes to use, so Build() must write the part-number
// text before it calls those setters. Dump() and Parse() share one row layout, and LoadFile() and
// SaveFile() add the file handling around them.
void PutText(std::array<uint8_t, RadioImage::Size> &b, int at, const std::string &text)
{
    for (size_t i = 0; i < text.size() && at + static_cast<int>(i) < RadioImage::Size; ++i)
        b[at + i] = static_cast<uint8_t>(text[i]);
}

// Copies exactly n bytes, including zeros and 0xFF. There is no range check, so the caller must
// keep at + n within the image.
std::string GetText(const std::array<uint8_t, RadioImage::Size> &b, int at, int n)
{
    return std::string(reinterpret_cast<const char *>(b.data()) + at, static_cast<size_t>(n));
}

// The cast to unsigned char matters because tolower() does not accept negative values, and a byte
// such as 0xFF can turn up here.
std::string Lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Takes both cases, so 'b' and 'B' give 11; -1 marks a character that is no hex digit.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Fills a local image first, copies it to out, then applies the parameters through the setters.
// When the rate is refused, out has already been overwritten, so the result has to be checked.
bool RadioImage::Build(const RadioModel &model, const Params &p, RadioImage *out, std::string *error)
{
    RadioImage img;
    auto &b = img.bytes;
    b.fill(0xFF);

    // Calibration and housekeeping area, fixed per model so dumps are reproducible;
    // it carries 0x00, 0xCC and 0xFF so a loopback of it proves the data path is transparent.
    uint32_t seed = 2166136261u;
    // An FNV-1a hash of the part number; unsigned arithmetic wraps, so the same model always
    // starts from the same seed.
    for (char c : model.partNumber)
        seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
    b[0x00] = 0x5A;
    b[0x01] = 0xA5;
    b[0x02] = 0x03;
    b[0x03] = 0x00;
    for (int i = 0x04; i < 0x1D; ++i) {
        seed = seed * 1103515245u + 12345u;
        b[i] = static_cast<uint8_t>(seed >> 16);
    }
    // These three go in after the loop, which also covers their addresses and would overwrite
    // them.
    b[0x10] = 0xCC;
    b[0x11] = 0xFF;
    b[0x12] = 0x00;
    // Seven characters fill 0x1D to 0x23 and stop right before the zeros that start at 0x24.
    PutText(b, 0x1D, model.firmware.substr(0, 7));
    for (int i = 0x24; i < 0x40; ++i)
        b[i] = 0x00;

    for (int i = 0x40; i < 0x80; ++i)
        b[i] = 0x00;
    b[0x4C] = 0x10; // transmit retries
    b[0x4D] = 0x04; // broadcast attempts
    b[0x56] = 0x02;
    b[0x58] = 0x02;
    b[0x63] = 0x50; // full power
    b[0x6E] = 0xFF; // modem mode off
    b[0x6F] = 0xFF;
    for (int i = 0x70; i < 0x76; ++i)
        b[i] = 0xFF; // destination: broadcast until a server is paired

    // The 318 series is stored as it reads; other numbers have their two letters moved to the end,
    // so "TQ6620" becomes "6620TQ". PartNumber() undoes this.
    PutText(b, 0x90,
            model.Series318() ? model.partNumber : model.partNumber.substr(2, 4) + model.partNumber.substr(0, 2));
    // The serial follows the part number directly: five characters end before 0x95, six before
    // 0x96. With the two spaces added for the 318 series, both layouts end at 0x9C, just before
    // the script digits.
    PutText(b, model.Series318() ? 0x95 : 0x96, model.serial);
    if (model.Series318())
        PutText(b, 0x9B, "  ");
    // Keeps the number to two digits: 107 is stored as "07", and a negative one as "00".
    const int script = p.script < 0 ? 0 : p.script % 100;
    b[0x9D] = static_cast<uint8_t>('0' + script / 10);
    b[0x9E] = static_cast<uint8_t>('0' + script % 10);

    b[0xC1] = 0x00;
    const uint8_t key[7] = {0x3A, 0x91, 0x5C, 0x07, 0xE4, 0x28, 0xB6};
    for (int i = 0; i < 7; ++i)
        b[0xD0 + i] = key[i];

    *out = img;
    out->SetMac(p.mac);
    // A peer model is stored as not being a server, even when the parameters ask for one.
    out->SetServer(p.server && !model.peer);
    out->SetChannel(p.channel < 0 ? model.defaultChannel : p.channel);
    out->SetSysId(p.sysid);
    out->SetParity(p.parity);
    if (!out->SetBaud(p.baud)) {
        if (error)
            *error = std::to_string(p.baud) + " baud is not offered by " + model.partNumber;
        return false;
    }
    return true;
}

// "6620TQ" is put back together as "TQ6620", while "WN318" is taken as it stands. The letter case
// is ignored only when telling the two layouts apart. The text is not checked against the known
// models; that happens in Model().
std::string RadioImage::PartNumber() const
{
    const std::string first = GetText(bytes, 0x90, 4);
    const std::string low = Lower(first);
    if (low == "wn31" || low == "pk31")
        return GetText(bytes, 0x90, 5);
    return GetText(bytes, 0x94, 2) + first;
}

// Looked up afresh on each call because the part-number bytes can change like any others. Null
// when they name no known model, which callers must allow for.
const RadioModel *RadioImage::Model() const
{
    return RadioModel::Find(PartNumber());
}

int RadioImage::Baud() const
{
    const RadioModel *m = Model();
    return m ? m->BaudFromCode(bytes[0x42], bytes[0x43]) : 0;
}

bool RadioImage::Parity() const
{
    // An unknown model is read as if its flag were at 0x6F, and SetParity() makes the same choice,
    // so the two agree.
    const RadioModel *m = Model();
    if (!m || m->parityAt6F)
        return bytes[0x6F] == 0xE3;
    return (bytes[0x57] & 0x02) != 0;
}

// Changes nothing when the rate is refused. For a TQ6620, 9600 stores 0xE8 0x00 at 0x42 and the
// timing byte 5 at 0x58.
bool RadioImage::SetBaud(int baud)
{
    const RadioModel *m = Model();
    uint8_t code[2];
    if (!m || !m->BaudCode(baud, code))
        return false;
    bytes[0x42] = code[0];
    bytes[0x43] = code[1];
    if (m->writesTimingByte)
        bytes[0x58] = RadioModel::TimingByte(baud);
    return true;
}

void RadioImage::SetParity(bool on)
{
    const RadioModel *m = Model();
    if (!m || m->parityAt6F)
        bytes[0x6F] = on ? 0xE3 : 0xFF;
    else
        bytes[0x57] = static_cast<uint8_t>(on ? (bytes[0x57] | 0x02) : (bytes[0x57] & ~0x02));
}

void RadioImage::SetServer(bool server)
{
    bytes[0x41] = server ? 0x01 : 0x02;
}

bool RadioImage::Server() const
{
    return bytes[0x41] == 0x01;
}

void RadioImage::SetMac(const std::array<uint8_t, 6> &mac)
{
    for (int i = 0; i < 6; ++i)
        bytes[0x80 + i] = mac[i];
}

std::array<uint8_t, 6> RadioImage::Mac() const
{
    std::array<uint8_t, 6> mac{};
    for (int i = 0; i < 6; ++i)
        mac[i] = bytes[0x80 + i];
    return mac;
}

// Only the low eight bits are kept, so 256 would be stored as 0.
void RadioImage::SetChannel(int channel)
{
    bytes[0x40] = static_cast<uint8_t>(channel);
}

void RadioImage::SetSysId(int sysid)
{
    bytes[0x76] = static_cast<uint8_t>(sysid);
}

// Sixteen groups of two digits and a space make 48 characters before the text column, the width
// that Parse() cuts each row to.
std::string RadioImage::Dump() const
{
    std::string out;
    char hex[4];
    for (int row = 0; row < Size / 16; ++row) {
        std::string text;
        for (int i = 0; i < 16; ++i) {
            const uint8_t v = bytes[row * 16 + i];
            std::snprintf(hex, sizeof hex, "%02x ", v);
            out += hex;
            text += (v >= 0x20 && v <= 0x7E) ? static_cast<char>(v) : '.';
        }
        out += "    ";
        out += text;
        out += '\n';
    }
    return out;
}

std::string RadioImage::Hex() const
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t v : bytes) {
        out += digits[v >> 4];
        out += digits[v & 0x0F];
    }
    return out;
}

// Works on a local image, so out is left alone unless the whole text is accepted.
bool RadioImage::Parse(const std::string &text, RadioImage *out, std::string *error)
{
    // Only the hexadecimal column (the first 48 characters of each row) counts;
    // the text column may hold anything, including hex-looking characters.
    RadioImage img;
    std::istringstream in(text);
    std::string line;
    int count = 0;
    // Stops after 256 bytes, so whatever follows the last full row is not examined.
    while (std::getline(in, line) && count < Size) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        const std::string hexPart = line.substr(0, 48);
        std::istringstream words(hexPart);
        std::string w;
        int inRow = 0;
        while (words >> w) {
            if (w.size() != 2 || HexValue(w[0]) < 0 || HexValue(w[1]) < 0) {
                if (error)
                    *error = "not a hex pair: '" + w + "'";
                return false;
            }
            if (count >= Size)
                break;
            img.bytes[count++] = static_cast<uint8_t>(HexValue(w[0]) * 16 + HexValue(w[1]));
            ++inRow;
        }
        if (inRow != 16) {
            if (error)
                *error = "a row does not hold 16 bytes";
            return false;
        }
    }
    if (count != Size) {
        if (error)
            *error = "the dump holds " + std::to_string(count) + " bytes, not 256";
        return false;
    }
    *out = img;
    return true;
}

bool RadioImage::LoadFile(const std::string &path, RadioImage *out, std::string *error)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error)
            *error = "cannot open " + path;
        return false;
    }
    std::ostringstream s;
    s << f.rdbuf();
    std::string why;
    if (!Parse(s.str(), out, &why)) {
        if (error)
            *error = path + ": " + why;
        return false;
    }
    return true;
}

bool RadioImage::SaveFile(const std::string &path, std::string *error) const
{
    // A private temporary name of its own (never a guessable one), then renamed into place.
    std::string tmp = path + ".XXXXXX";
    // mkostemp() writes the chosen name into tmp itself. The file lies beside the target because
    // rename() cannot move it across file systems.
    const int fd = ::mkostemp(&tmp[0], O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    const std::string text = Dump();
    size_t done = 0;
    // write() may take only part of the text, so the rest is offered again; an interrupted call is
    // repeated.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    // close() stands first so that it runs even after a short write, and its result counts because
    // some write errors show only there.
    if (::close(fd) != 0 || done != text.size()) {
        ::unlink(tmp.c_str());
        if (error)
            *error = "cannot write " + tmp;
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        if (error)
            *error = "cannot replace " + path;
        return false;
    }
    return true;
}
