// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportCommand.h"

#include "Output.h"
#include <tunewright/engine/FleetReport.h>
#include <tunewright/engine/FleetReportPrinter.h>
#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/NetworkPlan.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

// Turns one report request into output in a fixed order. The network and its planned slots come
// from the plan file if one is given, then the ledger is checked and one report is built from
// both. The same HTML feeds the file, the PDF and, when neither of those nor JSON is asked for,
// the output line. A failure leaves through Fail, which prints one error and hands back its
// status, so the caller can return it in the same statement.
int ReportCommand::Fail(int status, const QString &text)
{
    m_output.Error(text);
    return status;
}

int ReportCommand::Run(const Request &request)
{
    QString network = request.network;
    QList<FleetReport::PlannedSlot> planned;
    if (!request.file.isEmpty()) {
        QStringList errors;
        const NetworkPlan plan = NetworkPlan::Load(request.file, errors);
        if (!errors.isEmpty()) {
            // All errors but the last go out as progress: with three, i takes 0 and 1, and the
            // third ends the run as its error.
            for (int i = 0; i + 1 < errors.size(); ++i)
                m_output.Progress(errors[i]);
            return Fail(2, errors.last());
        }
        // The plan's own name replaces the requested one, so a file wins over a name.
        network = plan.Network();
        planned = FleetReport::Planned(plan);
    }

    Ledger &ledger = Ledger::Default();
    if (!ledger.Usable())
        return Fail(1, QStringLiteral("the ledger cannot be read: %1").arg(ledger.Problem()));
    if (!ledger.StatusText().isEmpty())
        m_output.Progress(ledger.StatusText());
    const FleetReport report = FleetReport::Read(ledger, network, planned);
    // A problem ends the run here only when the report has neither slots nor a known plan.
    if (!report.Problem().isEmpty() && report.Slots().isEmpty() && !report.Known())
        return Fail(1, QStringLiteral("the ledger cannot be read: %1").arg(report.Problem()));
    if (!report.Known())
        m_output.Progress(QStringLiteral("the ledger holds no plan of the network '%1'").arg(network));

    const QString html = report.Html();
    if (!request.htmlOut.isEmpty()) {
        // QSaveFile replaces the target in commit(), so a failed write leaves an earlier report as
        // it was.
        QSaveFile out(request.htmlOut);
        if (!out.open(QIODevice::WriteOnly) || out.write(html.toUtf8()) < 0 || !out.commit())
            return Fail(1, QStringLiteral("cannot write %1: %2").arg(request.htmlOut, out.errorString()));
    }
    if (!request.pdfOut.isEmpty()) {
        QString error;
        if (!FleetReportPrinter::WritePdf(html, request.pdfOut, report.Title(), error))
            return Fail(1, error);
    }

    const int verified = report.Count(FleetReport::SlotState::Verified);
    const int total = report.Slots().size();
    if (request.json) {
        QJsonObject o;
        o["network"] = network;
        o["known"] = report.Known();
        o["verified"] = verified;
        o["total"] = total;
        QJsonArray entries;
        for (const FleetReport::Slot &s : report.Slots()) {
            QJsonObject slot;
            slot["label"] = s.label;
            slot["role"] = s.role;
            slot["state"] = FleetReport::StateText(s.state);
            // A slot without an event still gets both keys, with empty strings.
            slot["mac"] = s.event ? s.event->mac : QString();
            slot["outcome"] = s.event ? s.event->outcome : QString();
            entries.append(slot);
        }
        o["slots"] = entries;
        m_output.Json(QJsonDocument(o));
    } else if (request.htmlOut.isEmpty() && request.pdfOut.isEmpty()) {
        m_output.Line(html);
    }
    m_output.Progress(QStringLiteral("%1: %2 of %3 verified").arg(network).arg(verified).arg(total));
    return 0;
}
