// SPDX-License-Identifier: GPL-3.0-or-later
#include "advanced/ManualContent.h"

#include "Device.h"
#include "finder/DeviceFinder.h"
#include "DialogBox.h"
#include "advanced/EEPromViewer.h"
#include "frame/FileDialog.h"
#include "FittedText.h"
#include "HelpResources.h"
#include "HelpTextEdit.h"
#include "frame/HtmlFile.h"
#include "InformationComboBox.h"
#include "InformationLabel.h"
#include "LoggerTS.h"
#include "PanekitLog.h"
#include <tunewright/engine/LoopbackRunner.h>
#include "loopback/LoopbackStats.h"
#include <tunewright/engine/PortProblem.h>
#include "MirelDevice.h"
#include "config/ParametersTable.h"
#include <tunewright/engine/ProfileStore.h>
#include <tunewright/engine/SearchManager.h>
#include "SerialSettings.h"
#include <tunewright/engine/SettingsComparison.h>
#include "backup/SettingsComparisonDialog.h"
#include <tunewright/engine/SettingsFile.h>

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Drives a workbench page on which one radio is picked in a finder, tested with loopback runs,
// found again, hard-reset, and compared with stored profiles or settings files. A button slot
// reads the selected radio from the finder, checks it, and hands long work to the LoopbackRunner.
// The runner's signals come back to slots that update counters, progress and buttons. While such
// work runs, m_radio keeps the radio alive, because the runner is given a plain pointer.
// m_loopbackPort remembers which port is held in loopback, so that HoldRadio and OnExit can give
// it back, and the runner has to be stopped before that happens.
const char *const helpSlot = "InsertHelp(HelpResources)";

// The selectors with # match the object names set in the constructor, so renaming a widget there
// silently drops its rule here.
const char *const contentStyle = "QTextEdit#title { border: 0px none white; }"
                                 "QTextEdit#status { border: 0px none white; }"
                                 "QFrame#configurationContainer { border: 0px none white; }"
                                 "QFrame#configurationContainer { font-style: italic; font-weight: regular; "
                                 "font-size: 13pt }"
                                 "QTextEdit#helpText { border: 1px none rgb(140,140,140); }"
                                 "QProgressBar::chunk { background-color: rgb(113,203,235) ; }"
                                 "QProgressBar { text-align: center ; }";

// The values are row numbers of m_settingsTable, and rowTotal, which is 5, is the row count passed
// to the table. A new row goes before rowTotal and needs an entry in the captions of
// BuildSettingsTable.
enum SettingsRow : int { rowRunCount = 0, rowSuccesses, rowFailures, rowParity, rowFlowControl, rowTotal };

HelpResources Help(const QString &title, const QString &text)
{
    HelpResources help;
    help.InsertText(title, text);
    return help;
}

// A radio made of a profile in the log folder, or null when there is none or it is damaged.
Device *ProfileRadio(const QString &name)
{
    // Ownership leaves the load result as a plain pointer, so the caller has to wrap it in a
    // DevicePtr at once, as SwitchToLoopBackActivated does.
    return ProfileStore::Load(QString::fromStdString(LoggerTS::Instance().LogPath()) + "/" + name).device.release();
}

// Lays the dialog out before its window exists, so showing it does not resize a live window.
void ShowDialog(QDialog *dialog)
{
    // Polishing applies style and fonts first, so the layout activated next measures with the
    // final sizes.
    dialog->ensurePolished();
    if (dialog->layout())
        dialog->layout()->activate();
    dialog->show();
}

// Gives two lowercase hex digits a byte without separators: the bytes 0x0A 0xFF become "0aff". The
// result is the stem of the suggested export name and of the stored profile's name, so a changed
// format would no longer find existing profiles.
QString MacName(const std::vector<char> &mac)
{
    return QString::fromLatin1(QByteArray(mac.data(), int(mac.size())).toHex());
}

} // namespace

