// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MirelDevice.h"
#include "portwise_export.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

// The TQ6620 / PK6620 client-server radio: TQ baud coding, broadcast flag in 0x45 and
// channel numbering chosen by the setup script. Owned by whoever created it.
class PORTWISE_EXPORT Tq6620Device : public MirelDevice
{
public:
    Tq6620Device(std::string file, int line);
    Tq6620Device(const Tq6620Device &other);
    Tq6620Device &operator=(const Tq6620Device &other);
    ~Tq6620Device() override;

    static Device *Create(const Device *prototype);
    void IntializeBaudMap();

    using MirelDevice::BaudRate;
    void BaudRate(std::string text) override;
    std::string BaudRate() const override;
    void Broadcast(bool on) override;
    bool Broadcast() const override;
    unsigned RfChannelRange() const override;
    unsigned RfChannelOffset() const override;
    bool Import(const ParametersList &list) override;
    ParametersList Export() override;

    const std::map<std::string, std::vector<char>> &BaudMap() const { return m_baudMap; }

protected:
    Tq6620Device(const Device &prototype, std::string file, int line);
    void InitializeCommandDefinitions() override;

private:
    std::map<std::string, std::vector<char>> m_baudMap;
};

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const Tq6620Device &device);
