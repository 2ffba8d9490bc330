#pragma once

#include <QString>

class DevicesFound;

// Judges whether the radios found and selected by a scan suit the workflow,
// from the found set's check flags. A value computed on demand; the scan
// content turns it into a summary text and the forward button's state.
struct ScanSummary
{
    // Check flag bits chosen by the workflows.
    enum tagCheckFlags : int {
        ckNotSource = 1,
        ckNotTarget = 2,
        ckClientA = 4,
        ckClientB = 8,
        ckSameModel = 16,
        ckOneRadio = 32,
    };

    // Summary text keys.
    static const char *const NoDevicesFound;
    static const char *const DeviceSelectionSuccess;
    static const char *const NoDevicesSelected;
    static const char *const TooManyDevices;
    static const char *const SameRadio;
    static const char *const DiffRadSameMdl;

    // The key of the last failed check, or the success key when none failed.
    QString key;
    // For DiffRadSameMdl: the family text of the source the radios do not match.
    QString radio;
    // Whether the wizard may go forward.
    bool forward = false;

    static ScanSummary Classify(const DevicesFound &found);
};
