// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

#include "DeviceFactory.h"
#include "Hj5530Device.h"
#include "Profile.h"
#include "Tq6620Device.h"
#include "Tq6680Device.h"
#include "Wn318Device.h"

#include <memory>
#include <sstream>

namespace {

// Feeds arbitrary bytes to the radio classes as a memory image and aborts when an invariant
// breaks. The first input byte picks how the device is made and the rest becomes its image. The
// device then goes through getters, setters, batch builders, text output and a profile round trip.
// Its image size must be the same after the setters and again after the profile is written back.
size_t Count(BatchList list)
{
    size_t n = 0;
    for (; !list.empty(); list.pop())
        n += list.front().size();
    return n;
}

// Every accessor and builder on an image of any size and content.
void Exercise(MirelDevice &device)
{
    const size_t size = device.Memory().size();
    (void)device.Identity();
    (void)device.Family();
    (void)device.Model();
    (void)device.Firmware();
    (void)device.MacAddress();
    (void)device.DeviceSetupScript();
    (void)device.RfChannelOffset();
    (void)device.RfChannelRange();
    (void)device.CheckIfPeer();
    // Exported before any setter runs, so Import gets values decoded from the fuzzed image itself.
    const ParametersList list = device.Export();
    device.Import(list);
    device.BaudRate(list.baudRate.value);
    device.BaudRate("230400");
    // Negating the current value makes the setter ask for a change whatever the image held.
    device.Mode(!device.Mode());
    device.ModemMode(!device.ModemMode());
    device.ParityMode(!device.ParityMode());
    device.RfChannel(device.RfChannel() + 1);
    device.RfPower(device.RfPower());
    device.SystemId(device.SystemId() + 1);
    device.FullDuplex(!device.FullDuplex());
    device.DataEncryptionEnable(!device.DataEncryptionEnable());
    // Seven bytes fill the key's range, 0xD0 to 0xD6.
    device.DataEncryptionKey(std::vector<char>(7, 'k'));
    (void)device.DataEncryptionKey();
    device.TransmitRetries(device.TransmitRetries());
    device.BroadcastAttempts(device.BroadcastAttempts());
    device.AutoDestination(!device.AutoDestination());
    device.Broadcast(!device.Broadcast());
    device.DestinationAddress(std::vector<char>(6, 'd'));
    (void)device.DestinationAddress();
    device.RTSEnable(!device.RTSEnable());
    FUZZ_CHECK(device.Memory().size() == size);

    // Counts commands over all batches, so the ping must hold two whatever the image contains.
    FUZZ_CHECK(Count(device.CreatePing()) == 2);
    (void)Count(device.Ident());
    (void)Count(device.WriteRadioEE(false));
    (void)Count(device.WriteRadioEE(true));
    (void)Count(device.WriteFirstQuarterRadio());
    (void)Count(device.Loopback());
    (void)Count(device.ReadMacAddress());
    std::ostringstream os;
    // The casts choose the overload: one for the base class, one for the Mirel family.
    os << static_cast<const Device &>(device) << static_cast<const MirelDevice &>(device);
    (void)QString(device);
    Profile profile(device);
    profile.OverwriteDeviceProfile(&device);
    FUZZ_CHECK(device.Memory().size() == size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzScratch::Get();
    if (size == 0)
        return 0;
    // Skips the selector byte: 257 input bytes give a 256-byte image, and a single byte gives an
    // empty one.
    const std::vector<char> image(reinterpret_cast<const char *>(data) + 1,
                                  reinterpret_cast<const char *>(data) + size);
    (void)MirelDevice::Identity(image);
    (void)MirelDevice::Family(image);

    std::unique_ptr<MirelDevice> device;
    switch (data[0] % 5) {
    case 0:
        device.reset(dynamic_cast<MirelDevice *>(DeviceFactory::Get().CreateDevice(image)));
        break;
    case 1:
        device = std::make_unique<Tq6620Device>(__FILE__, __LINE__);
        break;
    case 2:
        device = std::make_unique<Tq6680Device>(__FILE__, __LINE__);
        break;
    case 3:
        device = std::make_unique<Hj5530Device>(__FILE__, __LINE__);
        break;
    default:
        device = std::make_unique<Wn318Device>(__FILE__, __LINE__);
        break;
    }
    // Only the factory case can be null here, as make_unique throws instead.
    if (!device)
        return 0;
    // The factory was already given the image; directly built models receive it here. For example,
    // 0x83 is 131, and 131 % 5 = 1 picks Tq6620Device with the high bit set.
    if (data[0] % 5 != 0) {
        device->Memory(image);
        if (data[0] & 0x80)
            device->Identity();
    }
    Exercise(*device);
    return 0;
}
