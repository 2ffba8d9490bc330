// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wn318Device.h"

#include "LoggerTS.h"

Wn318Device::Wn318Device(std::string file, int line) : MirelDevice(std::move(file), line)
{
    IntializeBaudMap();
    Initialize();
}

Wn318Device::Wn318Device(const Device &prototype, std::string file, int line) : MirelDevice(std::move(file), line)
{
    Device::operator=(prototype);
    m_deviceType = dtMirel;
    IntializeBaudMap();
    Initialize();
}

Wn318Device::Wn318Device(const Wn318Device &other) : MirelDevice(other), m_baudMap(other.m_baudMap)
{
    // Copies of the probe object are rare and worth seeing in a trace.
    TW_LOG(logTrace, "Copy Constructor for WN318: rhs  = " << static_cast<const MirelDevice &>(other));
    TW_LOG(logTrace, "Copy Constructor for WN318: this = " << static_cast<const MirelDevice &>(*this));
}

Wn318Device &Wn318Device::operator=(const Wn318Device &other)
{
    MirelDevice::operator=(other);
    m_baudMap = other.m_baudMap;
    return *this;
}

Wn318Device::~Wn318Device() = default;

Device *Wn318Device::Create(const Device *prototype)
{
    if (prototype)
        return new Wn318Device(*prototype, __FILE__, __LINE__);
    return new Wn318Device(__FILE__, __LINE__);
}

void Wn318Device::IntializeBaudMap()
{
    m_baudMap = HjBaudCodes();
}

void Wn318Device::InitializeCommandDefinitions()
{
    MirelDevice::InitializeCommandDefinitions();
    AddModelCommandDefinitions();
}

void Wn318Device::BaudRate(std::string text)
{
    SetBaudRate(m_baudMap, text, false);
}

std::string Wn318Device::BaudRate() const
{
    return GetBaudRate(m_baudMap, false);
}

void Wn318Device::Broadcast(bool on)
{
    SetBit(0xC1, 0x80, on);
}

bool Wn318Device::Broadcast() const
{
    return GetBit(0xC1, 0x80);
}

bool Wn318Device::ModemMode() const
{
    return false;
}

void Wn318Device::ParityMode(bool on)
{
    SetBit(0x57, 0x02, on);
}

bool Wn318Device::ParityMode() const
{
    return GetBit(0x57, 0x02);
}

unsigned Wn318Device::RfChannelRange() const
{
    return 43;
}

unsigned Wn318Device::RfChannelOffset() const
{
    return 0;
}

bool Wn318Device::Import(const ParametersList &list)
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

ParametersList Wn318Device::Export()
{
    return ParametersList(BaudRate(), Identity(), MacAddress(), SystemId(), RfChannel(), ParityMode(),
                          (Mode() ? ParametersList::roleClient : ParametersList::roleServer), Broadcast(), AutoDestination(), DestinationAddress(), 0);
}

std::ostream &operator<<(std::ostream &os, const Wn318Device &device)
{
    os << "Wn318 Device: (" << static_cast<const void *>(&device) << ")" << '\n';
    const auto &defs = device.CommandDefinitions();
    for (auto it = defs.cbegin(); it != defs.cend(); ++it)
        os << it.value();
    return os;
}
