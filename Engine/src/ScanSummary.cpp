// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/ScanSummary.h>

#include <tunewright/engine/DevicesFound.h>

// Turns the outcome of a port scan into one message key and a flag that tells whether the user may
// go forward. Classify() starts from success, and each check asked for by the flags of
// DevicesFound can overwrite that through Fail(), so the order of the checks decides which key
// survives. The overload that also takes the port results refines the case where nothing was
// found: it tells missing ports and missing permission apart from a plain empty result.
const char *const ScanSummary::NoDevicesFound = "NoDevicesFound";
const char *const ScanSummary::DeviceSelectionSuccess = "DeviceSelectionSuccess";
const char *const ScanSummary::NoDevicesSelected = "NoDevicesSelected";
const char *const ScanSummary::TooManyDevices = "TooManyDevices";
const char *const ScanSummary::SameRadio = "SameRadio";
const char *const ScanSummary::DiffRadSameMdl = "DiffRadSameMdl";
const char *const ScanSummary::NoPermission = "NoPermission";
const char *const ScanSummary::NoSerialPort = "NoSerialPort";

namespace {

// Sets key and flag together, so a failure key cannot be left with the way forward open. A later
// call replaces an earlier key.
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
    // Without checks, any number of selected radios from one up is accepted; the limit of exactly
    // one applies below.
    if (flags == 0) {
        if (found.SelectedCount() == 0)
            Fail(summary, NoDevicesSelected);
        return summary;
    }

    // The checks do not stop one another: the last failure decides the text.
    // A checked scan page goes forward with exactly one selected radio: what counts is
    // how many the user selected, not how many answered.
    const int selected = found.SelectedCount();
    {
        if (selected == 0)
            Fail(summary, NoDevicesSelected);
        else if (selected >= 2)
            Fail(summary, TooManyDevices);
    }

    // The radios the workflow will work on: the selected ones, or all while none is.
    QList<QString> ports;
    for (const QString &port : found.Ports()) {
        // With nothing selected the later checks still run over all radios, so SameRadio can
        // replace NoDevicesSelected.
        if (selected == 0 || found.IsSelected(port))
            ports.append(port);
    }
    if (flags & ckNotSource) {
        for (const QString &port : ports) {
            if (found.InSources(found.Entry(port).device)) {
                Fail(summary, SameRadio);
                break;
            }
        }
    }

    if (flags & ckNotTarget) {
        const QList<DevicesFound::DevicePtr> targets = found.Targets();
        bool hit = false;
        for (const QString &port : ports) {
            const DevicesFound::DevicePtr radio = found.Entry(port).device;
            if (!radio)
                continue;
            for (int i = targets.size() - 1; i >= 0 && !hit; --i) {
                const DevicesFound::DevicePtr &target = targets.at(i);
                // Two objects may stand for one radio, so equal contents count as well as the same
                // pointer. Empty targets are skipped.
                hit = target && (target.get() == radio.get() || *radio == *target);
            }
            if (hit) {
                Fail(summary, SameRadio);
                break;
            }
        }
    }

    // Both bits ask for the same test: a radio whose Mode() is true, a client, is refused under
    // the SameRadio key.
    for (const int bit : {int(ckClientA), int(ckClientB)}) {
        if (!(flags & bit))
            continue;
        for (const QString &port : ports) {
            const DevicesFound::DevicePtr radio = found.Entry(port).device;
            if (radio && radio->Mode()) {
                Fail(summary, SameRadio);
                break;
            }
        }
    }

    if (flags & ckSameModel) {
        for (const DevicesFound::DevicePtr &source : found.Sources()) {
            if (!source)
                continue;
            const std::string model = source->Model();
            for (const QString &port : ports) {
                const DevicesFound::DevicePtr radio = found.Entry(port).device;
                // The source's model only has to occur within the radio's: source "X1" accepts
                // "X1-200", but source "X1-200" refuses "X1". An empty source model matches any
                // radio.
                if (radio && radio->Model().find(model) == std::string::npos) {
                    Fail(summary, DiffRadSameMdl);
                    summary.radio = QString::fromStdString(source->Family());
                    // Leaves only the loop over ports. The remaining sources are still checked, so
                    // with several mismatches the family of the last one is reported.
                    break;
                }
            }
        }
    }
    return summary;
}

ScanSummary ScanSummary::Classify(const DevicesFound &found, const QList<RadioSearch::PortResult> &results)
{
    ScanSummary summary = Classify(found);
    if (found.Count() > 0)
        return summary;
    if (results.isEmpty()) {
        Fail(summary, NoSerialPort);
        return summary;
    }
    // One port without permission is enough to change the key, and all such ports are listed for
    // the message. If there is none, NoDevicesFound from the first overload stands.
    for (const RadioSearch::PortResult &result : results) {
        if (result.outcome == RadioSearch::PortOutcome::NoPermission)
            summary.ports << result.port;
    }
    if (!summary.ports.isEmpty())
        Fail(summary, NoPermission);
    return summary;
}
