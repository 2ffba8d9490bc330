// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/RadioSearch.h>

#include <QList>
#include <QString>
#include <QStringList>

class DevicesFound;

// Judges whether the radios found and selected by a scan suit the workflow,
// from the found set's check flags. A value computed on demand; the scan
// content turns it into a summary text and the forward button's state.
struct ScanSummary
{
    // Check flag bits chosen by the workflows.
    enum tagCheckFlags : int {
        ckNone = 0,       ///< no checks: any selection goes
        ckNotSource = 1,  ///< not a radio already recorded as a source
        ckNotTarget = 2,  ///< not a radio already recorded as a target
        ckClientA = 4,    ///< not a client
        ckClientB = 8,    ///< not a client (second rule of the same kind)
        ckSameModel = 16, ///< the model of the sources
        ckOneRadio = 32,  ///< exactly one radio selected
    };

    // Summary text keys.
    static const char *const NoDevicesFound;
    static const char *const DeviceSelectionSuccess;
    static const char *const NoDevicesSelected;
    static const char *const TooManyDevices;
    static const char *const SameRadio;
    static const char *const DiffRadSameMdl;
    // Nothing found because this user may not open the ports (`ports` names them).
    static const char *const NoPermission;
    // Nothing found because there is no serial port to search.
    static const char *const NoSerialPort;

    // The key of the last failed check, or the success key when none failed.
    QString key;
    // For DiffRadSameMdl: the family text of the source the radios do not match.
    QString radio;
    // For NoPermission: the ports this user may not open.
    QStringList ports;
    // Whether the wizard may go forward.
    bool forward = false;

    static ScanSummary Classify(const DevicesFound &found);
    // The same after a search that ended with `results` (one per port searched): when it
    // found nothing, tells why when the ports do (none at all, or none this user may open).
    static ScanSummary Classify(const DevicesFound &found, const QList<RadioSearch::PortResult> &results);
};
