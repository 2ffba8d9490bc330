// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>

#include <string>
#include <vector>

// One user-editable parameter value with the flags the configuration pages use:
// offered for editing, shown, and meant to be written to the radio.
template <typename T>
struct ParameterItem
{
    ParameterItem() = default;
    ParameterItem(T v) : value(std::move(v)) {}

    T value{};
    bool editable = true;
    bool shown = true;
    bool toRadio = true;
};

// The eleven parameters exchanged between the configuration pages and a radio
// (Device::Import / Device::Export). A plain value record, owned by its holder.
class ParametersList
{
public:
    enum Role : int { roleClient = 0, roleServer = 1, rolePeer = 2 };

    ParametersList(std::string baudRate = std::string(), std::string identity = std::string(),
                   std::vector<char> macAddress = {}, unsigned systemId = 0, unsigned rfChannel = 0,
                   bool parity = false, int role = roleClient, bool broadcast = false, bool autoDestination = false,
                   std::vector<char> destinationAddress = {}, int spare = 0)
        : baudRate(std::move(baudRate)), identity(std::move(identity)), macAddress(std::move(macAddress)),
          systemId(systemId), rfChannel(rfChannel), parity(parity), role(role), broadcast(broadcast),
          autoDestination(autoDestination), destinationAddress(std::move(destinationAddress)), spare(spare)
    {}

    ParameterItem<std::string> baudRate;
    ParameterItem<std::string> identity;
    ParameterItem<std::vector<char>> macAddress;
    ParameterItem<unsigned> systemId;
    ParameterItem<unsigned> rfChannel;
    ParameterItem<bool> parity;
    ParameterItem<int> role;
    ParameterItem<bool> broadcast;
    ParameterItem<bool> autoDestination;
    ParameterItem<std::vector<char>> destinationAddress;
    ParameterItem<int> spare;
};

Q_DECLARE_METATYPE(ParametersList)