// The order matters. The help box must exist before BuildSettingsTable registers it as a receiver,
// and the finder before SelectedRadio is asked for the first parameters. The runner comes late,
// and RePostUI can reach IdleProgress before that, which is why IdleProgress and UpdateButtons
// accept a null runner.
ManualContent::ManualContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                             QWidget *parent)
    : QFrame(parent), NavigationInterface(container), m_manager(manager), m_found(found)
{
    setObjectName("ManualContent");
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *finderContainer = new QFrame(this);
    finderContainer->setObjectName("deviceFinderContainer");
    auto *finderLayout = new QVBoxLayout(finderContainer);
    finderLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(finderContainer);

    auto *components = new QFrame(this);
    components->setObjectName("componentsContainer");
    auto *componentsLayout = new QVBoxLayout(components);
    // The stretch of 1 gives spare width to this side, while the finder keeps to the width it asks
    // for.
    outer->addWidget(components, 1);

    m_title = new QTextEdit(components);
    m_title->setObjectName("title");
    m_title->setReadOnly(true);
    FittedText::Apply(m_title);
    componentsLayout->addWidget(m_title);
    m_status = new QTextEdit(components);
    m_status->setObjectName("status");
    m_status->setReadOnly(true);
    FittedText::Apply(m_status);
    componentsLayout->addWidget(m_status);

    auto *configuration = new QFrame(components);
    configuration->setObjectName("configurationContainer");
    auto *configurationLayout = new QHBoxLayout(configuration);
    configurationLayout->setContentsMargins(0, 0, 0, 0);
    componentsLayout->addWidget(configuration, 1);

    auto *parametersFrame = new QFrame(configuration);
    parametersFrame->setObjectName("parametersFrame");
    auto *parametersLayout = new QVBoxLayout(parametersFrame);
    parametersLayout->setContentsMargins(0, 0, 0, 0);
    configurationLayout->addWidget(parametersFrame, 1);

    auto *work = new QFrame(configuration);
    work->setObjectName("workContainer");
    auto *workLayout = new QVBoxLayout(work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    configurationLayout->addWidget(work, 1);

    m_settingsTable = new QTableWidget(rowTotal, 2, work);
    m_settingsTable->setObjectName("settingsTable");
    workLayout->addWidget(m_settingsTable, 1);

    auto *buttons = new QFrame(work);
    buttons->setObjectName("buttonsContainer");
    auto *buttonsLayout = new QGridLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    auto makeButton = [buttons](const char *name, const char *text) {
        auto *button = new QPushButton(text, buttons);
        button->setObjectName(name);
        return button;
    };
    m_runBtn = makeButton("runBtn", "Run Loopback");
    m_ping = makeButton("ping", "Ping Radio");
    m_hardReset = makeButton("hardReset", "Perform Hard Reset");
    m_switchState = makeButton("switchState", "Switch To Loopback");
    m_writeFirstQuarter = makeButton("writeFirstQuarter", "Write 1st Quarter");
    buttonsLayout->addWidget(m_runBtn, 0, 0);
    buttonsLayout->addWidget(m_ping, 0, 1);
    buttonsLayout->addWidget(m_hardReset, 1, 0);
    buttonsLayout->addWidget(m_switchState, 1, 1);
    buttonsLayout->addWidget(m_writeFirstQuarter, 2, 0);
    m_exportSettings = makeButton("exportSettings", "Export settings…");
    m_compareSettings = makeButton("compareSettings", "Compare with file…");
    buttonsLayout->addWidget(m_exportSettings, 3, 0);
    buttonsLayout->addWidget(m_compareSettings, 3, 1);
    workLayout->addWidget(buttons);

    m_progress = new QProgressBar(work);
    m_progress->setObjectName("progressBar");
    m_progress->setValue(0);
    // Qt replaces %v with the current value and %m with the maximum. IdleProgress swaps this
    // format for a prompt while no radio qualifies.
    m_progress->setFormat("%v of %m runs");
    workLayout->addWidget(m_progress);

    m_helpText = new HelpTextEdit(work);
    m_helpText->setObjectName("helpText");
    // Room for a few lines of help at any font size; a longer help scrolls.
    m_helpText->setMaximumHeight(5 * m_helpText->fontMetrics().lineSpacing() + 2 * m_helpText->frameWidth());
    workLayout->addWidget(m_helpText);

    setStyleSheet(contentStyle);
    // The second file is read only when the first cannot be; if both fail, the title stays empty.
    QString text;
    // The page's own title; the client page's title is the fallback.
    if (HtmlFile::Read(HtmlFile::Path("ManualTitle.html"), text) ||
        HtmlFile::Read(HtmlFile::Path("PointToPointClientConfigTitle.html"), text))
        m_title->setHtml(text);

    // The finder is created without a parent and gets one when it is added to the layout below,
    // which also settles who deletes it.
    m_finder = new DeviceFinder(found, manager, false);
    m_finder->CompactLayout(true);
    m_finder->EntryFlag(false);
    finderLayout->addWidget(m_finder);
    connect(m_finder, &DeviceFinder::DeviceSelected, this, &ManualContent::DeviceSelected);

    const DevicesFound::DevicePtr radio = SelectedRadio();
    // Without a selected radio the table starts from a placeholder list; DeviceSelected or
    // SearchDone replaces it later.
    m_parametersTable =
        new ParametersTable(radio ? radio->Export() : ParametersList("57600", "Nothing"), parametersFrame);
    m_parametersTable->setObjectName("paramsTable");
    parametersLayout->addWidget(m_parametersTable);
    parametersLayout->addStretch(1);
    m_parametersTable->SetHelpMode(false);
    connect(m_parametersTable, &ParametersTable::BaudChanged, this, &ManualContent::BaudChanged, Qt::UniqueConnection);
    // Hidden until ShowProblem or a finished export has something to say.
    m_status->hide();

    BuildSettingsTable();
    // The finder may already have a selection when the page is built. In that case the run count
    // and parity fields are made now rather than on the first selection.
    if (radio)
        RePostUI();

    connect(m_hardReset, &QPushButton::clicked, this, &ManualContent::HardResetActivated, Qt::UniqueConnection);
    connect(m_runBtn, &QPushButton::clicked, this, &ManualContent::ApplyActivated, Qt::UniqueConnection);
    connect(m_ping, &QPushButton::clicked, this, &ManualContent::ChangeSettingsActivated, Qt::UniqueConnection);
    connect(m_writeFirstQuarter, &QPushButton::clicked, this, &ManualContent::WriteActivated, Qt::UniqueConnection);
    connect(m_switchState, &QPushButton::clicked, this, &ManualContent::SwitchToLoopBackActivated,
            Qt::UniqueConnection);
    // Meant for the first search that ends with a radio selected: SearchDone removes this
    // connection once it has one.
    connect(m_finder, &DeviceFinder::SearchComplete, this, &ManualContent::SearchDone);
    connect(m_exportSettings, &QPushButton::clicked, this, &ManualContent::ExportSettingsActivated,
            Qt::UniqueConnection);
    connect(m_compareSettings, &QPushButton::clicked, this, &ManualContent::CompareSettingsActivated,
            Qt::UniqueConnection);
    // Losing the selection refreshes buttons and progress but does not release the port. It stays
    // held until another radio is held or the page is left.
    connect(m_finder, &DeviceFinder::DeviceUnselected, this, [this](QString) {
        UpdateButtons();
        IdleProgress();
    });

    m_runner = new LoopbackRunner(manager, this);
    // Every asked run is made; the colour of the hard-reset button is the verdict.
    m_runner->EarlyStop(false);
    connect(m_runner, &LoopbackRunner::RunCompleted, this, &ManualContent::RunCompleted);
    connect(m_runner, &LoopbackRunner::Finished, this, &ManualContent::SeriesFinished);
    connect(m_runner, &LoopbackRunner::Failed, this, &ManualContent::SeriesFailed);
    connect(m_runner, &LoopbackRunner::HardResetDone, this, &ManualContent::HardResetCompleted);
    connect(m_runner, &LoopbackRunner::Refound, this, &ManualContent::DeviceRefound);

    m_viewer = new EEPromViewer();
    m_viewer->setObjectName("eepromViewer");
    // The operations need a radio; selecting one enables them.
    UpdateButtons();
    IdleProgress();
}

// Leaves the bar alone while a series runs, since RunCompleted is then counting on it. Otherwise
// it shows either a prompt, when no radio qualifies or the run count box does not exist yet, or
// the chosen number of runs.
void ManualContent::IdleProgress()
{
    if (m_runner && m_runner->Running())
        return;
    if (!m_runCountCb || !Qualifies(SelectedRadio())) {
        m_progress->setValue(0);
        // A range of 0 to 0 would make Qt show a moving busy indicator, so an idle bar has one
        // step that stays unfilled.
        m_progress->setRange(0, 1);
        m_progress->setFormat("Select a radio for a loopback series");
        return;
    }
    // What the next series will make.
    LoopbackStats::IdleProgress(m_progress, m_runCountCb->value());
}

// The runner is stopped first, while the widgets its signals update still exist. The viewer's
// parent has to be read before the dialog is deleted, because a viewer that has become a tab is
// deleted along with the dialog.
ManualContent::~ManualContent()
{
    m_runner->Stop();
    // The dialog has no parent; it owns the advanced table and, once it is a tab, the viewer.
    if (m_viewer && !m_viewer->parent())
        delete m_viewer;
    delete m_dialog;
}

// Null until SwitchToLoopBackActivated has built the dialog. The QPointer also turns null if the
// dialog is deleted elsewhere, so callers have to check.
DialogBox *ManualContent::AdvancedDialog() const
{
    return m_dialog.data();
}

// Fills the caption column and the two counter cells. The cells for run count and parity stay
// empty here, as RePostUI creates them once there is a radio to describe.
void ManualContent::BuildSettingsTable()
{
    // The system's font family, in points so that it follows the desktop's scaling.
    QFont font = m_settingsTable->font();
    font.setPointSize(13);
    font.setBold(true);
    m_settingsTable->setFont(font);
    m_settingsTable->setStyleSheet("QTableWidget { border: 1px solid rgb( 140, 140, 140); }");
    m_settingsTable->horizontalHeader()->hide();
    m_settingsTable->verticalHeader()->hide();
    m_settingsTable->setAlternatingRowColors(true);
    m_settingsTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_settingsTable->horizontalHeader()->setStretchLastSection(true);

    // One caption cell: its table row, the visible text, the object name, and the title and text
    // sent to the help box.
    struct Caption
    {
        int row;
        const char *text;
        const char *name;
        const char *helpTitle;
        const char *helpText;
    };
    const Caption captions[] = {
        {rowRunCount, " Run Count:", "Run Count", "Run Count:", "\n\nThis is help for the Run Count"},
        {rowSuccesses, " Successes:", "Successes LB",
         "Successes:", "\n\nThe number of runs of the current series that came back intact"},
        {rowFailures, " Failures:", "Failures LB",
         "Failures:", "\n\nThe number of runs of the current series that did not come back intact"},
        {rowParity, " Parity:", "ParityLb",
         "Parity Enable:", "\n\nSelect to enable or disable the parity configuration"},
        {rowFlowControl, " Flow Control:", "FlowControlLb", "Flow Control:", "\n\nFlow control of the serial line"},
    };
    // The caption column is at least 120 pixels wide and grows to the widest caption plus 16
    // pixels of margin. A caption measuring 130 makes it 146, while one measuring 90 comes to 106
    // and leaves it at 120. The measurement uses the bold 13-point font set above, so the font has
    // to be chosen first.
    int widest = 120;
    for (const Caption &caption : captions) {
        auto *label = new InformationLabel(caption.text, true, m_settingsTable);
        label->setObjectName(caption.name);
        label->Info(Help(caption.helpTitle, caption.helpText));
        // The slot is passed as text, so the compiler does not check it: a changed InsertHelp
        // signature has to be changed in helpSlot as well.
        label->RegisterReceiver(m_helpText, helpSlot);
        m_settingsTable->setCellWidget(caption.row, 0, label);
        widest = qMax(widest, QFontMetrics(font).horizontalAdvance(caption.text) + 16);
        // Greyed out to match the parity box, which RePostUI also disables: the value can be seen
        // here but not changed.
        if (caption.row == rowParity)
            label->setEnabled(false);
    }
    m_settingsTable->setColumnWidth(0, widest);

    m_successesCount = new InformationLabel(" 0", true, m_settingsTable);
    m_successesCount->setObjectName("Successes Count LB");
    m_successesCount->Info(Help("Successes:", "\n\nThe number of runs of the current series that came back intact"));
    m_successesCount->RegisterReceiver(m_helpText, helpSlot);
    m_settingsTable->setCellWidget(rowSuccesses, 1, m_successesCount);
    m_failuresCount = new InformationLabel(" 0", true, m_settingsTable);
    m_failuresCount->setObjectName("Failures Count LB");
    m_failuresCount->Info(
        Help("Failures:", "\n\nThe number of runs of the current series that did not come back intact"));
    m_failuresCount->RegisterReceiver(m_helpText, helpSlot);
    m_settingsTable->setCellWidget(rowFailures, 1, m_failuresCount);
}

// Yields an empty pointer both before the finder exists and when nothing is selected, so callers
// need a single test for either case.
DevicesFound::DevicePtr ManualContent::SelectedRadio() const
{
    return m_finder ? m_finder->SelectedDevice() : DevicesFound::DevicePtr();
}

// The gate in front of work on a radio. HoldRadio, ApplyActivated and WriteActivated dereference
// the pointer without a null check of their own once this has returned true.
bool ManualContent::Qualifies(const DevicesFound::DevicePtr &radio)
{
    return PortProblem::HasPort(radio.get());
}

// Moves the loopback hold to the given radio, so that at most one port is remembered. If COM3 is
// held and the radio on COM4 is given, COM3 is released first and COM4 is then entered and
// remembered. If entering fails and the port is not in loopback already, m_loopbackPort stays
// empty after such a change, and a later call tries again.
void ManualContent::HoldRadio(const DevicesFound::DevicePtr &radio)
{
    if (!Qualifies(radio))
        return;
    const SerialSettings settings = radio->SerialSets();
    const QString port = QString::fromStdString(settings.PortName());
    // Both tests are needed: the port may still be remembered although its query has moved to
    // another state, and then loopback has to be entered again.
    if (m_loopbackPort == settings.PortName() && m_manager->StateName(port) == "MirelLoopback")
        return;
    if (m_loopbackPort != settings.PortName())
        ReleaseRadio();
    // A radio chosen while its search still reads it is held once it is found.
    if (LoopbackRunner::EnterLoopback(m_manager, settings.PortName()) || m_manager->StateName(port) == "MirelLoopback")
        m_loopbackPort = settings.PortName();
    // Runs whether or not the hold succeeded, so the finder's entry shows the radio's present
    // settings in both cases.
    m_finder->UpdateEntry(port, settings);
}

// Works from the remembered port and not from the selection, which may already point to another
// radio. Does nothing when no port is held, so it can be called more than once.
void ManualContent::ReleaseRadio()
{
    if (m_loopbackPort.empty())
        return;
    const QString port = QString::fromStdString(m_loopbackPort);
    LoopbackRunner::LeaveLoopback(m_manager, m_loopbackPort);
    // The radio may have left the found list in the meantime, and then there are no settings to
    // refresh its entry with.
    if (m_found && m_found->Contains(port))
        m_finder->UpdateEntry(port, m_found->Settings(port));
    // Cleared last, because the call that leaves loopback above still needs the name.
    m_loopbackPort.clear();
}

// A radio still selected from an earlier visit is held again, because OnExit released it. Without
// a usable one the finder is asked to search.
void ManualContent::OnEnter(TransitionEvent &)
{
    const DevicesFound::DevicePtr radio = SelectedRadio();
    if (Qualifies(radio))
        HoldRadio(radio);
    else
        // Nothing to work on yet: look for radios, as a scan page would.
        m_finder->SearchIfNeeded();
}

// The order counts: the runner stops using the radio, then the port leaves loopback, and then
// m_radio gives up its hold on the object the runner was pointed at.
void ManualContent::OnExit(TransitionEvent &)
{
    m_runner->Stop();
    ReleaseRadio();
    m_radio = DevicesFound::DevicePtr();
}

// The port argument is ignored. The selection is read when the queued call runs, so after several
// quick selections the latest one counts. With this page as context, Qt drops the call if the page
// is destroyed first.
void ManualContent::DeviceSelected(QString)
{
    // From the event loop: a radio chosen the moment its search found it is not yet
    // in its found state, from which it is held.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            const DevicesFound::DevicePtr radio = SelectedRadio();
            // While the runner is busy, the table and the hold stay with the radio being worked
            // on; just the buttons and the idle progress are refreshed.
            if (Qualifies(radio) && !m_runner->Busy()) {
                // The table and the counters describe the radio now worked on.
                m_parametersTable->SetParameters(radio->Export());
                HoldRadio(radio);
                RePostUI();
                // RePostUI sets the parity value only when it creates the box, so a box kept from
                // an earlier radio has to be updated here. Index 0 is "Disable" and 1 is "Enable".
                if (m_parityCb)
                    m_parityCb->CurrentIndex(radio->ParityMode() ? 1 : 0);
            }
            UpdateButtons();
            IdleProgress();
        },
        Qt::QueuedConnection);
}

