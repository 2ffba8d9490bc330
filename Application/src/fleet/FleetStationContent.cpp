// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/FleetStationContent.h"

#include "FittedText.h"
#include "NavigationContainer.h"
#include "frame/FileDialog.h"
#include "frame/HtmlFile.h"
#include "frame/PageTitle.h"
#include "Utilities.h"
#include <tunewright/engine/FleetReport.h>
#include <tunewright/engine/FleetReportPrinter.h>
#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/PlanCheck.h>
#include <tunewright/engine/BackgroundStation.h>
#include <tunewright/engine/RadioSettings.h>
#include <tunewright/engine/SettingText.h>

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Provisions the radios of a network plan from one page and reports on them. LoadPlan reads and
// checks a file and fills the table through ShowPlan; StartActivated then hands the plan to a
// BackgroundStation, whose signals come back to SlotChanged, Progress, Refused, PortsChanged,
// StartFailed and Finished, which redraw their part of the page. m_planLoaded and the station's
// Running state decide what may be pressed, so handlers that change either end in UpdateButtons. A
// plan must be loaded before a start or a report, and it cannot be replaced while the station
// runs. Reports are built from the ledger and the plan, not from the table.
QString Capitalized(const QString &text)
{
    QString out = text;
    if (!out.isEmpty())
        out[0] = out[0].toUpper();
    return out;
}

} // namespace

// Builds the widgets from top to bottom in the order they are added to the layout. The slots table
// has the stretch, so it takes the spare height when the page grows.
FleetStationContent::FleetStationContent(NavigationContainer &container, SearchManager *manager, Ledger &ledger,
                                         QWidget *parent)
    : QFrame(parent), m_container(container), m_manager(manager), m_ledger(ledger)
{
    setObjectName("FleetStationContent");
    auto *layout = new QVBoxLayout(this);

    layout->addWidget(PageTitle::Create(HtmlFile::Path("FleetStationTitle.html"), this));

    auto *planRow = new QHBoxLayout();
    planRow->addWidget(new QLabel("<b>Network plan</b>", this));
    m_planPath = new QLineEdit(this);
    m_planPath->setObjectName("fleetPlanPath");
    m_planPath->setReadOnly(true);
    m_planPath->setPlaceholderText("No plan chosen");
    planRow->addWidget(m_planPath, 1);
    m_choose = new QPushButton("Choose Plan…", this);
    m_choose->setObjectName("fleetChoosePlan");
    planRow->addWidget(m_choose);
    layout->addLayout(planRow);

    m_errors = new QListWidget(this);
    m_errors->setObjectName("fleetPlanErrors");
    m_errors->setWordWrap(true);
    // A few lines; the slots keep the room.
    m_errors->setMaximumHeight(m_errors->fontMetrics().height() * 7);
    m_errors->hide();
    layout->addWidget(m_errors);

    m_facts = new QLabel(this);
    m_facts->setObjectName("fleetPlanFacts");
    // Plain text, because the label shows names read from the plan file: a name with angle
    // brackets must appear as typed and not be taken for rich text.
    m_facts->setTextFormat(Qt::PlainText);
    m_facts->setWordWrap(true);
    layout->addWidget(m_facts);

    m_slots = new QTableWidget(0, columnCount, this);
    m_slots->setObjectName("fleetSlots");
    m_slots->setHorizontalHeaderLabels({"Label", "Role", "State", "MAC Address"});
    m_slots->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_slots->setSelectionMode(QAbstractItemView::NoSelection);
    m_slots->verticalHeader()->hide();
    // The label, role and address as wide as they are; the state (with a failure's reason) takes the rest.
    for (int column : {colLabel, colRole, colMac})
        m_slots->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_slots->horizontalHeader()->setSectionResizeMode(colState, QHeaderView::Stretch);
    // One line a slot keeps the rows even; a failure reason too long for the column can still be
    // read in the tooltip SlotChanged sets.
    m_slots->setWordWrap(false);
    layout->addWidget(m_slots, 1);

    m_ports = new QLabel(this);
    m_ports->setObjectName("fleetPorts");
    m_ports->setTextFormat(Qt::PlainText);
    m_ports->setWordWrap(true);
    layout->addWidget(m_ports);

    auto *progressRow = new QHBoxLayout();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("fleetProgress");
    // QProgressBar shows a busy animation when its minimum and maximum are both 0, so the idle
    // range is 0 to 1 with the value at 0.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    progressRow->addWidget(m_progress, 1);
    m_progressText = new QLabel(this);
    m_progressText->setObjectName("fleetProgressText");
    progressRow->addWidget(m_progressText);
    layout->addLayout(progressRow);

    m_messages = new QListWidget(this);
    m_messages->setObjectName("fleetMessages");
    m_messages->setWordWrap(true);
    m_messages->setMaximumHeight(m_messages->fontMetrics().height() * 5);
    m_messages->hide();
    layout->addWidget(m_messages);

    auto *buttons = new QHBoxLayout();
    m_status = new QLabel(this);
    m_status->setObjectName("fleetStatus");
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    buttons->addWidget(m_status, 1);
    m_start = new QPushButton("Start", this);
    m_start->setObjectName("fleetStart");
    m_stop = new QPushButton("Stop", this);
    m_stop->setObjectName("fleetStop");
    m_print = new QPushButton("Print Report…", this);
    m_print->setObjectName("fleetPrintReport");
    m_savePdf = new QPushButton("Save Report as PDF…", this);
    m_savePdf->setObjectName("fleetSavePdf");
    for (QPushButton *b : {m_start, m_stop, m_print, m_savePdf})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(m_choose, &QPushButton::clicked, this, &FleetStationContent::ChoosePlanActivated);
    connect(m_start, &QPushButton::clicked, this, &FleetStationContent::StartActivated);
    connect(m_stop, &QPushButton::clicked, this, &FleetStationContent::StopActivated);
    connect(m_print, &QPushButton::clicked, this, &FleetStationContent::PrintActivated);
    connect(m_savePdf, &QPushButton::clicked, this, &FleetStationContent::SavePdfActivated);
    ShowStatus("Choose the network plan to provision.");
    // Must come after the four buttons and m_choose exist, since it sets each of them. With no
    // plan loaded yet, Choose Plan is the one button left enabled.
    UpdateButtons();
}

