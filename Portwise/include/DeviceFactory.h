// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Device.h"
#include "portwise_export.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

// The process-wide registry from part number to model class. Turns a memory image
// read from a radio into an object of the right model; the caller owns the result.
class PORTWISE_EXPORT DeviceFactory
{
public:
    using Creator = Device *(*)(const Device *);

    static DeviceFactory &Get();

    void Register(std::string name, Creator creator);
    bool RecognizeDevice(std::string name) const;
    Device *CreateDevice(std::string name, const Device *prototype) const;
    Device *CreateDevice(std::vector<char> image);

    const std::map<std::string, Creator> &Registered() const { return m_creators; }

    DeviceFactory(const DeviceFactory &) = delete;
    DeviceFactory &operator=(const DeviceFactory &) = delete;

private:
    DeviceFactory();

    static DeviceFactory *instance;
    std::map<std::string, Creator> m_creators;
};

PORTWISE_EXPORT std::ostream &operator<<(std::ostream &os, const DeviceFactory &factory);
