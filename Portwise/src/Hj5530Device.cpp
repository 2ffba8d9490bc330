// SPDX-License-Identifier: GPL-3.0-or-later
#include "Hj5530Device.h"

#include "LoggerTS.h"

Hj5530Device::Hj5530Device(std::string file, int line) : MirelDevice(std::move(file), line)
{
    IntializeBaudMap();
    Initialize();
}

Hj5530Device::Hj5530Device(const Device &prototype, std::string file, int line) : MirelDevice(std::move(file), line)
{
    Device::operator=(prototype);
    m_deviceType = dtMirel;
    IntializeBaudMap();
    Initialize();
}

Hj5530Device::Hj5530Device(const Hj5530Device &other) : MirelDevice(other), m_baudMap(other.m_baudMap)
{
}

Hj5530Device &Hj5530Device::operator=(const Hj5530Device &other)
{
    MirelDevice::operator=(other);
    m_baudMap = other.m_baudMap;
    return *this;
}

Hj5530Device::~Hj5530Device() = default;

Device *Hj5530Device::Create(const Device *prototype)
{
    if (prototype)
        return new Hj5530Device(*prototype, __FILE__, __LINE__);
    return new Hj5530Device(__FILE__, __LINE__);
}

void Hj5530Device::IntializeBaudMap()
{
    m_baudMap = HjBaudCodes();
}

void Hj5530Device::InitializeCommandDefinitions()
{
    MirelDevice::InitializeCommandDefinitions();
    AddModelCommandDefinitions();
}

void Hj5530Device::BaudRate(std::string text)
{
    SetBaudRate(m_baudMap, text, true);
}

std::string Hj5530Device::BaudRate() const
{
    return GetBaudRate(m_baudMap, true);
}

void Hj5530Device::Broadcast(bool on)
{
    SetBit(0xC1, 0x80, on);
}

bool Hj5530Device::Broadcast() const
{
    return GetBit(0xC1, 0x80);
}

bool Hj5530Device::ModemMode() const
{
    return false;
}

void Hj5530Device::ParityMode(bool on)
{
    SetBit(0x57, 0x02, on);
}

bool Hj5530Device::ParityMode() const
{
    return GetBit(0x57, 0x02);
}

unsigned Hj5530Device::RfChannelRange() const
{
    return 32;
}

unsigned Hj5530Device::RfChannelOffset() const
{
    return 16;
}

bool Hj5530Device::Import(const ParametersList &list)
{
    BaudRate(list.baudRate.value);
    AutoDestination(list.autoDestination.value);
    DestinationAddress(list.destinationAddress.value);
    Broadcast(list.broadcast.value);
    Mode(list.role.value == ParametersList::roleClient);
    RfChannel(list.rfChannel.value);
    SystemId(list.systemId.value);
    // Parity as the list says, like every model: forcing it off would silently change a
    // radio that runs with parity whenever anything else is set.
    ParityMode(list.parity.value);
    return true;
}

ParametersList Hj5530Device::Export()
{
    return ParametersList(BaudRate(), Identity(), MacAddress(), SystemId(), RfChannel(), ParityMode(),
                          (Mode() ? ParametersList::roleClient : ParametersList::roleServer), Broadcast(), AutoDestination(), DestinationAddress(), 0);
}

std::ostream &operator<<(std::ostream &os, const Hj5530Device &device)
{
    os << "Hj5530 Device: " << '\n';
    const auto &defs = device.CommandDefinitions();
    for (auto it = defs.cbegin(); it != defs.cend(); ++it)
        os << it.value();
    return os;
}