// Defined here and not in the header because the unique_ptr members need BackgroundStation and
// QPrinter to be complete types when they are destroyed. The preview goes first: it draws through
// m_printer, which is released with the members, while child widgets are deleted later, in the
// base class destructor.
FleetStationContent::~FleetStationContent()
{
    if (m_preview)
        delete m_preview.data();
}

void FleetStationContent::ChoosePlanActivated()
{
    // Starts in the folder of the plan in use. After a failed load m_plan is empty and
    // m_planLoaded false, so the dialog opens in the home folder again.
    const QString folder = m_planLoaded ? QFileInfo(m_plan.File()).path() : QDir::homePath();
    FileDialog::Open(this, "fleetPlanDialog", "Choose a network plan", folder, "Network plans (*.yaml *.yml)",
                     [this](const QString &file) { LoadPlan(file); });
}

// Returns false without touching the page while the station runs, because the table and m_plan
// must go on describing the radios being written. Otherwise the previous plan is given up even
// when the new file turns out to be bad.
bool FleetStationContent::LoadPlan(const QString &file)
{
    if (m_station && m_station->Running())
        return false;
    m_planPath->setText(QDir::toNativeSeparators(file));
    QStringList errors;
    NetworkPlan plan = NetworkPlan::Load(file, errors);
    // The check runs only on a plan that was read without errors, so the list shows either reading
    // problems or check problems, not both mixed.
    if (errors.isEmpty())
        errors = PlanCheck::Check(plan);
    m_errors->clear();
    m_errors->addItems(errors);
    m_errors->setVisible(!errors.isEmpty());
    m_planLoaded = errors.isEmpty();
    // The old station belongs to the old plan. Dropping it before ShowPlan keeps its slot states
    // and progress text from being shown against the new rows.
    m_station.reset();
    // A rejected plan is replaced by an empty one, so nothing later can pick up its slots or
    // network name.
    m_plan = m_planLoaded ? plan : NetworkPlan();
    ShowPlan();
    if (!m_planLoaded)
        ShowStatus(QStringLiteral("The plan cannot be provisioned: %1 %2 listed above.")
                       .arg(errors.size())
                       .arg(errors.size() == 1 ? "problem" : "problems"));
    else
        ShowStatus("Press Start, then plug the radios in: each one is written as soon as it is found.");
    UpdateButtons();
    return m_planLoaded;
}

