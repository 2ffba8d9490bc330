// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Device.h"
#include "ParametersList.h"
#include "portwise_export.h"

#include <QString>

#include <initializer_list>
#include <list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The Mirel radio family: the meaning of the 256-byte memory image (where each
// parameter lives), the command catalogue and the batches built from it, and the
// hex-dump profile format. The four model classes derive from it.
class PORTWISE_EXPORT MirelDevice : public Device
{
public:
    enum SupportedProduct : int { spTq6620 = 0, spTq6680 = 1, spWn318 = 2, spHj5530 = 3 };

    static const int MemorySize;
    static std::list<SupportedProduct> supportedProducts;

    MirelDevice(std::string file, int line);
    MirelDevice(const MirelDevice &other) = default;
    MirelDevice &operator=(const MirelDevice &other) = default;
    ~MirelDevice() override;

    bool operator==(const Device &other) const override;

    BatchList CreatePing() override;
    BatchList Ident() override;
    BatchList Reset() override;
    BatchList HardReset() override;
    std::string Identity() override;
    std::vector<char> MacAddress() const override;
    using Device::BaudRate;
    std::string Firmware() const override;
    std::string Family() const override;
    std::string Model() const override;
    // The model as people know it: the Mirel part of the model class ("TQ6620" for a
    // TQ6620 and for the PK6620 built on it), for every text that names a model.
    std::string ModelName() const { return ModelName(Model()); }
    // The same for a model text (`Model()` of a radio or profile): "6620" gives "TQ6620";
    // an unknown text is given back as it is.
    static std::string ModelName(const std::string &model);
    BatchList Abort() override;
    void Mode(bool client) override;
    bool Mode() const override;
    void ModemMode(bool on) override;
    bool ModemMode() const override;
    void ParityMode(bool on) override;
    bool ParityMode() const override;
    void RfChannel(unsigned channel) override;
    unsigned RfChannel() const override;
    unsigned RfChannelRange() const override;
    unsigned RfChannelOffset() const override;
    void RfPower(unsigned power) override;
    unsigned RfPower() const override;
    void SystemId(unsigned id) override;
    unsigned SystemId() const override;
    void FullDuplex(bool on) override;
    bool FullDuplex() const override;
    void DataEncryptionEnable(bool on) override;
    bool DataEncryptionEnable() const override;
    void DataEncryptionKey(std::vector<char> key) override;
    std::vector<char> DataEncryptionKey() const override;
    void TransmitRetries(unsigned retries) override;
    unsigned TransmitRetries() const override;
    void BroadcastAttempts(unsigned attempts) override;
    unsigned BroadcastAttempts() const override;
    void AutoDestination(bool on) override;
    bool AutoDestination() const override;
    void DestinationAddress(std::vector<char> address) override;
    std::vector<char> DestinationAddress() const override;
    void RTSEnable(bool on) override;
    bool RTSEnable() const override;
    unsigned DeviceSetupScript() const override;
    BatchList WriteRadioEE(bool inQuarters) override;
    BatchList Loopback() override;

    operator QString() override;

    BatchList ReadMacAddress();
    BatchList WriteRadioEEInHalves();
    BatchList WriteRadioEEInQuarters();
    BatchList WriteFirstQuarterRadio();
    // The write of `count` bytes of the image from `address` ("CC C1 address count data"),
    // expecting the radio's echo of address, count and last byte; empty for no bytes or
    // when the image has no such bytes.
    CommandSet WriteBlock(const std::string &name, unsigned address, unsigned count) const;

    // Derivations on an image that is not (yet) inside a device object.
    static std::string Identity(const std::vector<char> &image);
    static std::string Family(const std::vector<char> &image);

    // A peer radio has no client or server role. Answered from the family text, so the
    // query's placeholder radio, whatever its class, answers as the model it holds.
    bool CheckIfPeer() const;
    // The same answer from a family or model text ("TQ6680", "PK6680", "6680").
    static bool IsPeerFamily(const std::string &family);
    void DumpRaw(std::string path);

protected:
    void InitializeCommandDefinitions() override;
    // The two entries every model adds to the base catalogue: "ReadTemp" and "ReadEEProm".
    void AddModelCommandDefinitions();
    void InitializeBaudList() override;
    std::vector<char> RetrieveMemoryValue(unsigned address, unsigned length) const override;
    void PutMemoryValue(unsigned address, std::vector<char> bytes) override;

    static std::ostringstream ConvertDeviceToString(MirelDevice &device);

    // Helpers for the models' baud-rate coding at 0x42 (timing byte at 0x58).
    using BaudMap = std::map<std::string, std::vector<char>>;
    // Baud codes at 0x42: the TQ radios' table and the one of the HJ5530 and 318 series.
    static const BaudMap &TqBaudCodes();
    static const BaudMap &HjBaudCodes();
    void SetBaudRate(const BaudMap &map, const std::string &text, bool writeTiming);
    std::string GetBaudRate(const BaudMap &map, bool trace) const;
    // Read-modify-write of one bit of one byte.
    void SetBit(unsigned address, unsigned char mask, bool on);
    bool GetBit(unsigned address, unsigned char mask) const;
    void SetByte(unsigned address, unsigned value);
    // The byte at `address`, 0 when not accessible.
    unsigned char GetByte(unsigned address) const;
    bool HasByte(unsigned address) const;

private:
    static std::string HexDump(const std::vector<char> &image);
    CommandSet Catalogue(const std::string &name) const;
    // Copies of the named catalogue entries, in order, as one batch.
    Batch CatalogueBatch(std::initializer_list<const char *> names) const;
    static BatchList ListOf(std::initializer_list<Batch> batches);
    BatchList WriteBlocks(const std::vector<std::pair<std::string, unsigned>> &blocks, unsigned count);
};

// Reads a hex dump written by MirelDevice::DumpRaw back into an image. Anything
// that is not a 16-row dump gives an empty image.
PORTWISE_EXPORT std::vector<char> FileToMirelDeviceMemory(QString path);

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const MirelDevice &device);
