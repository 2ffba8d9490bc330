// SPDX-License-Identifier: GPL-3.0-or-later
#include "Device.h"

#include "ParametersList.h"

#include "Utilities.h"

// Supplies the common part of a radio device: copying, set-up of its command and baud tables, and
// a text dump with identity, MAC address and serial settings. The baud rate setter ignores its
// argument here and the getter returns an empty string.
Device::Device(std::string /*file*/, int /*line*/) {}

Device::Device(const Device &other)
    : m_memory(other.m_memory), m_commandDefinitions(other.m_commandDefinitions), m_baudList(other.m_baudList),
      m_identity(other.m_identity), m_deviceType(other.m_deviceType), m_serialSettings(other.m_serialSettings)
{}

Device &Device::operator=(const Device &other)
{
    // Assigning a device to itself skips the copying and leaves it unchanged.
    if (this != &other) {
        m_memory = other.m_memory;
        m_commandDefinitions = other.m_commandDefinitions;
        m_baudList = other.m_baudList;
        m_identity = other.m_identity;
        m_deviceType = other.m_deviceType;
        m_serialSettings = other.m_serialSettings;
    }
    return *this;
}

Device::~Device() = default;

bool Device::operator==(const Device &) const
{
    // Two devices never compare equal here, not even a device and its own copy, so this cannot be
    // used to search for one.
    return false;
}

void Device::BaudRate(std::string) {}

std::string Device::BaudRate() const
{
    return std::string();
}

void Device::Initialize()
{
    InitializeCommandDefinitions();
    InitializeBaudList();
}

std::ostream &operator<<(std::ostream &os, const Device &device)
{
    os << "Device: " << '\n';
    os << "     " << device.CachedIdentity() << '\n';
    os << "     " << Device::MacText(device.MacAddress()) << '\n';
    os << "     Serial: " << device.SerialSets() << '\n';
    return os;
}

std::string Device::MacText(const std::vector<char> &mac)
{
    return Utilities::ConvertToString(mac, 0, 0xFFFFFFFFu, true);
}
