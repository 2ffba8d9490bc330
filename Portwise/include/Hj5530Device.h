// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MirelDevice.h"
#include "portwise_export.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

// The HJ5530 radio: HJ baud coding, parity flag in 0x57, no modem mode, parity never
// imported. Owned by whoever created it.
class PORTWISE_EXPORT Hj5530Device : public MirelDevice
{
public:
    Hj5530Device(std::string file, int line);
    Hj5530Device(const Hj5530Device &other);
    Hj5530Device &operator=(const Hj5530Device &other);
    ~Hj5530Device() override;

    static Device *Create(const Device *prototype);
    void IntializeBaudMap();

    using MirelDevice::BaudRate;
    void BaudRate(std::string text) override;
    std::string BaudRate() const override;
    void Broadcast(bool on) override;
    bool Broadcast() const override;
    using MirelDevice::ModemMode;
    bool ModemMode() const override;
    void ParityMode(bool on) override;
    bool ParityMode() const override;
    unsigned RfChannelRange() const override;
    unsigned RfChannelOffset() const override;
    bool Import(const ParametersList &list) override;
    ParametersList Export() override;

    const std::map<std::string, std::vector<char>> &BaudMap() const { return m_baudMap; }

protected:
    Hj5530Device(const Device &prototype, std::string file, int line);
    void InitializeCommandDefinitions() override;

private:
    std::map<std::string, std::vector<char>> m_baudMap;
};

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const Hj5530Device &device);
