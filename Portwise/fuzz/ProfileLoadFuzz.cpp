// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

#include "Profile.h"

// A profile file is outside input: loading it never crashes, and a refused file
// leaves the profile exactly as it was.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzScratch &scratch = FuzzScratch::Get();
    const QString path = scratch.Write(data, size);

    Profile profile;
    profile.Mode(1);
    profile.BaudRate("9600");
    profile.RFPower("Half Power");
    const Profile before = profile;
    if (!profile.LoadProfile(path.toStdString())) {
        FUZZ_CHECK(profile == before);
        FUZZ_CHECK(profile.Mode() == "Server" && profile.BaudRate() == "9600" && profile.RFPower() == "Half Power");
        FUZZ_CHECK(profile.ParityMode() == before.ParityMode() && profile.RTSMode() == before.RTSMode() &&
                   profile.ModemMode() == before.ModemMode());
        return 0;
    }
    // What loads can be stored and loaded again to the same fields.
    const std::string again = (scratch.Dir() + "/again.xml").toStdString();
    FUZZ_CHECK(profile.StoreProfile(again));
    Profile reloaded;
    FUZZ_CHECK(reloaded.LoadProfile(again));
    FUZZ_CHECK(reloaded.ParityMode() == profile.ParityMode() && reloaded.RTSMode() == profile.RTSMode() &&
               reloaded.ModemMode() == profile.ModemMode());
    return 0;
}
