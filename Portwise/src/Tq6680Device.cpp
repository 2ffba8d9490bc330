// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tq6680Device.h"

#include "LoggerTS.h"

Tq6680Device::Tq6680Device(std::string file, int line) : MirelDevice(std::move(file), line)
{
    IntializeBaudMap();
    Initialize();
}

Tq6680Device::Tq6680Device(const Device &prototype, std::string file, int line) : MirelDevice(std::move(file), line)
{
    Device::operator=(prototype);
    m_deviceType = dtMirel;
    IntializeBaudMap();
    Initialize();
}

Tq6680Device::Tq6680Device(const Tq6680Device &other) : MirelDevice(other), m_baudMap(other.m_baudMap)
{
}

Tq6680Device &Tq6680Device::operator=(const Tq6680Device &other)
{
    MirelDevice::operator=(other);
    m_baudMap = other.m_baudMap;
    return *this;
}

Tq6680Device::~Tq6680Device() = default;

Device *Tq6680Device::Create(const Device *prototype)
{
    if (prototype)
        return new Tq6680Device(*prototype, __FILE__, __LINE__);
    return new Tq6680Device(__FILE__, __LINE__);
}

void Tq6680Device::IntializeBaudMap()
{
    m_baudMap = TqBaudCodes();
}

void Tq6680Device::InitializeCommandDefinitions()
{
    MirelDevice::InitializeCommandDefinitions();
    AddModelCommandDefinitions();
}

void Tq6680Device::BaudRate(std::string text)
{
    SetBaudRate(m_baudMap, text, true);
}

std::string Tq6680Device::BaudRate() const
{
    return GetBaudRate(m_baudMap, false);
}

void Tq6680Device::Broadcast(bool on)
{
    SetBit(0xC1, 0x80, on);
}

bool Tq6680Device::Broadcast() const
{
    return GetBit(0xC1, 0x80);
}

bool Tq6680Device::Mode() const
{
    // A peer radio has no client or server role.
    return false;
}

unsigned Tq6680Device::RfChannelRange() const
{
    return 32;
}

unsigned Tq6680Device::RfChannelOffset() const
{
    return 16;
}

bool Tq6680Device::Import(const ParametersList &list)
{
    BaudRate(list.baudRate.value);
    AutoDestination(list.autoDestination.value);
    Broadcast(list.broadcast.value);
    RfChannel(list.rfChannel.value);
    SystemId(list.systemId.value);
    ParityMode(list.parity.value);
    return true;
}

ParametersList Tq6680Device::Export()
{
    return ParametersList(BaudRate(), Identity(), MacAddress(), SystemId(), RfChannel(), ParityMode(),
                          ParametersList::rolePeer, Broadcast(), AutoDestination(), DestinationAddress(), 0);
}

std::ostream &operator<<(std::ostream &os, const Tq6680Device &device)
{
    os << "Tq6680 Device: (" << static_cast<const void *>(&device) << ")" << '\n';
    const auto &defs = device.CommandDefinitions();
    for (auto it = defs.cbegin(); it != defs.cend(); ++it)
        os << it.value();
    return os;
}