// Takes over the radio selected at the end of a search. A search that ends without a selection
// leaves the connection in place, so the next one gets its chance.
void ManualContent::SearchDone()
{
    const DevicesFound::DevicePtr radio = SelectedRadio();
    if (!radio) {
        UpdateButtons();
        return;
    }
    // From here on a later search no longer overwrites the parameter table; new selections arrive
    // through DeviceSelected.
    disconnect(m_finder, &DeviceFinder::SearchComplete, this, &ManualContent::SearchDone);
    m_parametersTable->SetParameters(radio->Export());
    HoldRadio(radio);
    RePostUI();
    UpdateButtons();
}

// Creates the run count and parity fields the first time a radio is selected and keeps them
// afterwards, so a run count the user chose survives a change of radio. Run Loopback depends on
// the run count box, so callers follow up with UpdateButtons.
void ManualContent::RePostUI()
{
    const DevicesFound::DevicePtr radio = SelectedRadio();
    if (radio && !m_runCountCb) {
        m_runCountCb = LoopbackStats::RunCountBox(
            m_settingsTable, m_helpText, "\n\nSelect the number of loopback runs to make when Run Loopback is pressed");
        // Set before the signal is connected, so this first value does not trigger the handler;
        // the explicit IdleProgress call below brings the bar up to date instead.
        m_runCountCb->setValue(1);
        m_settingsTable->setCellWidget(rowRunCount, 1, m_runCountCb);
        connect(m_runCountCb, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int) { IdleProgress(); });
        IdleProgress();
    }
    if (radio && !m_parityCb) {
        m_parityCb = new InformationComboBox(false, m_settingsTable);
        m_parityCb->setObjectName("ParityCb");
        m_parityCb->AddItem("Disable");
        m_parityCb->AddItem("Enable");
        m_parityCb->CurrentIndex(radio->ParityMode() ? 1 : 0);
        m_parityCb->setEnabled(false);
        m_parityCb->Info(Help("Parity Enable:", "\n\nSelect to enable or disable the parity configuration"));
        m_parityCb->RegisterReceiver(m_helpText, helpSlot);
        m_settingsTable->setCellWidget(rowParity, 1, m_parityCb);
    }
    // Moving on stays blocked until BaudChanged finds the required rate in the parameter table.
    RightEnabled(false);
}

