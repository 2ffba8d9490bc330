// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Request.h"

class Output;

// portwise report: the acceptance report of a provisioned network, read from the ledger,
// as HTML (standard output or a file), as an A4 PDF, or as JSON. Touches no radio. Made by
// PortwiseTool for one run; needs the QGuiApplication main makes for --pdf.
class ReportCommand
{
public:
    explicit ReportCommand(Output &output) : m_output(output) {}

    // The exit status: 0 written, 1 the ledger or a file failed, 2 a refused plan.
    int Run(const Request &request);

private:
    int Fail(int status, const QString &text);

    Output &m_output;
};
