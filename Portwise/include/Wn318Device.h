// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MirelDevice.h"
#include "portwise_export.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

// The WN318 series (WN318, PK318, HJ7750, PK7750): HJ baud coding without the timing
// byte, parity flag in 0x57, channels 0 to 42. Also the query engine's probe object.
class PORTWISE_EXPORT Wn318Device : public MirelDevice
{
public:
    Wn318Device(std::string file, int line);
    Wn318Device(const Wn318Device &other);
    Wn318Device &operator=(const Wn318Device &other);
    ~Wn318Device() override;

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
    Wn318Device(const Device &prototype, std::string file, int line);
    void InitializeCommandDefinitions() override;

private:
    std::map<std::string, std::vector<char>> m_baudMap;
};

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const Wn318Device &device);
