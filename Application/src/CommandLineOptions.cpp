/*
 * Reads the arguments into flags at construction; Apply later carries the advanced flag to the
 * Preferences singleton.
 */
#include "CommandLineOptions.h"

#include "Preferences.h"

#include <cstring>

namespace {

bool Matches(const char *argument, const char *name)
{
    return argument[0] == '-' && std::strncmp(argument + 1, name, std::strlen(name)) == 0;
}

} // namespace

CommandLineOptions::CommandLineOptions(int argc, const char *const *argv)
{
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc && argv; ++i) {
        const char *argument = argv[i];
        if (!argument)
            continue;
        if (Matches(argument, "advanced"))
            m_advanced = true;
        else if (Matches(argument, "showsettings"))
            m_showSettings = true;
    }
}

void CommandLineOptions::Apply() const
{
    // The preference is only switched on here; without the option it keeps its value.
    if (m_advanced)
        Preferences::Instance().AdvancedFeatures(true);
    Preferences::Instance().HideSettings(false);
}
