// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Radios made from a memory image, for GUI tests that need a device object: a bare image
// (the part-number text and the MAC address are all it carries), a simulated radio's, or
// any image read back from a radio.

#include "Device.h"
#include "DeviceFactory.h"
#include "MirelDevice.h"
#include "SerialSettings.h"
#include "SimHarness.h"

#include <QByteArray>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// 256 bytes of `fill` holding the part-number text `part` and a MAC address ending in `macTail`.
inline std::vector<char> RadioImage(const std::string &part, char macTail, char fill = char(0xFF))
{
    std::vector<char> image(256, fill);
    std::copy(part.begin(), part.end(), image.begin() + 0x90);
    const char mac[] = {0x00, 0x11, 0x22, 0x33, 0x44, macTail};
    std::copy(mac, mac + 6, image.begin() + 0x80);
    return image;
}

// The device the factory makes of that image, on `port`; the caller owns it (null when
// no model matches the part number).
inline Device *MakeRadio(const std::string &port, const std::string &part, char macTail)
{
    Device *radio = DeviceFactory::Get().CreateDevice(RadioImage(part, macTail));
    if (radio)
        radio->SerialSets(SerialSettings(port));
    return radio;
}

// The device the factory makes of simulated radio `name`'s image, on its port at `baud`; the
// caller owns it (null when no model matches).
inline Device *SimulatedRadio(SimHarness &sim, const QString &name, int baud = 115200)
{
    const QByteArray image = sim.Image(name);
    Device *radio = DeviceFactory::Get().CreateDevice(std::vector<char>(image.begin(), image.end()));
    if (radio)
        radio->SerialSets(SerialSettings(sim.PortPath(name).toStdString(), baud));
    return radio;
}

// The radio object a memory image stands for, as the program reads it; null when no model
// matches.
inline std::unique_ptr<MirelDevice> Decode(const QByteArray &image)
{
    const std::vector<char> bytes(image.begin(), image.end());
    return std::unique_ptr<MirelDevice>(dynamic_cast<MirelDevice *>(DeviceFactory::Get().CreateDevice(bytes)));
}
