/*
 * Turns the state of a scan into a text key and a decision whether the user may go forward.
 * Classify assumes success, then lets each check picked by the flags overwrite that through Fail,
 * so the order of the checks sets which message wins. An empty scan is answered before the flags
 * are read.
 */
#include "ScanSummary.h"

#include "DevicesFound.h"

const char *const ScanSummary::NoDevicesFound = "NoDevicesFound";
const char *const ScanSummary::DeviceSelectionSuccess = "DeviceSelectionSuccess";
const char *const ScanSummary::NoDevicesSelected = "NoDevicesSelected";
const char *const ScanSummary::TooManyDevices = "TooManyDevices";
const char *const ScanSummary::SameRadio = "SameRadio";
const char *const ScanSummary::DiffRadSameMdl = "DiffRadSameMdl";

namespace {

void Fail(ScanSummary &summary, const char *key)
{
    summary.key = QString::fromLatin1(key);
    summary.forward = false;
}

} // namespace

ScanSummary ScanSummary::Classify(const DevicesFound &found)
{
    ScanSummary summary;
    if (found.Count() == 0) {
        Fail(summary, NoDevicesFound);
        return summary;
    }
    summary.key = QString::fromLatin1(DeviceSelectionSuccess);
    summary.forward = true;

    const int flags = found.CheckFlags();
    // Without flags the one demand left is that something is selected.
    if (flags == 0) {
        if (found.SelectedCount() == 0)
            Fail(summary, NoDevicesSelected);
        return summary;
    }

    // The checks do not stop one another: the last failure decides the text.
    if (flags & ckOneRadio) {
        if (found.Count() >= 2)
            Fail(summary, TooManyDevices);
        else if (found.SelectedCount() == 0)
            Fail(summary, NoDevicesSelected);
    }

    const QList<QString> ports = found.Ports();
    if (flags & ckNotSource) {
        for (const QString &port : ports) {
            if (found.InSources(found.FoundDevice(port))) {
                Fail(summary, SameRadio);
                break;
            }
        }
    }

    if (flags & ckNotTarget) {
        const QList<DevicesFound::DevicePtr> targets = found.Targets();
        bool hit = false;
        for (const QString &port : ports) {
            const DevicesFound::DevicePtr radio = found.FoundDevice(port);
            if (!radio)
                continue;
            // A target matches when it is the same object or compares equal to the found radio, so
            // a radio read again into a new object is still recognised. Empty slots are skipped.
            for (int i = targets.size() - 1; i >= 0 && !hit; --i) {
                const DevicesFound::DevicePtr &target = targets.at(i);
                hit = target && (target.get() == radio.get() || *radio == *target);
            }
            if (hit) {
                Fail(summary, SameRadio);
                break;
            }
        }
    }

    // Both bits ask the same question, so either one refuses a scan in which a found radio has its
    // mode set.
    for (const int bit : {int(ckClientA), int(ckClientB)}) {
        if (!(flags & bit))
            continue;
        for (const QString &port : ports) {
            const DevicesFound::DevicePtr radio = found.FoundDevice(port);
            if (radio && radio->Mode()) {
                Fail(summary, SameRadio);
                break;
            }
        }
    }

    if (flags & ckSameModel) {
        const QList<DeviceEntry> entries = found.Entries();
        // The found model must contain the source's model: source 318 accepts a found 318A and
        // refuses 4490. The break leaves only the inner loop, so with several unmatched sources
        // the last one names the radio.
        for (const DevicesFound::DevicePtr &source : found.Sources()) {
            if (!source)
                continue;
            const std::string model = source->Model();
            for (const DeviceEntry &entry : entries) {
                if (entry.device && entry.device->Model().find(model) == std::string::npos) {
                    Fail(summary, DiffRadSameMdl);
                    summary.radio = QString::fromStdString(source->Family());
                    break;
                }
            }
        }
    }
    return summary;
}