// The two directions differ on purpose. Disabling turns the four radio buttons off at once, while
// enabling goes through UpdateButtons, so they come back only if a radio still qualifies and the
// runner is idle.
void ManualContent::EnableOperations(bool enabled)
{
    if (enabled) {
        UpdateButtons();
        return;
    }
    m_runBtn->setEnabled(false);
    m_hardReset->setEnabled(false);
    m_ping->setEnabled(false);
    m_writeFirstQuarter->setEnabled(false);
}

// A runner that does not exist yet counts as idle. Run Loopback has one condition more than the
// others, the run count box, because ApplyActivated reads the number of runs from it.
void ManualContent::UpdateButtons()
{
    const bool usable = Qualifies(SelectedRadio()) && !(m_runner && m_runner->Busy());
    m_runBtn->setEnabled(usable && m_runCountCb);
    m_hardReset->setEnabled(usable);
    m_ping->setEnabled(usable);
    m_writeFirstQuarter->setEnabled(usable);
}

void ManualContent::ExportSettingsActivated()
{
    const DevicesFound::DevicePtr radio = SelectedRadio();
    // A dynamic_cast of a null pointer gives null, so this one test covers both no selection and a
    // radio of another kind. It also justifies the static_cast in the callback below.
    if (!dynamic_cast<MirelDevice *>(radio.get())) {
        ShowProblem("Select a radio first: its settings are exported.");
        return;
    }
    // The suggestion is the radio's MAC in the user's home folder: the bytes 0x0A 0xFF give "0aff"
    // followed by the settings extension.
    const QString suggested = QDir::home().filePath(MacName(radio->MacAddress()) + "." + SettingsFile::Extension);
    // The capture holds the radio checked above.
    const auto exportTo = [this, radio](const QString &path) {
        auto &mirel = static_cast<MirelDevice &>(*radio);
        QString error;
        // The wizard never writes the key: a file shared with others holds "redacted".
        if (!SettingsFile::Save(mirel, path, QString::fromStdString(mirel.SerialSets().PortName()), false, error)) {
            ShowProblem("The settings were not exported: " + error + ".");
            return;
        }
        // The status box takes HTML, so the path is escaped; a "&" in a folder name would
        // otherwise be read as markup.
        m_status->setHtml("<p>Settings exported to " + path.toHtmlEscaped() + "</p>");
        m_status->show();
    };
    FileDialog::Save(this, "exportFileDialog", "Export settings", suggested, "Settings files (*.yaml *.yml)",
                     SettingsFile::Extension, exportTo);
}

