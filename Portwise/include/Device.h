// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include "CommandSet.h"
#include "SerialSettings.h"

#include <QMap>

#include <ostream>
#include <queue>
#include <string>
#include <vector>

class ParametersList;

// Model-neutral base of every radio object: a copy of the radio's configuration
// memory, its command catalogue, the baud rates it is searched at and the serial
// settings it answers under. Owned by whoever created it (query, page, factory caller).
class PORTWISE_EXPORT Device
{
public:
    enum class DeviceType { dtDevice = 0, dtMirel = 1 };

    Device(std::string file, int line);
    Device(const Device &other);
    Device &operator=(const Device &other);
    virtual ~Device();

    virtual bool operator==(const Device &other) const;

    virtual BatchList CreatePing() = 0;
    virtual BatchList Ident() = 0;
    virtual BatchList Reset() = 0;
    virtual BatchList HardReset() = 0;
    virtual std::string Identity() = 0;
    virtual std::vector<char> MacAddress() const = 0;
    // A MAC address as a technician reads it: "00 50 C2 6E BE B9".
    static std::string MacText(const std::vector<char> &mac);
    virtual void BaudRate(std::string text);
    virtual std::string BaudRate() const;
    virtual std::string Firmware() const = 0;
    virtual std::string Family() const = 0;
    virtual std::string Model() const = 0;
    virtual BatchList Abort() = 0;
    virtual void Mode(bool client) = 0;
    virtual bool Mode() const = 0;
    virtual void ModemMode(bool on) = 0;
    virtual bool ModemMode() const = 0;
    virtual void ParityMode(bool on) = 0;
    virtual bool ParityMode() const = 0;
    virtual void RfChannel(unsigned channel) = 0;
    virtual unsigned RfChannel() const = 0;
    virtual unsigned RfChannelRange() const = 0;
    virtual unsigned RfChannelOffset() const = 0;
    virtual void RfPower(unsigned power) = 0;
    virtual unsigned RfPower() const = 0;
    virtual void SystemId(unsigned id) = 0;
    virtual unsigned SystemId() const = 0;
    virtual void FullDuplex(bool on) = 0;
    virtual bool FullDuplex() const = 0;
    virtual void DataEncryptionEnable(bool on) = 0;
    virtual bool DataEncryptionEnable() const = 0;
    virtual void DataEncryptionKey(std::vector<char> key) = 0;
    virtual std::vector<char> DataEncryptionKey() const = 0;
    virtual void TransmitRetries(unsigned retries) = 0;
    virtual unsigned TransmitRetries() const = 0;
    virtual void BroadcastAttempts(unsigned attempts) = 0;
    virtual unsigned BroadcastAttempts() const = 0;
    virtual void AutoDestination(bool on) = 0;
    virtual bool AutoDestination() const = 0;
    virtual void Broadcast(bool on) = 0;
    virtual bool Broadcast() const = 0;
    virtual void DestinationAddress(std::vector<char> address) = 0;
    virtual std::vector<char> DestinationAddress() const = 0;
    virtual void RTSEnable(bool on) = 0;
    virtual bool RTSEnable() const = 0;
    virtual unsigned DeviceSetupScript() const = 0;
    virtual BatchList WriteRadioEE(bool inQuarters) = 0;
    virtual BatchList Loopback() = 0;

protected:
    virtual void InitializeCommandDefinitions() = 0;
    virtual void InitializeBaudList() = 0;
    virtual std::vector<char> RetrieveMemoryValue(unsigned address, unsigned length) const = 0;
    virtual void PutMemoryValue(unsigned address, std::vector<char> bytes) = 0;

public:
    virtual operator QString() = 0;
    virtual bool Import(const ParametersList &list) = 0;
    virtual ParametersList Export() = 0;

    std::queue<int> BaudList() const { return m_baudList; }
    void SerialSets(SerialSettings settings) { m_serialSettings = settings; }
    SerialSettings SerialSets() const { return m_serialSettings; }
    DeviceType Type() const { return m_deviceType; }
    void ResetIdentity() { m_identity.clear(); }
    // The identity text as cached, without computing it.
    const std::string &CachedIdentity() const { return m_identity; }
    void DumpMemory() {}

    // The raw memory image. Assigning it keeps the cached identity; call
    // ResetIdentity() and Identity() when a new radio's image is put in.
    const std::vector<char> &Memory() const { return m_memory; }
    void Memory(std::vector<char> image) { m_memory = std::move(image); }
    // The command catalogue, keyed by command name.
    const QMap<std::string, CommandSet> &CommandDefinitions() const { return m_commandDefinitions; }

protected:
    void Initialize();

    std::vector<char> m_memory;
    QMap<std::string, CommandSet> m_commandDefinitions;
    std::queue<int> m_baudList;
    std::string m_identity;
    DeviceType m_deviceType = DeviceType::dtDevice;
    SerialSettings m_serialSettings;
};

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const Device &device);
