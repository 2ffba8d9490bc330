// SPDX-License-Identifier: GPL-3.0-or-later
#include "Profile.h"

#include "Device.h"
#include "PortwiseLog.h"
#include "SafeFile.h"
#include "Utilities.h"

#include <QFile>

namespace {

// InitializePropertyNames enters these in m_propertyNames, with the same text as key and as value.
const char *const kPropertyNames[] = {"Mode", "ParityMode", "RTSMode", "RFPower", "BaudRate"};

// Power codes of image byte 0x63.
constexpr unsigned kPowerFull = 0x50;
constexpr unsigned kPowerHalf = 0x0A;
constexpr unsigned kPowerQuarter = 0x07;
constexpr unsigned kPowerLow = 0x01;

// These are the two texts ReadFlag accepts, so a flag written by StoreProfile reads back
// unchanged.
const char *Word(bool on)
{
    return on ? "true" : "false";
}

// A flag whose text is neither word keeps its value.
void ReadFlag(const std::string &text, bool &flag)
{
    if (text == "true")
        flag = true;
    else if (text == "false")
        flag = false;
}

} // namespace

Profile::Profile()
{
    InitializePropertyNames();
}

// Takes a snapshot: mode and power are converted to text, then the values are repeated in one
// XmlElement, because operator== compares m_elements and not the fields.
Profile::Profile(Device &device)
    : m_mac(device.MacAddress()), m_mode(ConvertMode(device.Mode())), m_modemMode(device.ModemMode()),
      m_parityMode(device.ParityMode()), m_rtsMode(device.RTSEnable()), m_baudRate(device.BaudRate()),
      m_rfPower(ConvertPower(device.RfPower()))
{
    InitializePropertyNames();
    XmlElement element(QStringLiteral("Profile"));
    element.AddProperty("Mode", m_mode);
    element.AddProperty("ParityMode", Word(m_parityMode));
    element.AddProperty("RTSMode", Word(m_rtsMode));
    element.AddProperty("RFPower", m_rfPower);
    element.AddProperty("BaudRate", m_baudRate);
    element.AddProperty("ModemMode", Word(m_modemMode));
    m_elements.push_back(element);
}

// Members are copied by name here and in operator=, so a new field must be added to both or a copy
// will lack it.
Profile::Profile(const Profile &other)
    : m_mac(other.m_mac), m_mode(other.m_mode), m_modemMode(other.m_modemMode), m_parityMode(other.m_parityMode),
      m_rtsMode(other.m_rtsMode), m_baudRate(other.m_baudRate), m_rfPower(other.m_rfPower),
      m_elements(other.m_elements), m_propertyNames(other.m_propertyNames)
{}

Profile &Profile::operator=(const Profile &other)
{
    if (this != &other) {
        m_mac = other.m_mac;
        m_mode = other.m_mode;
        m_modemMode = other.m_modemMode;
        m_parityMode = other.m_parityMode;
        m_rtsMode = other.m_rtsMode;
        m_baudRate = other.m_baudRate;
        m_rfPower = other.m_rfPower;
        m_elements = other.m_elements;
        m_propertyNames = other.m_propertyNames;
    }
    return *this;
}

void Profile::InitializePropertyNames()
{
    for (const char *name : kPropertyNames)
        m_propertyNames.insert(name, QString::fromLatin1(name));
}

// Codes other than the first three, 0x01 and unknown ones such as 0x02 alike, read as "Low Power".
// OverwriteDeviceProfile compares against these same texts to get back to a code, so the two must
// change together.
std::string Profile::ConvertPower(unsigned code)
{
    switch (code) {
    case kPowerFull:
        return "Full Power";
    case kPowerHalf:
        return "Half Power";
    case kPowerQuarter:
        return "Quarter Power";
    default:
        return "Low Power";
    }
}

// operator<< compares the result with this placeholder to print an empty MAC, so the text has to
// stay the same in both places.
std::string Profile::Mac() const
{
    if (m_mac.empty())
        return "UnkonwnDevice";
    return Utilities::ConvertToString(m_mac, 0, 0xFFFFFFFFu, true);
}

// Writes the current fields, not m_elements, and leaves out the MAC. The document is finished in
// memory before SafeFile::Write gets it, and a failed write is logged and returned as false.
bool Profile::StoreProfile(std::string path)
{
    QByteArray text;
    QXmlStreamWriter writer(&text);
    // Formatting puts whitespace-only text between the tags; ReadElement expects it and stores no
    // property for it.
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(8);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Profile"));
    writer.writeTextElement(QStringLiteral("Mode"), QString::fromStdString(m_mode));
    writer.writeTextElement(QStringLiteral("ParityMode"), Word(m_parityMode));
    writer.writeTextElement(QStringLiteral("RTSMode"), Word(m_rtsMode));
    writer.writeTextElement(QStringLiteral("ModemMode"), Word(m_modemMode));
    writer.writeTextElement(QStringLiteral("RFPower"), QString::fromStdString(m_rfPower));
    writer.writeTextElement(QStringLiteral("BaudRate"), QString::fromStdString(m_baudRate));
    writer.writeEndElement();
    writer.writeEndDocument();
    QString error;
    if (!SafeFile::Write(QString::fromStdString(path), text, error)) {
        TW_LOG(lcRadio, logError, "Profile not written: " << error.toStdString());
        return false;
    }
    return true;
}