// Brings the table, messages and progress back to the state before a start. Without a loaded plan
// it stops after clearing, leaving no rows and no facts.
void FleetStationContent::ShowPlan()
{
    m_slots->setRowCount(0);
    m_messages->clear();
    m_messages->hide();
    // At least 1 as the maximum, so an empty plan gives a bar at zero and not the busy animation:
    // 0 slots give the range 0 to 1, 12 slots give 0 to 12.
    m_progress->setRange(0, qMax(1, m_plan.Count()));
    m_progress->setValue(0);
    m_progressText->clear();
    if (!m_planLoaded) {
        m_facts->clear();
        return;
    }
    const QString parity = SettingText::Parity(RadioSettings::Normalized("parity", m_plan.Parity()) == "on");
    // The first arg call fills %1 to %6 from six strings in one pass; the count goes in by a
    // second call, as %7, because it is a number.
    m_facts->setText(QStringLiteral("%1: %2, system ID %3, channel %4, equipment at %5 baud, parity %6; %7 radios")
                         .arg(m_plan.Network(), FleetReport::Words(m_plan.Type()), m_plan.SystemId(), m_plan.Channel(),
                              m_plan.EquipmentBaud(), parity.toLower())
                         .arg(m_plan.Count()));
    // Rows are made first, since setItem needs an existing row. Each cell gets an item here, which
    // is what lets SlotChanged use item() without a null check.
    m_slots->setRowCount(m_plan.Count());
    for (int i = 0; i < m_plan.Count(); ++i) {
        const NetworkPlan::Slot &slot = m_plan.Slots()[static_cast<size_t>(i)];
        m_slots->setItem(i, colLabel, new QTableWidgetItem(slot.label));
        m_slots->setItem(i, colRole, new QTableWidgetItem(FleetReport::Words(slot.role)));
        m_slots->setItem(i, colState, new QTableWidgetItem("Waiting"));
        m_slots->setItem(i, colMac, new QTableWidgetItem(slot.mac));
    }
}

// Makes a fresh station for each start, replacing the one of an earlier run. Does nothing without
// a plan or while a station runs, so a second click cannot end a run in progress.
void FleetStationContent::StartActivated()
{
    if (!m_planLoaded || (m_station && m_station->Running()))
        return;
    m_station = std::make_unique<BackgroundStation>(m_manager, &m_ledger);
    // Connected before Start, so that no signal sent while the station starts up is missed.
    connect(m_station.get(), &BackgroundStation::slotChanged, this, &FleetStationContent::SlotChanged);
    connect(m_station.get(), &BackgroundStation::progress, this, &FleetStationContent::Progress);
    connect(m_station.get(), &BackgroundStation::radioRefused, this, &FleetStationContent::Refused);
    connect(m_station.get(), &BackgroundStation::portsChanged, this, &FleetStationContent::PortsChanged);
    connect(m_station.get(), &BackgroundStation::startFailed, this, &FleetStationContent::StartFailed);
    connect(m_station.get(), &BackgroundStation::finished, this, &FleetStationContent::Finished);
    if (!m_station->Start(m_plan)) {
        // An empty reason makes StartFailed take the text from the station's own StartError.
        StartFailed(QString());
        return;
    }
    // Draws each slot once from the new station, replacing the states an earlier run of the same
    // plan left in the table.
    for (int i = 0; i < m_plan.Count(); ++i)
        SlotChanged(i);
    ShowStatus("Watching the ports: plug a radio in and it is written without a click.");
    UpdateButtons();
}

// Reached by the startFailed signal with a reason, or directly from StartActivated without one.
// The given reason goes first, otherwise the station's StartError, followed by any plan errors.
// One reason and two plan errors make three lines and the status "the reasons are above". Needs
// m_station to be set.
void FleetStationContent::StartFailed(const QString &reason)
{
    QStringList why = m_station->PlanErrors();
    if (!reason.isEmpty())
        why.prepend(reason);
    else if (!m_station->StartError().isEmpty())
        why.prepend(m_station->StartError());
    m_errors->clear();
    m_errors->addItems(why);
    m_errors->setVisible(!why.isEmpty());
    m_ports->clear();
    ShowStatus(why.isEmpty() ? QStringLiteral("The station could not start.")
                             : QStringLiteral("The station did not start: %1 above.")
                                   .arg(why.size() == 1 ? "the reason is" : "the reasons are"));
    UpdateButtons();
}

