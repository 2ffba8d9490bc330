// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MirelDevice.h"
#include "portwise_export.h"

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// What sets one Mirel model apart from the others: its baud coding, where its flags live,
// whether it is a peer and how its channels are numbered. Each model class holds one.
struct MirelModelTraits
{
    struct Channels
    {
        unsigned range;
        unsigned offset;
    };

    enum class BaudCoding { tq, hj };

    const char *name;      // as the command dump names it: "Tq6620"
    BaudCoding coding;     // which table of baud codes at 0x42
    bool writesBaudTiming; // the timing byte at 0x58 goes with the baud code
    bool tracesBaud;
    unsigned broadcastAddress;
    unsigned char broadcastMask;
    bool parityIn57; // parity flag 0x02 of 0x57 instead of the family's place
    bool hasModemMode;
    bool peer;                               // no client or server role; exported as a peer
    std::array<Channels, 3> channelsBySetup; // by setup script 0, 1, 2
    Channels channelsOtherSetup;
    bool dumpShowsAddress;
};

// One Mirel model, described by its traits: the behaviour the four model classes share,
// written once. Owned by whoever created it; used on one thread at a time.
class PORTWISE_EXPORT MirelModel : public MirelDevice
{
public:
    ~MirelModel() override;

    void IntializeBaudMap();

    using MirelDevice::BaudRate;
    void BaudRate(std::string text) override;
    std::string BaudRate() const override;
    void Broadcast(bool on) override;
    bool Broadcast() const override;
    using MirelDevice::Mode;
    bool Mode() const override;
    using MirelDevice::ModemMode;
    bool ModemMode() const override;
    using MirelDevice::ParityMode;
    void ParityMode(bool on) override;
    bool ParityMode() const override;
    unsigned RfChannelRange() const override;
    unsigned RfChannelOffset() const override;
    bool Import(const ParametersList &list) override;
    ParametersList Export() override;

    const std::map<std::string, std::vector<char>> &BaudMap() const { return m_baudMap; }
    const MirelModelTraits &Traits() const { return *m_traits; }

protected:
    MirelModel(const MirelModelTraits &traits, std::string file, int line);
    // Copies only between objects of one model class, which share their traits.
    MirelModel(const MirelModel &other) = default;
    MirelModel &operator=(const MirelModel &other) = default;
    void InitializeCommandDefinitions() override;

    // A new object of the model, taking over a prototype's state when there is one.
    template <class Model>
    static Device *Make(const Device *prototype)
    {
        auto *model = new Model(__FILE__, __LINE__);
        if (prototype)
            model->TakeOver(*prototype);
        return model;
    }

private:
    void TakeOver(const Device &prototype);
    MirelModelTraits::Channels ChannelBlock() const;

    const MirelModelTraits *m_traits;
    std::map<std::string, std::vector<char>> m_baudMap;
};

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const MirelModel &device);
