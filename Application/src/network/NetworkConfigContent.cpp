// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/NetworkConfigContent.h"
#include "frame/HtmlFile.h"

#include <tunewright/engine/ConfigurationWriter.h>
#include <tunewright/engine/NetworkRules.h>
#include "config/ConfirmationSideBar.h"
#include "config/ParametersTable.h"
#include <tunewright/engine/SearchManager.h>

#include <string>

// Status text the constructor shows on the page of a further radio when the set holds no source to
// match it to.
const char *const NetworkConfigContent::noSourceText =
    "<p><b>The first radio of this network has not been configured.</b></p>"
    "<p>Press <b>Home</b> and start the network set-up again with the first radio.</p>";

namespace {

// Hidden and read-only unless a caller opens it up.
template <typename T>
void Fixed(ParameterItem<T> &item, T value)
{
    // All four fields are set, so nothing of the item's earlier state remains. A caller that wants
    // an item editable or shown has to say so after this call, since the call resets both flags.
    item.value = std::move(value);
    item.editable = false;
    item.shown = false;
    item.toRadio = true;
}

} // namespace

ParametersList NetworkConfigContent::BuildParameters(const NetworkRadio &radio, Device &device, const Device *source)
{
    ParametersList list;
    Fixed(list.identity, device.Identity());
    Fixed(list.macAddress, device.MacAddress());
    // networkType is dereferenced without a test, so each table entry has to point to a network
    // type.
    const NetworkRules::Addressing addressing = NetworkRules::For(*radio.networkType, radio.role);
    Fixed(list.role, radio.role);
    Fixed(list.broadcast, addressing.broadcast);
    Fixed(list.autoDestination, addressing.autoDestination);
    // A missing source is treated like a first radio. The baud rate starts as the prompt text, not
    // a rate, and is opened for the user to pick one. System ID and channel are drawn at random,
    // while parity and destination keep the device's own values.
    if (radio.first || !source) {
        Fixed(list.baudRate, std::string(ParametersTable::selectBaudText));
        list.baudRate.editable = true;
        list.baudRate.shown = true;
        Fixed(list.systemId, RandomSystemId());
        Fixed(list.rfChannel, RandomChannel(device));
        Fixed(list.parity, device.ParityMode());
        // Editable but still hidden: Fixed has left `shown` false for these three.
        list.systemId.editable = list.rfChannel.editable = list.parity.editable = true;
        Fixed(list.destinationAddress, device.DestinationAddress());
    } else {
        // A further radio copies the first one's settings and none of them is editable, so the two
        // cannot drift apart. Only the baud rate is shown.
        Fixed(list.baudRate, source->BaudRate());
        list.baudRate.shown = true;
        Fixed(list.systemId, source->SystemId());
        Fixed(list.rfChannel, source->RfChannel());
        Fixed(list.parity, source->ParityMode());
        // Example: where the rules link the destination, a server configured after its client gets
        // the client's MAC address; otherwise the radio keeps the destination it already has.
        Fixed(list.destinationAddress,
              addressing.destinationIsLinked ? source->MacAddress() : device.DestinationAddress());
    }
    // The spare item is the only one set here that is kept from the radio.
    list.spare.value = 0;
    list.spare.editable = list.spare.shown = list.spare.toRadio = false;
    return list;
}

// m_radio is a reference, not a copy, so the table entry has to outlive the content. The static
// entries of the derived classes do.
NetworkConfigContent::NetworkConfigContent(NavigationContainer &container, DevicesFound *set, SearchManager *manager,
                                           const NetworkRadio &radio, bool selectorFlag, QWidget *parent)
    : BaseConfigContent(container, set, manager, radio.first, selectorFlag, parent), m_radio(radio)
{
    LoadTitle(radio.title);
    LoadStatusTemplate(HtmlFile::Path("ConfigStatusSuccess.html"));
    LoadErrorTemplate(HtmlFile::Path("ConfigStatusError.html"));
    LoadInformation(radio.information);
    LoadDialogText(radio.dialogText);

    const DevicePtr device = SelectedDevice();
    // With no device selected the texts are loaded, but no parameters are built.
    if (!device)
        return;
    if (radio.first) {
        ReplaceParameters(BuildParameters(radio, *device, nullptr));
        SetWriteMode(false);
        ShowFileSelector(false);
        return;
    }
    const QList<DevicePtr> sources = m_found->Sources();
    // The list is tested for being empty before first() is called, because first() on an empty
    // QList is undefined.
    if (sources.isEmpty() || !sources.first()) {
        // Matching needs the first radio; without it nothing may be written.
        SetWriteMode(false);
        ShowAdvancedButton(false);
        ShowFileSelector(false);
        SetStatus(noSourceText);
        return;
    }
    // The raw pointer is valid for the call because the local list still holds the shared one.
    ReplaceParameters(BuildParameters(radio, *device, sources.first().get()));
    SetWriteMode(true);
    ShowAdvancedButton(false);
    ShowFileSelector(false);
}

void NetworkConfigContent::OnEnter(TransitionEvent &)
{
    const DevicePtr device = SelectedDevice();
    if (!HasPort(device))
        return;
    SideBar()->UpdateEntry(PortOf(device), device->SerialSets());
}

void NetworkConfigContent::OnExit(TransitionEvent &event)
{
    // Comes before every early return, so the writer is cancelled in both directions, with or
    // without a device, and before the port may be closed.
    Writer()->Cancel();
    const DevicePtr device = SelectedDevice();
    if (!HasPort(device))
        return;
    const QString port = PortOf(device);
    SideBar()->UpdateEntry(port, device->SerialSets());
    SaveConfigurationCopy(device);
    // A step back ends here: the port is not closed by this method and the radio is recorded
    // neither as source nor as target.
    if (event.direction != TransitionEvent::Forward)
        return;
    if (m_radio.closePort)
        m_manager->ClosePort(port);
    // This record links the pages: the constructor of a further radio's page reads
    // Sources().first(). In a point-to-point network the client is added as source here, and the
    // server page then matches its radio to it.
    if (m_radio.first)
        m_found->AddSource(device);
    else
        m_found->AddTarget(device);
    m_found->CheckFlags(m_radio.checkFlags);
}

// Example: the point-to-point server entry sets the flag and loses its left button after writing;
// the client entry leaves it in place.
void NetworkConfigContent::AfterWrite()
{
    if (m_radio.hideBackAfterWrite)
        LeftHide();
}