// Asks the station to stop and returns while it may still be running; Finished reports the end.
// Until then UpdateButtons sees Stopping and keeps Stop disabled, so the request is not repeated.
void FleetStationContent::StopActivated()
{
    if (!m_station || !m_station->Running())
        return;
    m_station->Stop();
    ShowStatus("Stopping: the writes in progress finish first.");
    UpdateButtons();
}

// The station object is kept after it ends, so its slots and progress text stay available until
// the next start or plan.
void FleetStationContent::Finished()
{
    // A start the ledger refused keeps its reason on show.
    if (m_station && !m_station->StartError().isEmpty())
        return;
    ShowStatus(QStringLiteral("Stopped. %1.").arg(m_station ? m_station->ProgressText() : QString()));
    UpdateButtons();
}

// Redraws one row from the station's current status, whatever changed. An index outside the table
// or the station's slots is ignored, as is a call when there is no station.
void FleetStationContent::SlotChanged(int index)
{
    if (!m_station || index < 0 || index >= m_slots->rowCount() || index >= static_cast<int>(m_station->Slots().size()))
        return;
    const ProvisioningStation::SlotStatus &s = m_station->Slots()[static_cast<size_t>(index)];
    // The state word is extended where it needs explaining: a failure with a reason reads "Failed:
    // " and the reason, and a radio found verified again gets "(already provisioned)".
    QString state = Capitalized(ProvisioningStation::StateText(s.state));
    if (s.state == ProvisioningStation::ssFailed && !s.reason.isEmpty())
        state += QStringLiteral(": ") + s.reason;
    else if (s.state == ProvisioningStation::ssVerified && s.reverified)
        state += QStringLiteral(" (already provisioned)");
    QTableWidgetItem *cell = m_slots->item(index, colState);
    cell->setText(state);
    cell->setToolTip(state);
    // Red for failed and green for verified; the other states use the palette's text colour, which
    // also takes the colour away when a failed slot is tried again.
    cell->setForeground(s.state == ProvisioningStation::ssFailed     ? QColor(0xA4, 0x16, 0x1A)
                        : s.state == ProvisioningStation::ssVerified ? QColor(0x1B, 0x6B, 0x2F)
                                                                     : palette().color(QPalette::Text));
    // The address the station reports wins; until it has one, the cell shows the address the plan
    // gives for the slot, which may be empty.
    const QString pinned = m_plan.Slots()[static_cast<size_t>(index)].mac;
    m_slots->item(index, colMac)->setText(s.mac.isEmpty() ? pinned : s.mac);
}

void FleetStationContent::Progress(int done, int total)
{
    m_progress->setRange(0, qMax(1, total));
    m_progress->setValue(done);
    m_progressText->setText(m_station ? m_station->ProgressText() : QString());
}

// Refusals are added to a list and not to a slot, as they come with a port and no slot index. The
// list stays hidden until the first one and is emptied by ShowPlan when a plan is loaded.
void FleetStationContent::Refused(const QString &port, const QString &reason)
{
    m_messages->addItem(QStringLiteral("%1: %2").arg(port, reason));
    m_messages->scrollToBottom();
    m_messages->show();
}

void FleetStationContent::PortsChanged(const QStringList &ports)
{
    // Two ports give "Watching 2 ports: " and both names; an empty list gets its own sentence.
    m_ports->setText(ports.isEmpty() ? QStringLiteral("Watching no port yet.")
                                     : QStringLiteral("Watching %1: %2")
                                           .arg(ports.size() == 1 ? "1 port" : QString("%1 ports").arg(ports.size()),
                                                ports.join(", ")));
}

// Works out each button from m_planLoaded and the station, so it can be called at any time and
// must be called after either changes. The report buttons stay enabled during a run, since a
// report needs only the plan and the ledger.
void FleetStationContent::UpdateButtons()
{
    const bool running = m_station && m_station->Running();
    const bool stopping = m_station && m_station->Stopping();
    m_choose->setEnabled(!running);
    m_start->setEnabled(m_planLoaded && !running);
    m_stop->setEnabled(running && !stopping);
    m_print->setEnabled(m_planLoaded);
    m_savePdf->setEnabled(m_planLoaded);
    // Leaving the page would end the station with radios half-written.
    m_container.LeftEnabled(!running);
    m_container.EnableHome(!running);
}

void FleetStationContent::ShowStatus(const QString &text)
{
    m_status->setText(text);
}

