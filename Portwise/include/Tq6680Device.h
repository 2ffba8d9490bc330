// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MirelDevice.h"
#include "portwise_export.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

// The TQ6680 / PK6680 peer-to-peer radio: TQ baud coding, never a client, always
// exported as a peer. Owned by whoever created it.
class PORTWISE_EXPORT Tq6680Device : public MirelDevice
{
public:
    Tq6680Device(std::string file, int line);
    Tq6680Device(const Tq6680Device &other);
    Tq6680Device &operator=(const Tq6680Device &other);
    ~Tq6680Device() override;

    static Device *Create(const Device *prototype);
    void IntializeBaudMap();

    using MirelDevice::BaudRate;
    void BaudRate(std::string text) override;
    std::string BaudRate() const override;
    void Broadcast(bool on) override;
    bool Broadcast() const override;
    using MirelDevice::Mode;
    bool Mode() const override;
    unsigned RfChannelRange() const override;
    unsigned RfChannelOffset() const override;
    bool Import(const ParametersList &list) override;
    ParametersList Export() override;

    const std::map<std::string, std::vector<char>> &BaudMap() const { return m_baudMap; }

protected:
    Tq6680Device(const Device &prototype, std::string file, int line);
    void InitializeCommandDefinitions() override;

private:
    std::map<std::string, std::vector<char>> m_baudMap;
};

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const Tq6680Device &device);