// A file that cannot be read and a finished comparison both end in a SettingsComparisonDialog, one
// built from the error text and the other from the rows that differ. The status line is used only
// when no suitable radio is selected.
void ManualContent::CompareSettingsActivated()
{
    const DevicesFound::DevicePtr radio = SelectedRadio();
    if (!dynamic_cast<MirelDevice *>(radio.get())) {
        ShowProblem("Select a radio first: its settings are compared with the file.");
        return;
    }
    // The capture holds the radio checked above.
    const auto compareWith = [this, radio](const QString &path) {
        const SettingsFile::Content file = SettingsFile::ReadAny(path);
        SettingsComparisonDialog *shown = nullptr;
        if (!file.Ok()) {
            shown = new SettingsComparisonDialog(file.error, this);
        } else {
            // Keys are compared, never shown.
            const std::vector<SettingsComparison::Row> rows = SettingsComparison::Differences(
                SettingsFile::FromRadio(static_cast<MirelDevice &>(*radio), true), file);
            shown = new SettingsComparisonDialog(rows, "This radio", QFileInfo(path).fileName(), this);
        }
        ShowDialog(shown);
    };
    FileDialog::Open(this, "compareFileDialog", "Compare with file", QDir::homePath(),
                     "Settings files and profiles (*.yaml *.yml *.prf)", compareWith);
}

