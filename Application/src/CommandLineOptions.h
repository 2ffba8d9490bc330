#pragma once

// The program's command-line options: an argument is an option when it starts
// with a dash, and matches an option name when the text after the dash starts
// with that name ("-advancedX" is "advanced"). Other arguments are ignored.
class CommandLineOptions
{
public:
    CommandLineOptions(int argc, const char *const *argv);

    bool Advanced() const { return m_advanced; }
    bool ShowSettings() const { return m_showSettings; }

    // Applies the options to the preferences; settings stay shown in every case.
    void Apply() const;

private:
    bool m_advanced = false;
    bool m_showSettings = false;
};