QString FleetStationContent::Status() const
{
    return m_status->text();
}

QStringList FleetStationContent::PlanErrors() const
{
    QStringList lines;
    for (int i = 0; i < m_errors->count(); ++i)
        lines << m_errors->item(i)->text();
    return lines;
}

// QTableWidget returns null for a row it does not have, so a slot number out of range gives an
// empty string.
QString FleetStationContent::StateText(int slot) const
{
    const QTableWidgetItem *cell = m_slots->item(slot, colState);
    return cell ? cell->text() : QString();
}

// Reads the ledger anew on each call, so the report shows what is recorded at that moment, also in
// the middle of a run or before any start. The title comes back through the parameter.
QString FleetStationContent::ReportHtml(QString &title) const
{
    const FleetReport report = FleetReport::Read(m_ledger, m_plan.Network(), FleetReport::Planned(m_plan));
    title = report.Title();
    return report.Html();
}

// Only ASCII letters and digits pass, besides '-', '_' and '.'; other characters each become '-',
// so "Lab 2/East" gives "Lab-2-East". Leading dots are removed to avoid a hidden file, and a name
// with nothing left becomes "network".
QString FleetStationContent::SafeName() const
{
    QString name = m_plan.Network();
    for (QChar &c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != '-' && c != '_' && c != '.')
            c = '-';
    }
    while (name.startsWith('.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("network") : name;
}

// Either way the outcome is shown in the status line, which is why SavePdfActivated can ignore the
// result.
bool FleetStationContent::SavePdf(const QString &file)
{
    if (!m_planLoaded)
        return false;
    QString title;
    const QString html = ReportHtml(title);
    QString error;
    if (!FleetReportPrinter::WritePdf(html, file, title, error)) {
        ShowStatus(QStringLiteral("The report was not saved: %1").arg(error));
        return false;
    }
    ShowStatus(QStringLiteral("The report is saved as %1.").arg(QDir::toNativeSeparators(file)));
    return true;
}

void FleetStationContent::SavePdfActivated()
{
    if (!m_planLoaded)
        return;
    const QString suggested =
        QDir(QDir::homePath()).filePath(QStringLiteral("AcceptanceReport-%1.pdf").arg(SafeName()));
    FileDialog::Save(this, "fleetPdfDialog", "Save the acceptance report", suggested, "PDF files (*.pdf)", "pdf",
                     [this](const QString &file) { SavePdf(file); });
}

void FleetStationContent::PrintActivated()
{
    if (!m_planLoaded)
        return;
    // One preview at a time. close() would only schedule the deletion, because of
    // WA_DeleteOnClose; deleting at once makes sure the old dialog has let go of m_printer before
    // a new one uses it.
    if (m_preview) {
        m_preview->close();
        delete m_preview.data();
    }
    // Made on first use and kept, so page settings changed in one preview carry over to the next.
    // It also has to outlive the dialog, which holds a bare pointer to it.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                             QPageLayout::Millimeter));
        // Without a printer the preview still shows the pages; printing then makes a PDF.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(QDir(Utilities::FindWritable(QStringLiteral("Logs")))
                                             .filePath(QStringLiteral("AcceptanceReport-%1.pdf").arg(SafeName())));
        }
    }
    QString title;
    const QString html = ReportHtml(title);
    m_printer->setDocName(title);
    auto *preview = new QPrintPreviewDialog(m_printer.get(), this);
    preview->setObjectName(QStringLiteral("fleetReportPreview"));
    preview->setWindowTitle(title);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // The text is captured by value: the dialog asks for the pages again when the layout changes
    // and when printing, and each time gets the report as it was when the preview opened. Must be
    // connected before updatePreview below, which asks for the first pages.
    connect(preview, &QPrintPreviewDialog::paintRequested, this,
            [html, title](QPrinter *printer) { FleetReportPrinter::Print(html, *printer, title); });
    m_preview = preview;
    preview->resize(900, 700);
    // Pages drawn and the window laid out before it exists: showing it then does not
    // resize a live window.
    if (auto *pages = preview->findChild<QPrintPreviewWidget *>())
        pages->updatePreview();
    preview->ensurePolished();
    if (preview->layout())
        preview->layout()->activate();
    // show() does not block, so the station page stays usable beside the preview; the QPointer
    // turns null once the dialog is closed and deleted.
    preview->show();
}