// The text is escaped, because it may carry a port name or an error from elsewhere: "<" is shown
// as a character and does not start a tag. Callers therefore pass plain text, not HTML.
void ManualContent::ShowProblem(const QString &text)
{
    m_status->setHtml("<p>" + text.toHtmlEscaped() + "</p>");
    m_status->show();
}

void ManualContent::ApplyActivated()
{
    if (!m_runCountCb)
        return;
    const DevicesFound::DevicePtr radio = SelectedRadio();
    if (!Qualifies(radio))
        return;
    const int runs = m_runCountCb->value();
    // The counters and labels go back to zero before the start, so a result from the new series
    // cannot be mixed with old numbers.
    m_successes = 0;
    m_failures = 0;
    LoopbackStats::IdleProgress(m_progress, runs);
    m_successesCount->setText(" 0");
    m_failuresCount->setText(" 0");
    m_status->hide();
    HoldRadio(radio);
    // Kept as a member because the runner gets just the plain pointer; a change of selection
    // during the series must not destroy the radio.
    m_radio = radio;
    if (!m_runner->Start(m_radio.get(), runs, passMark)) {
        ShowProblem("The loopback series could not start: another operation is still under way.");
        return;
    }
    EnableOperations(false);
    RightEnabled(false);
}

// Both numbers are totals of the series so far, not increments. One run changes one of them, so a
// single label is rewritten. With 7 successes and 1 failure the bar stands at 8.
void ManualContent::RunCompleted(bool passed, int successes, int failures)
{
    m_successes = successes;
    m_failures = failures;
    if (passed)
        m_successesCount->setText(" " + QString::number(successes));
    else
        m_failuresCount->setText(" " + QString::number(failures));
    m_progress->setValue(successes + failures);
}

