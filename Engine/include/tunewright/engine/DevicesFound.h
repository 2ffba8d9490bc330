// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/DeviceEntry.h>
#include "SerialSettings.h"

#include <QList>
#include <QMap>
#include <QString>

#include <ostream>

class SearchManager;

// The radios that searches have found, keyed by port name, each with a
// selection mark, plus the sources and targets a workflow has dealt with.
// One set lives for the whole run, owned by the page factory; pages share it.
class DevicesFound
{
public:
    using DevicePtr = sharedptr::SharedPtr<Device>;

    DevicesFound() = default;
    DevicesFound(const DevicesFound &other) = default;
    DevicesFound &operator=(const DevicesFound &other) = default;
    ~DevicesFound() = default;

    // Takes ownership of `device`; an entry of the same port is replaced.
    void Add(SerialSettings settings, Device *device, bool selected);
    bool Contains(QString port) const;
    QList<QString> Ports() const;
    QList<DeviceEntry> Entries() const;
    // A copy of the port's entry; an unknown port gives a null radio, not selected.
    DeviceEntry Entry(QString port) const;
    // The only radio whatever `port` is, the port's radio among several, the one
    // selected radio among several for another port, else null.
    DevicePtr FoundDevice(QString port) const;
    SerialSettings Settings(QString port) const;

    void Select(QString port, bool selected);
    bool IsSelected(QString port) const;
    int SelectedCount() const;
    int Count() const { return m_devices.size(); }
    void RemoveAll();
    // Drops the port's entry, if any.
    void Remove(QString port) { m_devices.remove(port); }
    // Drops the radios that are gone since the manager's search found them: their port is
    // no longer there, or their query lost them (a port unplugged and plugged in again).
    // The ports dropped; empty when every radio is still there.
    QList<QString> DropUnreachable(const SearchManager &manager);

    // Records the radio and moves it out of the devices, only while its port is in the set.
    void AddSource(DevicePtr device);
    void AddTarget(DevicePtr device);
    QList<DevicePtr> Sources() const { return m_sources; }
    QList<DevicePtr> Targets() const { return m_targets; }
    void ClearSources() { m_sources.clear(); }
    void ClearTargets() { m_targets.clear(); }
    // Sources, targets and every radio: what leaving a workflow does.
    void Empty()
    {
        ClearSources();
        ClearTargets();
        RemoveAll();
    }

    // A profile chosen before the restore workflow began (from the history); the restore
    // page offers it once its radio is selected.
    void PresetProfile(const QString &path) { m_presetProfile = path; }
    QString TakePresetProfile()
    {
        const QString path = m_presetProfile;
        m_presetProfile.clear();
        return path;
    }

    int CheckFlags() const { return m_checkFlags; }
    void CheckFlags(int flags) { m_checkFlags = flags; }

    // True when a source has the same MAC address bytes.
    bool InSources(DevicePtr device) const;

private:
    bool MoveOut(const DevicePtr &device, QList<DevicePtr> &into);

    QMap<QString, DeviceEntry> m_devices;
    QList<DevicePtr> m_targets;
    QList<DevicePtr> m_sources;
    int m_checkFlags = 0;
    QString m_presetProfile;
};

std::ostream &operator<<(std::ostream &os, DevicesFound &found);
