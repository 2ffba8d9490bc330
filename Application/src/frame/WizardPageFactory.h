// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class DevicesFound;
class NavigationContainer;
class SearchManager;
class WizardPage;

// Creates the wizard pages by name and owns what the pages share for the whole
// run: the found-devices set and the search manager. A singleton created on
// first use and destroyed by the main window.
class WizardPageFactory
{
public:
    static WizardPageFactory *Instance();
    // Deletes the singleton with its set and search manager; a later Instance() makes a new one.
    static void DestroyInstance();
    // Empties the found-devices set and leaves every workflow; nothing when no factory exists.
    static void ResetWorkflow(NavigationContainer &container);

    // A new page for a catalogue name (exact, case-sensitive), or null for an unknown name.
    WizardPage *CreatePage(std::string name, NavigationContainer &container);
    // True when CreatePage knows the name.
    static bool Knows(const std::string &name);

    DevicesFound *Found() const { return m_found; }
    SearchManager *Manager() const { return m_manager; }

private:
    WizardPageFactory();
    ~WizardPageFactory();
    WizardPageFactory(const WizardPageFactory &) = delete;
    WizardPageFactory &operator=(const WizardPageFactory &) = delete;

    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
};