// The verdict flag of the signal is ignored and worked out again from the totals and passMark.
// With 19 successes and 1 failure, PassRule gets 19 of 20, which is 95 percent and exactly the
// mark.
void ManualContent::SeriesFinished(bool, int successes, int failures)
{
    m_radio = DevicesFound::DevicePtr();
    // UpdateButtons asks the runner whether it is busy, so the buttons return only if the runner
    // already counts as idle when it sends this signal.
    EnableOperations(true);
    const bool green = LoopbackRunner::PassRule(successes, successes + failures, passMark);
    // The colour remains until the next finished series sets it again; a series that fails to
    // finish does not touch it.
    m_hardReset->setStyleSheet(green ? "QPushButton {background-color: green;}"
                                     : "QPushButton {background-color: red;}");
    TW_LOG(lcGui, logDevice,
           "ManualContent: loopback test complete: " << successes << " successes, " << failures << " failures");
}

// A stopped series gets no verdict: the counters keep what was reached, and the reason appears in
// the status box.
void ManualContent::SeriesFailed(QString reason)
{
    m_radio = DevicesFound::DevicePtr();
    EnableOperations(true);
    ShowProblem("The loopback series stopped: " + reason + ".");
}

void ManualContent::ChangeSettingsActivated()
{
    const DevicesFound::DevicePtr radio = SelectedRadio();
    if (!Qualifies(radio))
        return;
    m_radio = radio;
    m_status->hide();
    // The buttons are turned off only if the runner takes the job, because DeviceRefound at its
    // end is what turns them on again.
    if (m_runner->Refind(m_radio.get()))
        EnableOperations(false);
    RightEnabled(false);
}

// The buttons come back whether or not the radio answered, so the user can try again; a failure
// just adds the message.
void ManualContent::DeviceRefound(QString port, bool ok)
{
    m_radio = DevicesFound::DevicePtr();
    EnableOperations(true);
    if (!ok)
        ShowProblem("The radio on " + port + " did not answer at its settings.");
}

// Run and reset are switched off before anything else. Each path then ends in EnableOperations, so
// a missing radio or a refusal by the runner does not leave them off for good.
void ManualContent::HardResetActivated()
{
    m_runBtn->setEnabled(false);
    m_hardReset->setEnabled(false);
    const DevicesFound::DevicePtr radio = SelectedRadio();
    m_status->hide();
    if (Qualifies(radio)) {
        m_radio = radio;
        if (m_runner->HardReset(m_radio.get()))
            EnableOperations(false);
        else
            EnableOperations(true);
    } else {
        EnableOperations(true);
    }
    RightEnabled(false);
}

void ManualContent::HardResetCompleted(QString port, bool ok)
{
    m_radio = DevicesFound::DevicePtr();
    EnableOperations(true);
    if (!ok)
        ShowProblem("The radio on " + port + " did not come back after the hard reset.");
}

// The rate argument is ignored and the table is read instead. Moving on is allowed only at exactly
// "57600", compared as text, so "115200" blocks it. An old status message is emptied, but the box
// is not hidden.
void ManualContent::BaudChanged(std::string)
{
    const ParametersList list = m_parametersTable->Parameters();
    RightEnabled(list.baudRate.value == "57600");
    RightLabel("Continue");
    m_status->setHtml(QString());
}

