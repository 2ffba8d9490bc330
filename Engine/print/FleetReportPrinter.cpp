// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/FleetReportPrinter.h>

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

// Lays a report's HTML out in a text document sized to one page's body, then paints it page by
// page onto a paint device. Each page is a window moved down the one long layout, with a strip
// kept free at its foot for the footer text and the page number. WritePdf wraps the same painting
// in an A4 PDF writer over a file that only replaces its target on commit, and treats a page count
// of zero as failure.
int FleetReportPrinter::Print(const QString &html, QPagedPaintDevice &device, const QString &footer)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    // The painter starts at the top left of the printable area (inside the margins).
    const QRect area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const qreal width = area.width();
    QFont footerFont = painter.font();
    footerFont.setPointSizeF(7.5);
    // Two lines of the footer font, measured for this device; the body gets what is left, so text
    // and footer cannot overlap.
    const qreal footerHeight = QFontMetricsF(footerFont, &device).height() * 2;
    const qreal bodyHeight = area.height() - footerHeight;

    QTextDocument document;
    // Must be set before layout: font sizes are then measured at the device's resolution. At 300
    // dpi a 9 point font is 37.5 pixels high.
    document.documentLayout()->setPaintDevice(&device);
    QFont body = document.defaultFont();
    body.setPointSizeF(9);
    document.setDefaultFont(body);
    // The page layout already has margins; the document's own would come on top of them.
    document.setDocumentMargin(0);
    document.setHtml(html);
    // A page size makes the layout paginate: tables then repeat their header rows.
    document.setPageSize(QSizeF(width, bodyHeight));

    const int pages = document.pageCount();
    for (int page = 0; page < pages; ++page) {
        // The device starts with its first page open, so a new one is begun only between pages.
        if (page > 0)
            device.newPage();
        painter.save();
        // With a body height of 1000, page index 2 shows 2000 to 3000 of the layout, moved up by
        // 2000 to the top of the sheet.
        const QRectF view(0, page * bodyHeight, width, bodyHeight);
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        document.documentLayout()->draw(&painter, context);
        // Drops the shift and the clip; the footer below is placed in plain page coordinates,
        // under the body.
        painter.restore();

        painter.setFont(footerFont);
        painter.setPen(QColor(0x52, 0x60, 0x6D));
        const QRectF foot(0, bodyHeight, width, footerHeight);
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, footer);
        painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
    }
    painter.end();
    return pages;
}

bool FleetReportPrinter::WritePdf(const QString &html, const QString &file, const QString &title, QString &error)
{
    // Written whole or not at all: a half-written PDF handed to a customer is worse than none.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write %1: %2").arg(file, out.errorString());
        return false;
    }
    int pages = 0;
    {
        // The writer lives in this inner scope so that it is finished with the file before the
        // commit below.
        QPdfWriter writer(&out);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tunewright"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        pages = Print(html, writer, title);
    }
    if (pages == 0) {
        // Without this a later commit could put an empty PDF in place of an existing file.
        out.cancelWriting();
        error = QStringLiteral("cannot write %1: the pages could not be drawn").arg(file);
        return false;
    }
    if (!out.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(file, out.errorString());
        return false;
    }
    return true;
}
