// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tq6620Device.h"

#include "LoggerTS.h"

Tq6620Device::Tq6620Device(std::string file, int line) : MirelDevice(std::move(file), line)
{
    IntializeBaudMap();
    Initialize();
}

Tq6620Device::Tq6620Device(const Device &prototype, std::string file, int line) : MirelDevice(std::move(file), line)
{
    Device::operator=(prototype);
    m_deviceType = dtMirel;
    IntializeBaudMap();
    Initialize();
}

Tq6620Device::Tq6620Device(const Tq6620Device &other) : MirelDevice(other), m_baudMap(other.m_baudMap)
{
}

Tq6620Device &Tq6620Device::operator=(const Tq6620Device &other)
{
    MirelDevice::operator=(other);
    m_baudMap = other.m_baudMap;
    return *this;
}

Tq6620Device::~Tq6620Device() = default;

Device *Tq6620Device::Create(const Device *prototype)
{
    if (prototype)
        return new Tq6620Device(*prototype, __FILE__, __LINE__);
    return new Tq6620Device(__FILE__, __LINE__);
}

void Tq6620Device::IntializeBaudMap()
{
    m_baudMap = TqBaudCodes();
}

void Tq6620Device::InitializeCommandDefinitions()
{
    MirelDevice::InitializeCommandDefinitions();
    AddModelCommandDefinitions();
}

void Tq6620Device::BaudRate(std::string text)
{
    SetBaudRate(m_baudMap, text, true);
}

std::string Tq6620Device::BaudRate() const
{
    return GetBaudRate(m_baudMap, false);
}

void Tq6620Device::Broadcast(bool on)
{
    SetBit(0x45, 0x02, on);
}

bool Tq6620Device::Broadcast() const
{
    return GetBit(0x45, 0x02);
}

unsigned Tq6620Device::RfChannelRange() const
{
    switch (DeviceSetupScript()) {
    case 0: return 16;
    case 1: return 32;
    case 2: return 8;
    default: return 16;
    }
}

unsigned Tq6620Device::RfChannelOffset() const
{
    switch (DeviceSetupScript()) {
    case 0: return 0;
    case 1: return 16;
    case 2: return 48;
    default: return 16;
    }
}

bool Tq6620Device::Import(const ParametersList &list)
{
    BaudRate(list.baudRate.value);
    AutoDestination(list.autoDestination.value);
    DestinationAddress(list.destinationAddress.value);
    Broadcast(list.broadcast.value);
    Mode(list.role.value == ParametersList::roleClient);
    RfChannel(list.rfChannel.value);
    SystemId(list.systemId.value);
    ParityMode(list.parity.value);
    return true;
}

ParametersList Tq6620Device::Export()
{
    return ParametersList(BaudRate(), Identity(), MacAddress(), SystemId(), RfChannel(), ParityMode(),
                          (Mode() ? ParametersList::roleClient : ParametersList::roleServer), Broadcast(), AutoDestination(), DestinationAddress(), 0);
}

std::ostream &operator<<(std::ostream &os, const Tq6620Device &device)
{
    os << "Tq6620 Device: " << '\n';
    const auto &defs = device.CommandDefinitions();
    for (auto it = defs.cbegin(); it != defs.cend(); ++it)
        os << it.value();
    return os;
}
