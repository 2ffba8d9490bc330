// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandLine.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ConfigurationWriter;
class MirelDevice;
class Output;
class RadioSession;
class SettingsPlan;

// The commands of portwise: each searches only the ports it was given, talks to the
// radios through the same engine as the wizard and maps its outcome to the exit
// status. Created by main for one run.
class PortwiseTool
{
public:
    enum Exit : int { exitOk = 0, exitFailed = 1, exitUsage = 2, exitWrongRadio = 3 };

    explicit PortwiseTool(Output &output);
    // Closes the ports and stops the query threads of the last command.
    ~PortwiseTool();

    int Run(const Request &request);

private:
    int Ports();
    int Scan();
    int Show();
    int Backup();
    int Restore();
    int Set();
    int Loopback();
    int Dump();
    int Export();
    int Apply();
    int Diff();
    int History();

    // Finds the one radio of the request; null with the exit status in `status`.
    MirelDevice *FindOne(RadioSession &session, int &status);
    // Shows what the write will change and asks on standard input; true on "y".
    bool Confirmed(MirelDevice &device, const SettingsPlan &plan);
    // Asks `question` with " [y/N]" on standard error; true when the answer read from
    // standard input is "y" or "yes".
    bool AskYes(const QString &question);
    // The write of a plan to a found radio: nothing when it changes nothing, else shown and
    // asked first with --confirm; prints the outcome and returns the status.
    int WritePlan(RadioSession &session, MirelDevice &device, const SettingsPlan &plan);
    // The write sequence for a planned image: `changedOnly` sends only the bytes that
    // differ; the plan was shown (and confirmed) by the caller.
    int WriteImage(RadioSession &session, MirelDevice &device, const std::vector<char> &image, bool changedOnly);
    int RunWriter(RadioSession &session, MirelDevice &device, const std::function<bool(ConfigurationWriter &)> &start);
    int SearchTimeout(int ports) const;
    int Fail(int status, const QString &text);
    // The session of this run; it lives until the tool is destroyed.
    RadioSession &NewSession();

    Output &m_output;
    Request m_request;
    std::unique_ptr<RadioSession> m_session;
};
