// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/DevicesFound.h>

#include "Device.h"
#include <tunewright/engine/SearchManager.h>

namespace {

// Keeps the radios found so far in a map from serial port name to device and selected flag, and
// answers which of them to go on with. Radios enter through Add, and AddSource or AddTarget moves
// them out of the map into one of two lists, so a radio moved out is no longer found by its port.
// FoundDevice settles on one radio from the number of entries, the port asked for and the
// selection. The stream operator prints the map and both lists.
const char *const entryIndent = "                :  port = ";

void PrintDevice(std::ostream &os, const sharedptr::SharedPtr<Device> &device)
{
    if (!device) {
        os << "(no radio)\n; mac = \n";
        return;
    }
    os << *device;
    os << "; mac = " << Device::MacText(device->MacAddress()) << '\n';
}

} // namespace

void DevicesFound::Add(SerialSettings settings, Device *device, bool selected)
{
    DeviceEntry entry;
    // The raw pointer passes into a shared pointer here, so the caller must not delete it or add
    // it again.
    entry.device = DevicePtr(device);
    entry.selected = selected;
    m_devices.insert(QString::fromStdString(settings.PortName()), entry);
}

bool DevicesFound::Contains(QString port) const
{
    return m_devices.contains(port);
}

QList<QString> DevicesFound::Ports() const
{
    return m_devices.keys();
}

QList<DeviceEntry> DevicesFound::Entries() const
{
    return m_devices.values();
}

DeviceEntry DevicesFound::Entry(QString port) const
{
    return m_devices.value(port, DeviceEntry());
}

// With one entry the port is not compared: that radio is returned whatever was asked for. With
// entries on A and B, asking for C gives B if B alone is selected, and a null pointer if both or
// neither are.
DevicesFound::DevicePtr DevicesFound::FoundDevice(QString port) const
{
    if (m_devices.size() == 1)
        return m_devices.first().device;
    if (m_devices.size() >= 2 && m_devices.contains(port))
        return m_devices.value(port).device;
    // Several radios, one of them chosen: that is the radio the workflow goes on with.
    if (SelectedCount() == 1) {
        for (const DeviceEntry &entry : m_devices) {
            if (entry.selected)
                return entry.device;
        }
    }
    return DevicePtr();
}

SerialSettings DevicesFound::Settings(QString port) const
{
    auto it = m_devices.constFind(port);
    if (it == m_devices.constEnd() || !it->device)
        return SerialSettings::Invalid;
    return it->device->SerialSets();
}

QList<QString> DevicesFound::DropUnreachable(const SearchManager &manager)
{
    const QList<QString> present = SerialSettings::AvailableSerialPorts();
    QList<QString> dropped;
    // keys() returns a list of its own, so removing entries inside the loop does not disturb it.
    for (const QString &port : m_devices.keys()) {
        // Only a radio some search found through the manager can be known to be gone.
        if (manager.FindQueryDevice(port) && (!present.contains(port) || !manager.Reachable(port))) {
            m_devices.remove(port);
            dropped << port;
        }
    }
    return dropped;
}

void DevicesFound::Select(QString port, bool selected)
{
    auto it = m_devices.find(port);
    if (it != m_devices.end())
        it->selected = selected;
}

bool DevicesFound::IsSelected(QString port) const
{
    auto it = m_devices.constFind(port);
    return it != m_devices.constEnd() && it->selected;
}

int DevicesFound::SelectedCount() const
{
    int count = 0;
    for (const DeviceEntry &entry : m_devices)
        if (entry.selected)
            ++count;
    return count;
}

void DevicesFound::RemoveAll()
{
    m_devices.clear();
}

// Finds the entry by the port the device reports, not by comparing pointers. A device whose port
// is not in the map is refused, and the list stays as it was.
bool DevicesFound::MoveOut(const DevicePtr &device, QList<DevicePtr> &into)
{
    if (!device)
        return false;
    const QString port = QString::fromStdString(device->SerialSets().PortName());
    if (!m_devices.contains(port))
        return false;
    into.append(device);
    m_devices.remove(port);
    return true;
}

void DevicesFound::AddSource(DevicePtr device)
{
    MoveOut(device, m_sources);
}

void DevicesFound::AddTarget(DevicePtr device)
{
    MoveOut(device, m_targets);
}

bool DevicesFound::InSources(DevicePtr device) const
{
    if (!device)
        return false;
    // Compared by MAC address, so a second Device object for the same radio still counts as a
    // source.
    const std::vector<char> mac = device->MacAddress();
    for (const DevicePtr &source : m_sources)
        if (source && source->MacAddress() == mac)
            return true;
    return false;
}

std::ostream &operator<<(std::ostream &os, DevicesFound &found)
{
    // Ports and entries are paired by index below, which holds because keys() and values() list
    // the map in the same order.
    const QList<DeviceEntry> entries = found.Entries();
    const QList<QString> ports = found.Ports();
    os << "DevicesFound:  count = " << entries.size() << '\n';
    os << "    Devices: " << entries.size() << '\n';
    for (int i = 0; i < entries.size(); ++i) {
        os << entryIndent << ports.at(i).toStdString() << "; selected = " << (entries.at(i).selected ? 1 : 0) << ' ';
        PrintDevice(os, entries.at(i).device);
    }
    const QList<DevicesFound::DevicePtr> sources = found.Sources();
    os << "    Sources: " << sources.size() << '\n';
    for (const auto &source : sources) {
        os << entryIndent << (source ? source->SerialSets().PortName() : std::string()) << ' ';
        PrintDevice(os, source);
    }
    const QList<DevicesFound::DevicePtr> targets = found.Targets();
    os << "    Targets: " << targets.size() << '\n';
    for (const auto &target : targets) {
        os << entryIndent << (target ? target->SerialSets().PortName() : std::string()) << ' ';
        PrintDevice(os, target);
    }
    return os;
}
