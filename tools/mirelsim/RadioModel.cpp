// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioModel.h"

#include <utility>

namespace {

// Holds the built-in radio models and converts between baud rates and the two code bytes stored in
// a radio's memory. One rate table serves both directions, and a model's table field decides which
// of its two code columns applies. The model list is built on first use and not changed
// afterwards, so pointers from Find() stay valid while the program runs.
struct BaudEntry
{
    int baud;
    uint8_t tq; // first code byte for the TQ table, 0 when not accepted
    bool tqOk;
    uint8_t hj; // first code byte for the HJ/WN table
};

// 0x00 is a real code in the second column (1200 baud), so tqOk, not a zero byte, tells whether
// the TQ table has a rate. Bauds() returns the rates in this order, fastest first.
const BaudEntry kBauds[] = {
    {230400, 0x00, false, 0x0A}, {115200, 0xFE, true, 0x09}, {57600, 0xFC, true, 0x08}, {38400, 0xFA, true, 0x07},
    {28800, 0xF8, true, 0x06},   {19200, 0xF4, true, 0x05},  {14400, 0xF0, true, 0x04}, {9600, 0xE8, true, 0x03},
    {4800, 0xD0, true, 0x02},    {2400, 0xA0, true, 0x01},   {1200, 0x40, true, 0x00},
};

std::vector<RadioModel> MakeModels()
{
    using T = RadioModel::BaudTable;
    std::vector<RadioModel> m;
    // The three flags are, in order, parity at 0x6F, timing byte written, and peer.
    auto add = [&m](const char *pn, T table, bool at6F, bool timing, bool peer, const char *fw, const char *serial,
                    int channel) {
        RadioModel r;
        r.partNumber = pn;
        r.table = table;
        r.parityAt6F = at6F;
        r.writesTimingByte = timing;
        r.peer = peer;
        r.firmware = fw;
        r.serial = serial;
        r.defaultChannel = channel;
        m.push_back(std::move(r));
    };
    add("TQ6620", T::Tq, true, true, false, "V2.14R7", "1001A01", 16);
    add("PK6620", T::Tq, true, true, false, "V2.14R7", "2001B01", 16);
    add("TQ6680", T::Tq, true, true, true, "V3.02P2", "1004A02", 16);
    add("PK6680", T::Tq, true, true, true, "V3.02P2", "2004B02", 16);
    add("HJ5530", T::Hj, false, true, false, "V1.51H0", "2400C03", 16);
    // Serials of the 318 series have six characters instead of seven; RadioImage::Build() fills
    // the difference with spaces.
    add("WN318", T::Hj, false, false, false, "V4.10W3", "240001", 0);
    add("PK318", T::Hj, false, false, false, "V4.10W3", "240002", 0);
    add("HJ7750", T::Hj, false, false, false, "V5.06H1", "3300D01", 0);
    add("PK7750", T::Hj, false, false, false, "V5.06H1", "3300E01", 0);
    return m;
}

const std::vector<RadioModel> &Models()
{
    static const std::vector<RadioModel> models = MakeModels();
    return models;
}

} // namespace

// The match is exact, including letter case; null when nothing fits.
const RadioModel *RadioModel::Find(const std::string &partNumber)
{
    for (const RadioModel &m : Models()) {
        if (m.partNumber == partNumber)
            return &m;
    }
    return nullptr;
}

std::vector<std::string> RadioModel::PartNumbers()
{
    std::vector<std::string> names;
    for (const RadioModel &m : Models())
        names.push_back(m.partNumber);
    return names;
}

bool RadioModel::Series318() const
{
    return partNumber == "WN318" || partNumber == "PK318";
}

// 9600 gives 0xE8 0x00 in the TQ table and 0x03 0x00 in the other. When the rate is refused, code
// is left untouched.
bool RadioModel::BaudCode(int baud, uint8_t code[2]) const
{
    for (const BaudEntry &e : kBauds) {
        if (e.baud != baud)
            continue;
        if (table == BaudTable::Tq && !e.tqOk)
            return false;
        code[0] = table == BaudTable::Tq ? e.tq : e.hj;
        code[1] = 0x00;
        return true;
    }
    return false;
}

int RadioModel::BaudFromCode(uint8_t first, uint8_t second) const
{
    if (second != 0x00)
        return 0;
    for (const BaudEntry &e : kBauds) {
        if (table == BaudTable::Tq) {
            // Without the tqOk test a first byte of 0x00 would be taken for 230400, which this
            // table does not offer.
            if (e.tqOk && e.tq == first)
                return e.baud;
        } else if (e.hj == first) {
            return e.baud;
        }
    }
    return 0;
}

// Only rates up to 19200 have a value of their own; faster or unlisted rates get 2.
uint8_t RadioModel::TimingByte(int baud)
{
    switch (baud) {
    case 19200:
        return 3;
    case 14400:
        return 4;
    case 9600:
        return 5;
    case 4800:
        return 9;
    case 2400:
        return 0x11;
    case 1200:
        return 0x21;
    default:
        return 2;
    }
}

std::vector<int> RadioModel::Bauds() const
{
    std::vector<int> out;
    for (const BaudEntry &e : kBauds) {
        if (table == BaudTable::Hj || e.tqOk)
            out.push_back(e.baud);
    }
    return out;
}
