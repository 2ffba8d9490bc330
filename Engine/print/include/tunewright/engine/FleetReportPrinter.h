// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QPagedPaintDevice;

// Prints a report's HTML on pages: the header rows of its tables repeated on every page
// and "Page N of M" at the foot of each. Laying text out needs fonts, so this lives
// outside the engine's core in a library of its own that the wizard (print preview) and
// portwise report --pdf link; it needs a QGuiApplication. Stateless; on the GUI thread.
class FleetReportPrinter
{
public:
    // Paints `html` onto `device` in the page layout it has; `footer` goes at the left of
    // every page's foot. Returns the number of pages painted, 0 when the device could not
    // be painted on.
    static int Print(const QString &html, QPagedPaintDevice &device, const QString &footer);
    // Writes `html` as a PDF of A4 pages to `file`; false with `error` saying why.
    static bool WritePdf(const QString &html, const QString &file, const QString &title, QString &error);
};
