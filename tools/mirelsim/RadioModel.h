// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What one part number keeps where in its memory image: the baud-rate code
// table, where the parity flag lives, and the texts written into a fresh image.
// Instances are constant entries of a built-in table; callers hold pointers to them.
class RadioModel
{
public:
    enum class BaudTable { Tq, Hj };

    std::string partNumber; // "TQ6620"
    BaudTable table = BaudTable::Tq;
    bool parityAt6F = true; // else bit 1 of 0x57
    bool writesTimingByte = true;
    bool peer = false;    // the 6680 family has no client/server role
    std::string firmware; // seven characters at 0x1D
    std::string serial;   // part-number fields behind the model number
    int defaultChannel = 16;

    static const RadioModel *Find(const std::string &partNumber);
    static std::vector<std::string> PartNumbers();

    bool Series318() const;
    // False when this model cannot run at that rate.
    bool BaudCode(int baud, uint8_t code[2]) const;
    // 0 when the two bytes code no rate of this model.
    int BaudFromCode(uint8_t first, uint8_t second) const;
    static uint8_t TimingByte(int baud);
    std::vector<int> Bauds() const;
};
