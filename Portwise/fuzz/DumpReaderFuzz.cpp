// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

#include "MirelDevice.h"
#include "Tq6620Device.h"

// Any file handed to the dump reader gives either nothing or a full image, and an
// image it accepts survives another dump and read unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzScratch &scratch = FuzzScratch::Get();
    const std::vector<char> image = FileToMirelDeviceMemory(scratch.Write(data, size));
    FUZZ_CHECK(image.empty() || image.size() == 256);
    if (image.empty())
        return 0;

    Tq6620Device device(__FILE__, __LINE__);
    device.Memory(image);
    const std::string path = (scratch.Dir() + "/again.prf").toStdString();
    device.DumpRaw(path);
    FUZZ_CHECK(FileToMirelDeviceMemory(QString::fromStdString(path)) == image);
    return 0;
}
