// SPDX-License-Identifier: GPL-3.0-or-later
#include "MirelModel.h"

// Implements a radio whose differences from other models come from a traits record, such as its
// baud coding, broadcast bit, parity location and channel blocks. The record is kept by pointer,
// so it must outlive the device. Construction and TakeOver both choose the baud map before calling
// Initialize. Import passes a parameter list through the setters, and Export builds such a list
// from the getters.
MirelModel::MirelModel(const MirelModelTraits &traits, std::string file, int line)
    : MirelDevice(std::move(file), line), m_traits(&traits)
{
    IntializeBaudMap();
    Initialize();
}

MirelModel::~MirelModel() = default;

void MirelModel::TakeOver(const Device &prototype)
{
    Device::operator=(prototype);
    // The assignment above may have brought in another device type, so it is set again, and the
    // baud map is chosen anew from this model's own traits.
    m_deviceType = DeviceType::dtMirel;
    IntializeBaudMap();
    Initialize();
}

void MirelModel::IntializeBaudMap()
{
    m_baudMap = m_traits->coding == MirelModelTraits::BaudCoding::hj ? HjBaudCodes() : TqBaudCodes();
}

void MirelModel::InitializeCommandDefinitions()
{
    MirelDevice::InitializeCommandDefinitions();
    AddModelCommandDefinitions();
}

void MirelModel::BaudRate(std::string text)
{
    SetBaudRate(m_baudMap, text, m_traits->writesBaudTiming);
}

std::string MirelModel::BaudRate() const
{
    return GetBaudRate(m_baudMap, m_traits->tracesBaud);
}

void MirelModel::Broadcast(bool on)
{
    SetBit(m_traits->broadcastAddress, m_traits->broadcastMask, on);
}

bool MirelModel::Broadcast() const
{
    return GetBit(m_traits->broadcastAddress, m_traits->broadcastMask);
}

bool MirelModel::Mode() const
{
    // A peer radio has no client or server role.
    return !m_traits->peer && MirelDevice::Mode();
}

bool MirelModel::ModemMode() const
{
    return m_traits->hasModemMode && MirelDevice::ModemMode();
}

void MirelModel::ParityMode(bool on)
{
    // The setter and the getter must test the same trait, or parity would be written in one place
    // and read from another.
    if (m_traits->parityIn57)
        SetBit(0x57, 0x02, on);
    else
        MirelDevice::ParityMode(on);
}

bool MirelModel::ParityMode() const
{
    return m_traits->parityIn57 ? GetBit(0x57, 0x02) : MirelDevice::ParityMode();
}

MirelModelTraits::Channels MirelModel::ChannelBlock() const
{
    // The setup script is an index into the model's table; a value beyond its end takes the common
    // fallback. With two entries, scripts 0 and 1 use the table and script 2 gets
    // channelsOtherSetup.
    const unsigned script = DeviceSetupScript();
    return script < m_traits->channelsBySetup.size() ? m_traits->channelsBySetup[script] : m_traits->channelsOtherSetup;
}

unsigned MirelModel::RfChannelRange() const
{
    return ChannelBlock().range;
}

unsigned MirelModel::RfChannelOffset() const
{
    return ChannelBlock().offset;
}

bool MirelModel::Import(const ParametersList &list)
{
    BaudRate(list.baudRate.value);
    AutoDestination(list.autoDestination.value);
    if (!m_traits->peer)
        DestinationAddress(list.destinationAddress.value);
    Broadcast(list.broadcast.value);
    // A peer has no client or server role to set, just as its destination address was left alone
    // above.
    if (!m_traits->peer)
        Mode(list.role.value == ParametersList::roleClient);
    RfChannel(list.rfChannel.value);
    SystemId(list.systemId.value);
    // Parity as the list says, like every model: forcing it off would silently change a
    // radio that runs with parity whenever anything else is set.
    ParityMode(list.parity.value);
    return true;
}

ParametersList MirelModel::Export()
{
    // The peer case is decided first because Mode() is false for a peer, which would otherwise be
    // exported as a server.
    const auto role =
        m_traits->peer ? ParametersList::rolePeer : (Mode() ? ParametersList::roleClient : ParametersList::roleServer);
    return ParametersList(BaudRate(), Identity(), MacAddress(), SystemId(), RfChannel(), ParityMode(), role,
                          Broadcast(), AutoDestination(), DestinationAddress(), 0);
}

std::ostream &operator<<(std::ostream &os, const MirelModel &device)
{
    os << device.Traits().name << " Device: ";
    if (device.Traits().dumpShowsAddress)
        os << "(" << static_cast<const void *>(&device) << ")";
    os << '\n';
    const auto &defs = device.CommandDefinitions();
    for (auto it = defs.cbegin(); it != defs.cend(); ++it)
        os << it.value();
    return os;
}
