// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeviceFactory.h"

#include "Hj5530Device.h"
#include "PortwiseLog.h"
#include "MirelDevice.h"
#include "Tq6620Device.h"
#include "Tq6680Device.h"
#include "Wn318Device.h"

// Turns a radio's family name, or a memory image that carries one, into a device object. The
// constructor fills a table from names to creator functions, in which several names share a
// creator, and both ways of creating a device end in the same lookup.
DeviceFactory *DeviceFactory::instance = nullptr;

DeviceFactory &DeviceFactory::Get()
{
    // A function-local static is created once even when two threads ask first.
    static DeviceFactory factory;
    instance = &factory;
    return factory;
}

DeviceFactory::DeviceFactory()
{
    Register("WN318", &Wn318Device::Create);
    Register("PK318", &Wn318Device::Create);
    Register("PK7750", &Wn318Device::Create);
    Register("HJ7750", &Wn318Device::Create);
    Register("HJ5530", &Hj5530Device::Create);
    Register("TQ6620", &Tq6620Device::Create);
    Register("PK6620", &Tq6620Device::Create);
    Register("TQ6680", &Tq6680Device::Create);
    Register("PK6680", &Tq6680Device::Create);
}

void DeviceFactory::Register(std::string name, Creator creator)
{
    // Registering a name a second time replaces its creator.
    m_creators[name] = creator;
}

bool DeviceFactory::RecognizeDevice(std::string name) const
{
    return m_creators.count(name) != 0;
}

Device *DeviceFactory::CreateDevice(std::string name, const Device *prototype) const
{
    const auto it = m_creators.find(name);
    // A name registered with a null creator is treated like an unknown one.
    if (it == m_creators.end() || !it->second)
        return nullptr;
    return it->second(prototype);
}

Device *DeviceFactory::CreateDevice(std::vector<char> image)
{
    TW_LOG(lcRadio, logTrace, "DeviceFactory::CreateDevice( mem ): Enter");
    const std::string family = MirelDevice::Family(image);
    Device *device = nullptr;
    // An image without a usable family name skips the lookup and ends in the null result below.
    if (!family.empty() && family != "Not Set")
        device = CreateDevice(family, nullptr);
    if (!device) {
        TW_LOG(lcRadio, logTrace, "DeviceFactory::CreateDevice( mem ): Exit null");
        return nullptr;
    }
    // The image is moved only now, because Family() had to read it first.
    device->Memory(std::move(image));
    // Must follow the line above, so that the device already holds its image.
    device->Identity();
    TW_LOG(lcRadio, logTrace, "DeviceFactory::CreateDevice( mem ): Exit dev");
    return device;
}

std::ostream &operator<<(std::ostream &os, const DeviceFactory &factory)
{
    os << "DeviceFactory: Registered types" << '\n';
    for (const auto &entry : factory.Registered())
        os << "    " << entry.first << '\n';
    return os;
}