// Expects the reader on a start tag and consumes up to the end tag of the same name. For a Profile
// tag holding a Mode tag with the text X, the first line break names the element "Profile", the
// Mode tag sets child, and X becomes the property Mode = X. Malformed input makes atEnd() true,
// which ends the loop; LoadProfile then sees the error.
XmlElement Profile::ReadElement(QXmlStreamReader &reader)
{
    const QString name = reader.name().toString();
    XmlElement element;
    element.AddAttributes(reader.attributes());
    bool named = false;
    std::string child;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && reader.name() == name)
            break;
        if (token == QXmlStreamReader::StartElement) {
            child = reader.name().toString().toStdString();
        } else if (token == QXmlStreamReader::Characters) {
            QString text = reader.text().toString();
            // remove() also takes out line breaks inside the text, which trimmed() would keep:
            // "Half", a line break and "Power" become "HalfPower".
            text.remove(QLatin1Char('\n'));
            text.remove(QLatin1Char('\r'));
            text = text.trimmed();
            if (!text.isEmpty()) {
                element.AddProperty(child, text.toStdString());
            } else if (!named) {
                // The name is given through the constructor, so the properties gathered so far
                // have to be carried over to the new element.
                XmlElement renamed(name);
                for (const auto &property : element.Properties())
                    renamed.AddProperty(property.first, property.second);
                element = renamed;
                named = true;
            }
        }
    }
    return element;
}

// Nothing in the profile changes unless the whole file parses: elements gather in a local vector,
// are appended to m_elements, and then set the fields.
bool Profile::LoadProfile(std::string path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        TW_LOG(lcRadio, logError, "LoadProfile could not open: " << path);
        return false;
    }
    QXmlStreamReader reader(&file);
    // Elements of a broken file are kept out, so they cannot steer a later load.
    std::vector<XmlElement> read;
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            read.push_back(ReadElement(reader));
    }
    if (reader.hasError()) {
        TW_LOG(lcRadio, logError, "Error occurred: " << reader.errorString().toStdString() << '\n');
        return false;
    }
    file.close();
    // New elements go after those of earlier loads and the loop runs from the oldest, so a later
    // Mode replaces an earlier one, while an empty value leaves what is already there.
    m_elements.insert(m_elements.end(), read.begin(), read.end());

    for (const XmlElement &element : m_elements) {
        const auto value = [&element](const char *name) { return element.GetPropertyValue(name); };
        if (!value("Mode").empty())
            m_mode = value("Mode");
        if (!value("ParityMode").empty())
            ReadFlag(value("ParityMode"), m_parityMode);
        if (!value("RTSMode").empty())
            ReadFlag(value("RTSMode"), m_rtsMode);
        if (!value("ModemMode").empty())
            ReadFlag(value("ModemMode"), m_modemMode);
        if (!value("RFPower").empty())
            m_rfPower = value("RFPower");
        if (!value("BaudRate").empty())
            m_baudRate = value("BaudRate");
    }
    return true;
}

// A power text other than the four known ones leaves the device's power code alone. Mode and
// parity mode are not passed on.
void Profile::OverwriteDeviceProfile(Device *device)
{
    if (!device)
        return;
    device->BaudRate(m_baudRate);
    device->RTSEnable(m_rtsMode);
    device->ModemMode(m_modemMode);
    // The radio takes power codes, not level numbers.
    if (m_rfPower == "Full Power")
        device->RfPower(kPowerFull);
    else if (m_rfPower == "Half Power")
        device->RfPower(kPowerHalf);
    else if (m_rfPower == "Quarter Power")
        device->RfPower(kPowerQuarter);
    else if (m_rfPower == "Low Power")
        device->RfPower(kPowerLow);
    device->BaudRate(m_baudRate);
}

// Two profiles with equal fields can still differ: loading one file twice leaves two elements,
// loading it once leaves one.
bool Profile::operator==(const Profile &other) const
{
    return m_elements == other.m_elements;
}

std::ostream &operator<<(std::ostream &os, const Profile &profile)
{
    os << "Profile class: " << '\n';
    os << "    MAC: " << (profile.Mac() == "UnkonwnDevice" ? std::string() : profile.Mac()) << '\n';
    os << "    Mode: " << profile.Mode() << '\n';
    os << "    Parity Mode: " << (profile.ParityMode() ? 1 : 0) << '\n';
    os << "    RTS Mode: " << (profile.RTSMode() ? 1 : 0) << '\n';
    os << "    Modem Mode: " << (profile.ModemMode() ? 1 : 0) << '\n';
    os << "    RF Power: " << profile.RFPower() << '\n';
    return os;
}
