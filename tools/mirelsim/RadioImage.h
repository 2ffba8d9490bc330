// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

class RadioModel;

// The 256-byte configuration memory of one simulated radio: building a fresh
// image for a model, reading and changing the fields the simulator cares
// about, and the hex-dump profile text. Owned by value by its SimRadio.
class RadioImage
{
public:
    static constexpr int Size = 256;

    struct Params
    {
        int baud = 115200;
        bool parity = false;
        bool server = false;
        std::array<uint8_t, 6> mac{};
        int channel = -1; // -1: the model's usual first channel
        int sysid = 1;
        int script = 1; // setup-script number, two digits
    };

    std::array<uint8_t, Size> bytes{};

    // False with a message when the model cannot take these parameters.
    static bool Build(const RadioModel &model, const Params &params, RadioImage *out, std::string *error);

    // Part number as the host derives it from the part-number text; empty when unknown.
    std::string PartNumber() const;
    const RadioModel *Model() const;

    int Baud() const; // 0 when the code is not valid for the model
    bool Parity() const;
    bool SetBaud(int baud); // false when the model does not offer the rate
    void SetParity(bool on);
    void SetServer(bool server);
    bool Server() const;
    void SetMac(const std::array<uint8_t, 6> &mac);
    std::array<uint8_t, 6> Mac() const;
    void SetChannel(int channel);
    void SetSysId(int sysid);

    std::string Dump() const; // 16 rows of hex pairs and a text column
    std::string Hex() const;  // 512 lower-case hex digits
    static bool Parse(const std::string &text, RadioImage *out, std::string *error);
    static bool LoadFile(const std::string &path, RadioImage *out, std::string *error);
    // Written through a temporary file so a reader never sees half a dump.
    bool SaveFile(const std::string &path, std::string *error) const;
};
