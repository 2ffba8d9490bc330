// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portwise_export.h"

#include "XmlElement.h"

#include <QMap>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <ostream>
#include <string>
#include <vector>

class Device;

// A radio's main operating settings (role, parity, RTS, modem mode, power, baud
// rate, MAC) taken from a device, kept in a small XML file and applied back to a
// device. A plain value owned by its holder; the wizard itself uses hex dumps instead.
class PORTWISE_EXPORT Profile
{
public:
    Profile();
    explicit Profile(Device &device);
    // The stream reader and writer are scratch objects and are not copied.
    Profile(const Profile &other);
    Profile &operator=(const Profile &other);

    std::string Mode() const { return m_mode; }
    void Mode(int role) { m_mode = role == 2 ? "Client" : "Server"; }
    bool ParityMode() const { return m_parityMode; }
    void ParityMode(bool on) { m_parityMode = on; }
    bool RTSMode() const { return m_rtsMode; }
    void RTSMode(bool on) { m_rtsMode = on; }
    bool ModemMode() const { return m_modemMode; }
    void ModemMode(bool on) { m_modemMode = on; }
    std::string RFPower() const { return m_rfPower; }
    void RFPower(std::string power) { m_rfPower = std::move(power); }
    std::string BaudRate() const { return m_baudRate; }
    void BaudRate(std::string baud) { m_baudRate = std::move(baud); }
    std::string Mac() const;
    const std::vector<XmlElement> &Elements() const { return m_elements; }

    bool StoreProfile(std::string path);
    bool LoadProfile(std::string path);
    void OverwriteDeviceProfile(Device *device);

    bool operator==(const Profile &other) const;
    bool operator!=(const Profile &other) const { return !(*this == other); }

    // Power texts and the radio's power codes (image byte 0x63).
    static std::string ConvertPower(unsigned code);
    static std::string ConvertMode(bool client) { return client ? "Client" : "Server"; }

private:
    void InitializePropertyNames();
    XmlElement ReadElement(QXmlStreamReader &reader);

    std::vector<char> m_mac;
    std::string m_mode = "Client";
    bool m_modemMode = false;
    bool m_parityMode = true;
    bool m_rtsMode = true;
    std::string m_baudRate;
    std::string m_rfPower = "Full Power";
    std::vector<XmlElement> m_elements;
    QMap<std::string, QString> m_propertyNames;
    QXmlStreamReader m_reader;
    QXmlStreamWriter m_writer;
};

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const Profile &profile);
