#pragma once

#include "DevicesFound.h"
#include "ParametersList.h"

#include <QString>

class SearchManager;

// Steps the clone, back-up and restore pages share: taking a radio's query into
// and out of its configuration state, filling a device panel template, keeping
// the snapshots of a cloned radio, and showing a parameter list read-only.
// Stateless; the page contents call it.
class CloneSteps
{
public:
    using DevicePtr = DevicesFound::DevicePtr;

    // The radio is reachable through a port (not "NotSet").
    static bool HasPort(const DevicePtr &device);
    static QString PortOf(const DevicePtr &device);
    // Hands evBeginConfigure or evFinished to the radio's query; nothing without a port.
    static void BeginConfigure(SearchManager *manager, const DevicePtr &device);
    static void Finish(SearchManager *manager, const DevicePtr &device);

    // The MAC address as blank-separated hexadecimal pairs.
    static QString MacText(const std::vector<char> &mac);
    // "TQ6680" for a peer, else "Client: TQ6620" or "Server: TQ6620".
    static QString PartTitle(Device &device);
    // %ROLE%, %PARTTITLE%, %MAC% and %BAUD% of a template filled from `device` (every
    // occurrence; texts from the radio are escaped). `role` replaces %ROLE%.
    static QString FillPanel(QString html, Device &device, const QString &role);
    // The template without its role row (for a peer, whose role is not a choice).
    static QString WithoutRoleRow(QString html);

    // The list with every item offered for reading only.
    static ParametersList ReadOnly(ParametersList list);

    // Keeps a snapshot of a cloned radio: its print layout in "./<mac>Server.txt" and its
    // image in the log folder as "<mac>Server.prf". The profile's path, empty when not written.
    static QString SaveSnapshot(const DevicePtr &device);
};