// Opens the Advanced Parameters dialog. For a radio whose MAC reads "0aff" the stored copy is
// looked up as "0affClient.prf" in the log folder. If there is none, the dialog shows the page's
// own parameters, and the EEProm tab is neither added nor refreshed.
void ManualContent::SwitchToLoopBackActivated()
{
    DevicesFound::DevicePtr compared;
    const DevicesFound::DevicePtr radio = SelectedRadio();
    // The stored copy of the selected radio, compared with the reference profile.
    if (radio)
        compared = DevicesFound::DevicePtr(ProfileRadio(MacName(radio->MacAddress()) + "Client.prf"));
    const DevicesFound::DevicePtr reference(ProfileRadio("Default318.prf"));

    const ParametersList list = compared ? compared->Export() : m_parametersTable->Parameters();
    if (m_advancedTable) {
        m_advancedTable->SetParameters(list);
    } else {
        m_advancedTable = new ParametersTable(list);
        m_advancedTable->setObjectName("advancedTable");
    }
    // Built once and reused, so the accept and reject connections are made once; later openings
    // just refresh the contents.
    if (!m_dialog) {
        m_dialog = new DialogBox();
        m_dialog->setObjectName("advancedDialog");
        m_dialog->setWindowTitle("Advanced Parameters");
        connect(m_dialog.data(), &QDialog::accepted, this, &ManualContent::ParametersAccepted, Qt::UniqueConnection);
        connect(m_dialog.data(), &QDialog::rejected, this, &ManualContent::ParametersRejected, Qt::UniqueConnection);
        m_dialog->AddTab(m_advancedTable, "Advanced Parameters");
    }
    if (compared) {
        m_viewer->SetRightDevice(reference);
        m_viewer->SetLeftDevice(compared);
        m_viewer->SetRightDevice(reference);
        m_viewer->ShowLeftView(true);
        m_viewer->ShowRightView(true);
        // An index below 0 means the viewer is not a tab yet. Adding it gives it a parent, which
        // is how the destructor knows not to delete it separately.
        if (m_dialog->Tabs()->indexOf(m_viewer) < 0)
            m_dialog->AddTab(m_viewer, "EEProm");
    }
    if (compared)
        m_dialog->AddConfigText("<pre>" + QString(*compared).toHtmlEscaped() + "</pre>");
    ShowDialog(m_dialog);
}

// Copies the edited values into the page's table; this slot sends nothing to the radio.
void ManualContent::ParametersAccepted()
{
    if (!m_advancedTable)
        return;
    const ParametersList list = m_advancedTable->Parameters();
    m_parametersTable->SetParameters(list);
}

// Nothing to undo: the page's table was never touched, and the next opening loads the advanced
// table afresh.
void ManualContent::ParametersRejected() {}

void ManualContent::WriteActivated()
{
    const DevicesFound::DevicePtr radio = SelectedRadio();
    if (!Qualifies(radio))
        return;
    auto *dialog = new DialogBox();
    dialog->setObjectName("writeFirstQuarterDialog");
    dialog->setWindowTitle("Write 1st Quarter");
    // Unlike the advanced dialog, this one is made anew for each click and kept nowhere, so it has
    // to delete itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Nothing is written from here: the dialog shows what the first-quarter write
    // carries for this radio, and what it is for.
    // The radio's dump has 16 bytes a row; the quarter is its first rows.
    const QStringList rows = QString(*radio).split('\n', Qt::SkipEmptyParts);
    auto *bytes = new QTextEdit();
    bytes->setObjectName("firstQuarterBytes");
    bytes->setReadOnly(true);
    // Without wrapping and with a fixed-width font, the bytes of the rows stay aligned in columns.
    bytes->setLineWrapMode(QTextEdit::NoWrap);
    bytes->document()->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The quarter is 0x40, or 64, bytes, which at 16 bytes a row is 4 rows. If the dump has fewer
    // rows, mid returns those there are.
    bytes->setPlainText(rows.mid(0, int(firstQuarterBytes / 16)).join('\n'));
    dialog->AddTab(bytes, "Bytes 0x00 to 0x3F");
    // The built-in text uses the same placeholders as the help file, so the replacements below
    // serve both. The radio's identity and port are escaped because they are put into HTML.
    QString text;
    if (!HtmlFile::Read(HtmlFile::Path("ManualWriteFirstQuarter.html"), text))
        text = "<p><b>Write 1st Quarter</b></p><p>%RADIO% on %PORT%: the first 64 bytes of its memory.</p>";
    const QString port = QString::fromStdString(radio->SerialSets().PortName());
    text.replace("%RADIO%", QString::fromStdString(radio->Identity()).toHtmlEscaped());
    text.replace("%PORT%", port.toHtmlEscaped());
    dialog->AddConfigText(text);
    dialog->ShowLeft(false);
    ShowDialog(dialog);
}
