// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/DevicesFound.h>
#include "ParametersList.h"

#include <QString>

class FileSelector;
class QWidget;

// Steps the clone, back-up and restore pages share: filling a device panel template, keeping
// the snapshots of a cloned radio, and showing a parameter list read-only.
// Stateless; the page contents call it.
class CloneSteps
{
public:
    using DevicePtr = DevicesFound::DevicePtr;

    // The MAC address as blank-separated hexadecimal pairs.
    static QString MacText(const std::vector<char> &mac);
    // "TQ6680" for a peer, else "Client: TQ6620" or "Server: TQ6620".
    static QString PartTitle(Device &device);
    // A panel template filled from `device` by the radio panel filler, its %PARTTITLE%
    // naming the role as PartTitle does.
    static QString FillPanel(const QString &html, Device &device);
    // The template filled from the radio with its own role; unchanged without a reachable radio.
    static QString FillPanel(const QString &html, const DevicePtr &device);
    // The template without its role row (for a peer, whose role is not a choice).
    static QString WithoutRoleRow(QString html);

    // The list with every item offered for reading only.
    static ParametersList ReadOnly(ParametersList list);
    // The radio's parameters as read, its role included, for reading only.
    static ParametersList AsRead(Device &device);
    // Keeps the parameters table of a content readable beside its status, panel and profile list.
    static void KeepTableRoom(QWidget &content);

    // Points `selector` at the profile folder of `model` and lists that model's profiles,
    // the unusable ones greyed with the reason. False, with nothing listed, when the model
    // text names no folder.
    static bool ListProfilesOf(FileSelector &selector, const QString &model);

    // Keeps a snapshot of a cloned radio in the log folder: its print layout as
    // "<mac>Server.txt" and its image as "<mac>Server.prf". The profile's path, empty when not written.
    static QString SaveSnapshot(const DevicePtr &device);
};
