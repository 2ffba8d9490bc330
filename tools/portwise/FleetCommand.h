// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Request.h"

class Output;

// portwise's network-plan commands: `plan check` (the plan's rules, and the radios
// attached now against it) and `provision` (the provisioning station, one line per
// radio and a running count). Both drive the engine's NetworkPlan, PlanCheck and
// ProvisioningStation. Created by the tool for one run.
class FleetCommand
{
public:
    FleetCommand(Output &output, const Request &request);

    int Check();
    int Provision();

private:
    Output &m_output;
    const Request &m_request;
};
