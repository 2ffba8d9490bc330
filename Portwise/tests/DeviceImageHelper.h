// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the device-model tests: temporary data folders and log capture, and a
// builder for radio memory images.

#include "../../Utilities/tests/TestEnvironment.h"

#include "DeviceFactory.h"
#include "MirelDevice.h"

#include <QByteArray>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A radio memory image: `size` bytes of `fill`, the part-number text at 0x90, the MAC
// at 0x80 and any further bytes at given addresses (written last, clipped to the image).
class ImageBuilder
{
public:
    explicit ImageBuilder(std::string partNumber = "6620TQ0200R0101", size_t size = 256, char fill = 0)
        : m_image(size, fill)
    {
        Text(0x90, partNumber);
        Hex(0x80, "00 1a 2b 3c 4d 5e");
    }

    ImageBuilder &At(unsigned address, std::initializer_list<unsigned char> bytes)
    {
        unsigned a = address;
        for (unsigned char b : bytes)
            Put(a++, static_cast<char>(b));
        return *this;
    }
    ImageBuilder &Hex(unsigned address, const char *hex)
    {
        const QByteArray bytes = QByteArray::fromHex(hex);
        for (int i = 0; i < bytes.size(); ++i)
            Put(address + static_cast<unsigned>(i), bytes[i]);
        return *this;
    }
    ImageBuilder &Text(unsigned address, const std::string &text)
    {
        for (size_t i = 0; i < text.size(); ++i)
            Put(address + static_cast<unsigned>(i), text[i]);
        return *this;
    }
    // Byte i becomes (i * 37 + 11) mod 256 outside the part number and MAC.
    ImageBuilder &Pattern()
    {
        for (size_t i = 0; i < m_image.size(); ++i)
            if ((i < 0x80 || i > 0x85) && (i < 0x90 || i > 0x9E))
                m_image[i] = static_cast<char>((i * 37 + 11) & 0xFF);
        return *this;
    }

    std::vector<char> Image() const { return m_image; }
    operator std::vector<char>() const { return m_image; }

private:
    void Put(unsigned address, char b)
    {
        if (address < m_image.size())
            m_image[address] = b;
    }

    std::vector<char> m_image;
};

// A device of the model the factory picks for `image`; null when none.
inline std::unique_ptr<MirelDevice> MakeDevice(const std::vector<char> &image)
{
    Device *device = DeviceFactory::Get().CreateDevice(image);
    return std::unique_ptr<MirelDevice>(dynamic_cast<MirelDevice *>(device));
}

// A device of class T holding `image` as the factory would leave it (identity cached).
template <typename T>
std::unique_ptr<T> MakeModel(const std::vector<char> &image)
{
    auto device = std::make_unique<T>(__FILE__, __LINE__);
    device->Memory(image);
    device->Identity();
    return device;
}

inline std::vector<char> Bytes(std::initializer_list<unsigned char> bytes)
{
    return std::vector<char>(bytes.begin(), bytes.end());
}

inline std::vector<char> FromHex(const char *hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    return std::vector<char>(bytes.begin(), bytes.end());
}

inline std::string ToHex(const std::vector<char> &bytes)
{
    return QByteArray(bytes.data(), static_cast<int>(bytes.size())).toHex(' ').toStdString();
}

// Addresses whose bytes differ between two images of the same size.
inline std::vector<std::pair<unsigned, unsigned char>> Changes(const std::vector<char> &before,
                                                               const std::vector<char> &after)
{
    std::vector<std::pair<unsigned, unsigned char>> out;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i])
            out.emplace_back(static_cast<unsigned>(i), static_cast<unsigned char>(after[i]));
    return out;
}

inline bool LogHas(const LogCapture &capture, const std::string &text)
{
    for (const std::string &line : capture.NewLines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}
