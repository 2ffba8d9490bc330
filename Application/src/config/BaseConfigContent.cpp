// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/BaseConfigContent.h"

#include "ActionButton.h"
#include <tunewright/engine/CloneRules.h>
#include <tunewright/engine/ConfigurationWriter.h>
#include "FittedText.h"
#include <tunewright/engine/Ledger.h>
#include "config/ConfirmationSideBar.h"
#include "DeviceFactory.h"
#include "DialogBox.h"
#include "advanced/EEPromViewer.h"
#include "FileSelector.h"
#include "frame/HtmlFile.h"
#include "LoggerTS.h"
#include "PanekitLog.h"
#include "MirelDevice.h"
#include "config/ParametersTable.h"
#include <tunewright/engine/PortProblem.h>
#include "Preferences.h"
#include <tunewright/engine/ProfileStore.h>
#include <tunewright/engine/RadioPanel.h>
#include <tunewright/engine/SearchManager.h>
#include <tunewright/engine/SettingsPlan.h>
#include "SerialSettings.h"
#include "Utilities.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QtMath>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextDocument>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

// Lays out a page of parameter table, status box, device panel and profile list, and carries a
// radio through writing, back-up or profile choice. The Save button acts by the current apply
// mode. A write is planned from the table's values, handed to the writer and ends in
// WriteSucceeded, WrongRadio or WriteFailed, which clear m_writing, set the Save button and settle
// a held window close. While the writer is busy, CanExit refuses to leave and baud changes are
// ignored. Subclasses load their templates first, since statuses and panels are filled from them.
const char *const BaseConfigContent::wrongRadioText =
    "An error occurred; The device we found no longer seems to be connected to the computer.";

namespace {

const char *const defaultText = "DefaultPlaceHolder.html";

} // namespace

BaseConfigContent::BaseConfigContent(NavigationContainer &container, DevicesFound *set, SearchManager *manager,
                                     bool editable, bool selectorFlag, QWidget *parent)
    : QFrame(parent), NavigationInterface(container), m_found(set), m_manager(manager), m_editable(editable)
{
    // Must come first: SelectedDevice below asks the side bar, and the table is put into
    // m_tableArea, both of which are created here.
    BuildForm(selectorFlag);

    QString text;
    // One default text seeds the title and all three templates, so a page that loads none of its
    // own still has something to show.
    if (HtmlFile::Read(HtmlFile::Path(defaultText), text)) {
        m_title->setHtml(text);
        m_successTemplate = text;
        m_errorTemplate = text;
        m_information = text;
    }

    // Created even though it stays hidden, because Parameters and PlanWrite use m_table without a
    // null check. ReplaceParameters later puts a new table in its place.
    m_table = new ParametersTable(InitialParameters(SelectedDevice()), m_tableArea);
    m_tableArea->layout()->addWidget(m_table);
    m_table->hide();
    connect(m_table, &ParametersTable::BaudChanged, this, &BaseConfigContent::BaudChanged);

    // Needed before a subclass loads its error template, since LoadErrorTemplate asks the writer
    // whether it is busy.
    m_writer = new ConfigurationWriter(m_manager, this);
    connect(m_writer, &ConfigurationWriter::RadioWritten, this, &BaseConfigContent::WriteSucceeded);
    connect(m_writer, &ConfigurationWriter::MacMismatch, this, &BaseConfigContent::WrongRadio);
    connect(m_writer, &ConfigurationWriter::Failed, this, &BaseConfigContent::WriteFailed);

    // Limits how long a held window close waits for the write; HoldClose starts it and each
    // outcome of the write stops it.
    m_closeBound.setSingleShot(true);
    connect(&m_closeBound, &QTimer::timeout, this, &BaseConfigContent::CloseBoundPassed);

    m_saveBtn->setText("Save To Device");
    m_saveBtn->setEnabled(false);
    m_applyMode = ApplyKind::Write;
    m_advanced->Icon(QIcon(editable ? HtmlFile::Path("img/WrenchIcon.png") : HtmlFile::Path("img/InfoIcon.png")));
    m_dialog->ShowLeft(true);
    m_dialog->ShowRight(editable);
}

BaseConfigContent::~BaseConfigContent()
{
    // A late reply must not reach a half-destroyed content.
    m_writer->Cancel();
    // The viewer is created without a parent and gets one only while it sits in the dialog's tabs.
    // With a parent it is deleted by that parent, so deleting it here as well would free it twice.
    if (m_viewer && !m_viewer->parent())
        delete m_viewer;
}

void BaseConfigContent::BuildForm(bool selectorFlag)
{
    setObjectName("configurationContainer");
    auto *layout = new QHBoxLayout(this);
    auto *main = new QVBoxLayout();
    m_mainLayout = main;
    layout->addLayout(main, 1);

    m_title = new QTextEdit(this);
    m_title->setObjectName("title");
    m_title->setReadOnly(true);
    FittedText::Apply(m_title);
    main->addWidget(m_title);

    m_tableArea = new QFrame(this);
    m_tableArea->setObjectName("paramsTable");
    auto *tableLayout = new QVBoxLayout(m_tableArea);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    main->addWidget(m_tableArea);

    m_status = new QTextEdit(this);
    m_status->setObjectName("status");
    m_status->setReadOnly(true);
    // Sized to its text by SetStatus; a long snapshot path wraps instead of running off.
    m_status->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_status->hide();
    // A result takes the room of the device panel (which it replaces while shown), so it is read whole.
    main->addWidget(m_status, 2);

    m_helpText = new QTextEdit(this);
    m_helpText->setObjectName("helpText");
    m_helpText->setReadOnly(true);
    main->addWidget(m_helpText, 2);

    m_fileSelectorFrame = new QFrame(this);
    m_fileSelectorFrame->setObjectName("fileSelectorFrame");
    auto *selectorLayout = new QVBoxLayout(m_fileSelectorFrame);
    selectorLayout->setContentsMargins(0, 0, 0, 0);
    m_fileSelector = new FileSelector(nullptr, selectorFlag, m_fileSelectorFrame);
    // The log folder is only a starting point. FileChanged is connected further down, so setting
    // the folder here cannot call ProfileSelected while the table does not exist yet.
    m_fileSelector->FullPath(QString::fromStdString(LoggerTS::Instance().LogPath()));
    selectorLayout->addWidget(m_fileSelector);
    main->addWidget(m_fileSelectorFrame);

    auto *buttonVertical = new QFrame(this);
    buttonVertical->setObjectName("buttonVerticalContainer");
    auto *verticalLayout = new QVBoxLayout(buttonVertical);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto *buttonHorizontal = new QFrame(buttonVertical);
    buttonHorizontal->setObjectName("buttonHorizontalContainer");
    auto *horizontalLayout = new QHBoxLayout(buttonHorizontal);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    auto *apply = new QFrame(buttonHorizontal);
    apply->setObjectName("applyContainer");
    auto *applyLayout = new QHBoxLayout(apply);
    applyLayout->setContentsMargins(0, 0, 0, 0);
    m_saveBtn = new QPushButton(apply);
    m_saveBtn->setObjectName("saveBtn");
    m_saveBtn->setMinimumWidth(140);
    m_advanced = new ActionButton(apply);
    m_advanced->setObjectName("advanced");
    m_advanced->setToolTip("Advanced Settings");
    // An icon, as large as two lines of text.
    const int line = m_advanced->fontMetrics().height();
    // Multiplies before dividing to keep the half: a line height of 17 gives 85 / 2 = 42 wide and
    // 34 high.
    m_advanced->setFixedSize(line * 5 / 2, line * 2);
    applyLayout->addStretch(1);
    applyLayout->addWidget(m_advanced);
    applyLayout->addWidget(m_saveBtn);
    horizontalLayout->addWidget(apply);
    verticalLayout->addWidget(buttonHorizontal);
    main->addWidget(buttonVertical);

    m_sideBarContainer = new QFrame(this);
    m_sideBarContainer->setObjectName("sideBarContainer");
    auto *sideLayout = new QVBoxLayout(m_sideBarContainer);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    m_sideBar = new ConfirmationSideBar(m_found, m_manager, m_sideBarContainer);
    m_sideBar->EntryFlag(false);
    sideLayout->addWidget(m_sideBar);
    // Hidden, but still in use: SelectedDevice gets the radio from this side bar.
    m_sideBarContainer->hide();
    layout->addWidget(m_sideBarContainer);

    setStyleSheet("QTextEdit#title { border: 0px none white; }"
                  "QTextEdit#status { border: 1px none rgb(230,230,230); }"
                  "QFrame#configurationContainer { border: 0px none white; }"
                  "QFrame#configurationContainer { font-style: italic; font-weight: regular; "
                  "font-size: 13pt }"
                  "QTextEdit#helpText { border: 1px none rgb(230,230,230); }");

    m_viewer = new EEPromViewer();
    m_dialog = new DialogBox(this);
    m_dialog->setWindowTitle("Advanced Settings");

    connect(m_saveBtn, &QPushButton::clicked, this, &BaseConfigContent::ApplyActivated);
    connect(m_fileSelector, &FileSelector::FileChanged, this, &BaseConfigContent::ProfileSelected);
    connect(m_advanced, &ActionButton::Activated, this, &BaseConfigContent::OnAdvancedDialog);
    m_fileSelectorFrame->hide();
}

BaseConfigContent::DevicePtr BaseConfigContent::SelectedDevice() const
{
    return m_sideBar ? m_sideBar->SelectedDevice() : DevicePtr();
}

bool BaseConfigContent::HasPort(const DevicePtr &device)
{
    return PortProblem::HasPort(device.get());
}

QString BaseConfigContent::PortOf(const DevicePtr &device)
{
    return device ? QString::fromStdString(device->SerialSets().PortName()) : QString();
}

// The write, the panel, the back-up and the dialog take their radio from here, while RecoveryHtml
// falls back to SelectedDevice.
BaseConfigContent::DevicePtr BaseConfigContent::ConfiguredDevice()
{
    return SelectedDevice();
}

// The upper bound is exclusive, so the result lies in 0 to 254 and 255 is never drawn.
unsigned BaseConfigContent::RandomSystemId()
{
    return QRandomGenerator::system()->bounded(255u);
}

// Draws within the radio's range and then shifts by its offset: range 32 with offset 16 gives 16
// to 47. A range of 0 skips the draw and returns the offset itself.
unsigned BaseConfigContent::RandomChannel(const Device &device)
{
    const unsigned range = device.RfChannelRange();
    return (range ? QRandomGenerator::system()->bounded(range) : 0u) + device.RfChannelOffset();
}

ParametersList BaseConfigContent::InitialParameters(const DevicePtr &device) const
{
    // Without a radio the table still needs a list, so a placeholder one is made.
    if (!device)
        return ParametersList("57600", "Nothing");
    ParametersList list = device->Export();
    list.role.value = CloneRules::RoleOf(*device);
    // Channel and system ID are drawn anew on each call, so these two are suggestions and not what
    // the radio holds.
    list.rfChannel.value = RandomChannel(*device);
    list.systemId.value = RandomSystemId();
    // An editable page starts on the "select" text instead of a rate. ApplyBaudChoice keeps both
    // Save and Continue off for as long as that text is chosen.
    list.baudRate.value = m_editable ? std::string(ParametersTable::selectBaudText) : device->BaudRate();
    return list;
}

ParametersList BaseConfigContent::Parameters() const
{
    return m_table->Parameters();
}

QString BaseConfigContent::Status() const
{
    return m_status->toPlainText();
}

// A file that cannot be read leaves the present title in place.
void BaseConfigContent::LoadTitle(const QString &path)
{
    QString text;
    if (HtmlFile::Read(path, text))
        m_title->setHtml(text);
}

void BaseConfigContent::LoadStatusTemplate(const QString &path)
{
    HtmlFile::Read(path, m_successTemplate);
}

void BaseConfigContent::LoadErrorTemplate(const QString &path)
{
    HtmlFile::Read(path, m_errorTemplate);
    // A radio an earlier write left unsure says so on every page that may write it, in the
    // page's own error template.
    if (!Writing())
        ShowIdleStatus();
}

// Accepts a path or ready HTML. A readable file becomes a template that is filled again on every
// RefreshPanel; anything else is shown as it is, and the old filler is dropped so that a refresh
// cannot overwrite it.
void BaseConfigContent::LoadInformation(const QString &path)
{
    if (HtmlFile::Read(path, m_information)) {
        PanelFrom([this](const DevicePtr &device) { return FillTemplate(m_information, device); });
    } else {
        m_panel = nullptr;
        m_helpText->setHtml(path);
    }
}

// Keeps the filler and runs it at once. It is called with ConfiguredDevice, which may be null, so
// the filler must cope with that.
void BaseConfigContent::PanelFrom(std::function<QString(const DevicePtr &)> fill)
{
    m_panel = std::move(fill);
    RefreshPanel();
}

void BaseConfigContent::RefreshPanel()
{
    if (m_panel)
        m_helpText->setHtml(m_panel(ConfiguredDevice()));
}

QString BaseConfigContent::Panel() const
{
    return m_helpText->toPlainText();
}

void BaseConfigContent::LoadDialogText(const QString &path)
{
    QString text;
    if (HtmlFile::Read(path, text))
        m_dialog->AddConfigText(text);
}

void BaseConfigContent::ReplaceParameters(const ParametersList &list)
{
    if (m_table) {
        m_table->hide();
        // Deletion waits for the event loop because the old table may be the sender of the signal
        // being handled. It is hidden first so that two tables never show together.
        m_table->deleteLater();
    }
    m_table = new ParametersTable(list, m_tableArea);
    m_tableArea->layout()->addWidget(m_table);
    // The connection belonged to the old table and has to be made again, otherwise a baud change
    // would no longer update the buttons.
    connect(m_table, &ParametersTable::BaudChanged, this, &BaseConfigContent::BaudChanged);
}

// Label, mode and enabled state change together so that a click does what the button says. Unlike
// the back-up and restore modes, this one does not show a button that was hidden.
void BaseConfigContent::SetWriteMode(bool enabled)
{
    m_saveBtn->setText("Save To Device");
    m_applyMode = ApplyKind::Write;
    m_saveBtn->setEnabled(enabled);
}

void BaseConfigContent::SetBackupMode(bool enabled)
{
    m_saveBtn->setText("Back Up");
    m_saveBtn->show();
    m_applyMode = ApplyKind::Backup;
    m_saveBtn->setEnabled(enabled);
}

void BaseConfigContent::SetRestoreMode(bool enabled)
{
    m_saveBtn->setText("Save To Device");
    m_saveBtn->show();
    m_fileSelectorFrame->show();
    m_applyMode = ApplyKind::Restore;
    // The writer is told the operation name so that the ledger can tell a restore from an ordinary
    // write.
    m_writer->LedgerOperation(QString::fromLatin1(Ledger::opRestore));
    m_saveBtn->setEnabled(enabled);
}

void BaseConfigContent::ArrangeBesideTable()
{
    // The position is taken before the widgets leave the layout, because the new row goes where
    // the table was. Call this once only: afterwards the table sits in a nested layout and indexOf
    // no longer finds it.
    const int at = m_mainLayout->indexOf(m_tableArea);
    for (QWidget *widget : std::initializer_list<QWidget *>{m_tableArea, m_status, m_helpText, m_fileSelectorFrame})
        m_mainLayout->removeWidget(widget);
    auto *row = new QHBoxLayout();
    row->addWidget(m_tableArea, 1, Qt::AlignTop);
    auto *side = new QVBoxLayout();
    // The list shows a few names and scrolls; the result is read without scrolling.
    side->addWidget(m_status, 3);
    side->addWidget(m_helpText, 3);
    side->addWidget(m_fileSelectorFrame, 1);
    row->addLayout(side, 1);
    m_mainLayout->insertLayout(at, row, 1);
}

void BaseConfigContent::ShowAdvancedButton(bool show)
{
    m_advanced->setVisible(show);
}

void BaseConfigContent::ShowFileSelector(bool show)
{
    m_fileSelectorFrame->setVisible(show);
}

void BaseConfigContent::ShowSaveButton(bool show)
{
    m_saveBtn->setVisible(show);
}

void BaseConfigContent::ShowHelp(bool show)
{
    m_helpWanted = show;
    // The panel and a status share the same room, so the wish is remembered and the panel appears
    // only while no status is up. isHidden is used because isVisible is also false before the
    // window itself is shown.
    m_helpText->setVisible(show && m_status->isHidden());
    if (m_advancedTable)
        m_advancedTable->SetHelpMode(show);
    if (m_informationTable)
        m_informationTable->SetHelpMode(show);
}

void BaseConfigContent::SetAdvancedEnabled(bool enabled)
{
    m_advanced->setEnabled(enabled);
}

void BaseConfigContent::SetSaveEnabled(bool enabled)
{
    m_saveBtn->setEnabled(enabled);
}

void BaseConfigContent::SetFileSelectorEnabled(bool enabled)
{
    m_fileSelector->setEnabled(enabled);
}

void BaseConfigContent::SetStatus(const QString &html)
{
    m_status->setHtml(html);
    // An empty status box would only take room from the parameters on a full page; a result
    // names the radio itself, so while it shows it stands in for the device panel.
    m_status->setVisible(!html.isEmpty());
    // Clearing the status brings the panel back, but only if ShowHelp asked for it.
    m_helpText->setVisible(m_helpWanted && html.isEmpty());
    // Has to follow setVisible, since FitStatus does nothing for a hidden box.
    FitStatus();
}

void BaseConfigContent::FitStatus()
{
    if (m_status->isHidden())
        return;
    // As tall as its text at the width it has (a guess before the first layout), so that
    // a failure and its snapshot path are read whole; at most half the page.
    const int viewport = m_status->viewport()->width();
    const int textWidth = viewport > 100 ? viewport : qMax(width() - 40, 500);
    // Measured on a clone, so that setting a text width does not disturb the layout of the
    // document on display.
    std::unique_ptr<QTextDocument> text(m_status->document()->clone());
    text->setTextWidth(textWidth);
    // With a text height of 130.2 and a frame 1 wide, this is 131 + 2 + 4 = 137.
    const int wanted = qCeil(text->size().height()) + 2 * m_status->frameWidth() + 4;
    const int room = height() > 200 ? height() / 2 : 320;
    // Only the minimum is capped by the room. On a page 600 high, a wanted 137 gives 137 for both
    // limits, while a wanted 500 gives a minimum of 300 and a maximum of 500, so the box can still
    // grow if the layout has space.
    m_status->setMinimumHeight(qMin(wanted, room));
    m_status->setMaximumHeight(qMax(wanted, 40));
}

void BaseConfigContent::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // A new width wraps the text differently, so the height must be worked out again.
    FitStatus();
}

// Without a reachable radio the template comes back as it is, placeholders included.
QString BaseConfigContent::FillTemplate(const QString &html, const DevicePtr &device)
{
    return HasPort(device) ? RadioPanel::Fill(html, *device) : html;
}

QString BaseConfigContent::StatusHtml()
{
    return FillTemplate(m_successTemplate, ConfiguredDevice());
}

bool BaseConfigContent::PlanWrite(const MirelDevice &device, SettingsPlan &plan)
{
    return plan.Make(device, m_table->Parameters());
}

// Two things can stop a write before it begins: a plan that rejects the table's values and a
// writer that refuses to start. In both cases `error` holds the reason and the planned changes of
// the last started write stay as they were. The caller must pass a non-null radio.
bool BaseConfigContent::StartWrite(MirelDevice *device, QString &error)
{
    SettingsPlan plan;
    if (!PlanWrite(*device, plan)) {
        error = plan.Errors().join("; ") + "; nothing written";
        return false;
    }
    if (!m_writer->Start(device, plan.Image(), WritesChangesOnly())) {
        error = m_writer->StartError();
        return false;
    }
    m_plannedChanges = plan.Lines();
    return true;
}

void BaseConfigContent::ShowWritingStatus()
{
    QString html = "<p><b>Writing the radio</b></p>";
    if (m_plannedChanges.isEmpty()) {
        html += "<p>Its settings are written again as they are.</p>";
    } else {
        html += "<ul>";
        // The lines are plain text and are escaped; the markup around them is added here.
        for (const QString &line : m_plannedChanges)
            html += "<li>" + line.toHtmlEscaped() + "</li>";
        html += "</ul>";
    }
    // A recovery note is appended when an earlier write of this radio is still pending, so the
    // saved settings stay findable during the new attempt.
    SetStatus(html + RecoveryHtml());
}

void BaseConfigContent::ApplyActivated()
{
    switch (m_applyMode) {
    case ApplyKind::Write: {
        const DevicePtr device = ConfiguredDevice();
        auto *mirel = dynamic_cast<MirelDevice *>(device.get());
        if (!mirel || !HasPort(device))
            return;
        // Set before the start because RecoveryHtml looks at the radio being written first. Every
        // outcome clears it again, a refused start included.
        m_writing = device;
        QString error;
        if (StartWrite(mirel, error)) {
            m_saveBtn->setEnabled(false);
            ShowWritingStatus();
            // Both ways on are closed until the writer reports an outcome; its handlers open them
            // again.
            RightEnabled(false);
        } else {
            // False says that the writer did not run, so its last result must not be used for the
            // advice.
            ShowWriteFailure(error, false);
        }
        break;
    }
    case ApplyKind::Backup:
        SetStatus(QString());
        // A cancelled or failed back-up leaves Save for another try.
        if (BackUp()) {
            RightEnabled(true);
            m_saveBtn->setEnabled(false);
        }
        break;
    case ApplyKind::Restore:
        SetStatus(QString());
        break;
    }
}

void BaseConfigContent::WriteSucceeded()
{
    m_writing = DevicePtr();
    m_saveBtn->setEnabled(false);
    RightEnabled(true);
    // Signal and AfterWrite come before the panel and the status, so that what they change is
    // already in place when StatusHtml builds its text.
    emit RadioWritten();
    AfterWrite();
    // The panel showed the radio as it was found; it now holds what was written.
    RefreshPanel();
    SetStatus(StatusHtml());
    if (m_closeHeld) {
        // The flag and the timer are cleared before the signal, which may lead to the window
        // closing. The signal comes last for the same reason: nothing here touches the page after
        // it.
        m_closeHeld = false;
        m_closeBound.stop();
        emit CloseAllowed();
    }
}

void BaseConfigContent::WrongRadio()
{
    m_writing = DevicePtr();
    // A held close is dropped and not granted, so the window stays open and the message can be
    // read. The forward button stays off, as ApplyActivated left it.
    m_closeHeld = false;
    m_closeBound.stop();
    m_saveBtn->setEnabled(true);
    const QString recovery = RecoveryHtml();
    SetStatus(recovery.isEmpty() ? QString(wrongRadioText) : "<p>" + QString(wrongRadioText) + "</p>" + recovery);
}

// Looks up, by MAC address, the settings saved before a write that did not finish. An empty result
// means that none is pending, and ShowIdleStatus relies on that as its test.
QString BaseConfigContent::RecoveryHtml() const
{
    const DevicePtr device = m_writing ? m_writing : SelectedDevice();
    const QString path = device ? ConfigurationWriter::PendingRecovery(device->MacAddress()) : QString();
    if (path.isEmpty())
        return QString();
    return "<p>The radio's settings from before the unfinished write are saved in <b>" +
           QDir::toNativeSeparators(path).toHtmlEscaped() +
           "</b>. Press <b>Save To Device</b> to write the radio again, or restore that profile "
           "(Clone, Restore).</p>";
}

// Leaves the box empty unless an unfinished write is pending for the radio; in that case the
// warning returns each time the status is reset.
void BaseConfigContent::ShowIdleStatus()
{
    if (RecoveryHtml().isEmpty()) {
        SetStatus(QString());
        return;
    }
    SetStatus(FailureHtml("An earlier write to this radio did not finish",
                          "It may hold part of the new settings until it is written again.", QString()));
}

// Builds one message for two kinds of template. With %HEADLINE% present, the three placeholders
// are filled; otherwise, as with a plain default text, the same parts are appended. Headline and
// reason are escaped, but the advice goes in as markup because it carries bold button names.
QString BaseConfigContent::FailureHtml(const QString &headline, const QString &advice, const QString &why)
{
    QString html = FillTemplate(m_errorTemplate, ConfiguredDevice());
    const QString detail = why.isEmpty() ? QString() : "<p>" + why.toHtmlEscaped() + "</p>";
    QString text;
    if (html.contains("%HEADLINE%")) {
        html.replace("%HEADLINE%", headline.toHtmlEscaped());
        html.replace("%ADVICE%", advice);
        html.replace("%ERROR%", detail);
    } else {
        text = "<p><b>" + headline.toHtmlEscaped() + "</b></p><p>" + advice + "</p>" + detail;
    }
    text += RecoveryHtml();
    // Text behind the closing body tag would lie outside the document, so additions go just before
    // it when there is one.
    if (html.contains("</body>"))
        return html.replace("</body>", text + "</body>");
    return html + text;
}

void BaseConfigContent::WriteFailed(QString reason)
{
    ShowWriteFailure(reason, true);
}

void BaseConfigContent::ShowWriteFailure(const QString &reason, bool started)
{
    m_writing = DevicePtr();
    // A failure cancels a waiting close, which keeps the window open for the advice below.
    m_closeHeld = false;
    m_closeBound.stop();
    // The radio may still be reachable: let the technician try again after checking it.
    m_saveBtn->setEnabled(true);
    RightEnabled(false);
    QString advice;
    // When the write never started, the writer's result could belong to an earlier one.
    // NothingWritten is used in its place and leads to the default advice.
    switch (started ? m_writer->Result() : ConfigurationWriter::Outcome::NothingWritten) {
    case ConfigurationWriter::Outcome::WriteFailed:
        advice = "It may hold part of the new settings and must be written again before it is used. Check that it "
                 "is connected and powered, then press <b>Save To Device</b>: the write starts over.";
        break;
    case ConfigurationWriter::Outcome::NotConfirmed:
        advice = "It may need a power cycle. Then press <b>Save To Device</b> to write it again and check it.";
        break;
    case ConfigurationWriter::Outcome::VerifyMismatch:
        advice = "Press <b>Save To Device</b> to write it again.";
        break;
    default:
        advice = "Check that the radio is still connected and powered, then press <b>Save To Device</b> again. "
                 "If it keeps failing, return to the search page and find the radio again.";
        break;
    }
    SetStatus(
        FailureHtml(started ? m_writer->Headline() : QStringLiteral("The radio was not written"), advice, reason));
}

bool BaseConfigContent::Writing() const
{
    return m_writer->Busy();
}

void BaseConfigContent::HoldClose()
{
    // With no write running the close is granted at once, through the same signal the caller waits
    // for in the other case.
    if (!Writing()) {
        emit CloseAllowed();
        return;
    }
    // A second request must not restart the timer, or repeated clicks would push the limit further
    // and further away.
    if (m_closeHeld)
        return;
    m_closeHeld = true;
    m_closeBound.start(m_writer->SequenceBound());
    SetStatus("<p><b>Tunewright closes when the write is finished.</b></p>"
              "<p>The radio is being written now; stopping here would leave it half written.</p>" +
              RecoveryHtml());
}

void BaseConfigContent::CloseBoundPassed()
{
    // Guards against a timeout that arrives after an outcome has already settled the close.
    if (!m_closeHeld)
        return;
    m_closeHeld = false;
    TW_LOG(lcGui, logError, "BaseConfigContent: the write did not end within its bound; it is stopped");
    // Cancelled first, so that a late reply cannot report an outcome over the message below.
    // CloseAllowed is not emitted: the window stays open and Save is enabled for another try.
    m_writer->Cancel();
    m_writing = DevicePtr();
    m_saveBtn->setEnabled(true);
    RightEnabled(false);
    SetStatus(FailureHtml("The write did not finish",
                          "The radio may hold part of the new settings. Check that it is connected and "
                          "powered, then press <b>Save To Device</b> to write it again before closing.",
                          QString()));
}

bool BaseConfigContent::CanExit(TransitionEvent &)
{
    // Leaving would stop the write half way.
    return !Writing();
}

void BaseConfigContent::ApplyBaudChoice(const ParametersList &list, const DevicePtr &device)
{
    // No rate has been chosen yet, so the radio can neither be written nor passed over.
    if (list.baudRate.value == ParametersTable::selectBaudText) {
        m_saveBtn->setEnabled(false);
        RightEnabled(false);
    } else if (m_writeAllowed && device) {
        // The radio already holds what the table asks: nothing to write, go on.
        const auto *mirel = dynamic_cast<const MirelDevice *>(device.get());
        SettingsPlan plan;
        if (mirel && !plan.Make(*mirel, list)) {
            m_saveBtn->setEnabled(false);
            RightEnabled(false);
            RightLabel("Continue");
            SetStatus(FailureHtml("These settings cannot be written to this radio", "Choose values the radio takes.",
                                  plan.Errors().join("; ")));
            // Returns early because ShowIdleStatus at the end would wipe the error just shown.
            return;
        }
        // Exactly one button ends up enabled: Continue when the plan has nothing to write, Save
        // when it has. A radio that is not a MirelDevice cannot be planned and counts as
        // different.
        const bool matches = mirel && plan.NothingToWrite();
        m_saveBtn->setEnabled(!matches);
        RightEnabled(matches);
    } else {
        // Without permission to write or without a radio there is nothing to compare with, so Save
        // is offered and Continue stays off.
        m_saveBtn->setEnabled(true);
        RightEnabled(false);
    }
    RightLabel("Continue");
    ShowIdleStatus();
}

void BaseConfigContent::BaudChanged(std::string)
{
    // A change during a write would otherwise enable Save and replace the progress text.
    if (m_writer->Busy())
        return;
    ApplyBaudChoice(m_table->Parameters(), ConfiguredDevice());
}

void BaseConfigContent::ClearDialogTabs()
{
    QTabWidget *tabs = m_dialog->Tabs();
    while (tabs->count() > 0) {
        // Always takes index 0, because the remaining pages move down after each removal.
        // removeTab only detaches a page and does not delete it, hence the separate handling
        // below.
        QWidget *page = tabs->widget(0);
        tabs->removeTab(0);
        // The viewer lives as long as the content; only the tables are rebuilt.
        if (page == m_viewer)
            page->setParent(nullptr);
        else
            page->deleteLater();
    }
    // The tables are deleted later, so the pointers are cleared now; ShowHelp and
    // ParametersAccepted test them before use.
    m_advancedTable = nullptr;
    m_informationTable = nullptr;
}

// The tabs are rebuilt from the main table on each opening, so edits from a dismissed dialog do
// not come back. The dialog is not modal, and the page stays usable beside it.
void BaseConfigContent::OnAdvancedDialog()
{
    PrepareAdvancedDialog();
    m_dialog->setModal(false);
    m_dialog->show();
}

void BaseConfigContent::PrepareAdvancedDialog()
{
    const ParametersList list = m_table->Parameters();

    // Both tabs get their own copy of the main table's list, differing only in which items are
    // shown and editable. Nothing done in the dialog reaches the main table before
    // ParametersAccepted.
    ParametersList advanced = list;
    advanced.baudRate.shown = true;
    advanced.systemId.shown = true;
    advanced.rfChannel.shown = true;
    advanced.parity.shown = true;
    for (auto *item : {&advanced.identity.shown, &advanced.macAddress.shown, &advanced.role.shown,
                       &advanced.broadcast.shown, &advanced.autoDestination.shown, &advanced.destinationAddress.shown})
        *item = false;
    advanced.spare.editable = true;
    // Editable but not shown: the value still travels with the list, and ParametersAccepted copies
    // it back.
    advanced.spare.shown = false;

    ParametersList information = list;
    information.identity.shown = true;
    information.role.shown = true;
    for (auto *item :
         {&information.baudRate.shown, &information.macAddress.shown, &information.systemId.shown,
          &information.rfChannel.shown, &information.parity.shown, &information.broadcast.shown,
          &information.autoDestination.shown, &information.destinationAddress.shown, &information.spare.shown})
        *item = false;
    for (auto *item :
         {&information.baudRate.editable, &information.identity.editable, &information.macAddress.editable,
          &information.systemId.editable, &information.rfChannel.editable, &information.parity.editable,
          &information.role.editable, &information.broadcast.editable, &information.autoDestination.editable,
          &information.destinationAddress.editable, &information.spare.editable})
        *item = false;

    // Must run before the new tables are assigned, because it clears both pointers.
    ClearDialogTabs();
    m_advancedTable = new ParametersTable(advanced);
    m_advancedTable->setObjectName("advancedParameters");
    m_informationTable = new ParametersTable(information);
    m_informationTable->setObjectName("informationParameters");
    m_dialog->AddTab(m_advancedTable, "Advanced Parameters");
    m_dialog->AddTab(m_informationTable, "Information");
    if (Preferences::Instance().AdvancedFeatures()) {
        // The radio's memory beside that of a chosen profile, when there is one.
        m_viewer->SetLeftDevice(ConfiguredDevice());
        m_viewer->SetRightDevice(m_profileDevice);
        m_viewer->ShowRightView(static_cast<bool>(m_profileDevice));
        m_dialog->AddTab(m_viewer, "EE Prom");
    }
    const bool help = m_helpWanted;
    m_advancedTable->SetHelpMode(help);
    m_informationTable->SetHelpMode(help);

    // This method runs on every opening. Without the unique connection, the third opening would
    // make one acceptance call ParametersAccepted three times.
    connect(m_dialog, &QDialog::accepted, this, &BaseConfigContent::ParametersAccepted, Qt::UniqueConnection);
}

void BaseConfigContent::ParametersAccepted()
{
    // A read-only page ignores the acceptance, as does one whose tabs were never built.
    if (!m_editable || !m_advancedTable)
        return;
    const ParametersList chosen = m_advancedTable->Parameters();
    const DevicePtr device = ConfiguredDevice();
    if (!device)
        return;
    // The main table keeps its own rows and flags; only the values change.
    ParametersList list = m_table->Parameters();
    list.baudRate.value = chosen.baudRate.value;
    list.systemId.value = chosen.systemId.value;
    list.rfChannel.value = chosen.rfChannel.value;
    list.parity.value = chosen.parity.value;
    list.spare.value = chosen.spare.value;
    m_table->SetParameters(list);
    // Called directly so that the buttons match the new values whether or not SetParameters
    // signals a baud change.
    ApplyBaudChoice(list, device);
}

// Nothing has to be undone, since the dialog works on copies.
void BaseConfigContent::ParametersRejected() {}

// Returns true only when the profile is on disk. ApplyActivated then disables Save and opens the
// way forward; a refusal to overwrite, a failed save or an unsuitable radio leaves both buttons
// alone.
bool BaseConfigContent::BackUp()
{
    const DevicePtr device = ConfiguredDevice();
    auto *mirel = dynamic_cast<MirelDevice *>(device.get());
    if (!mirel)
        return false;
    const QString path = m_fileSelector->FullPath() + "/" +
                         ProfileStore::FileNameFor(QString::fromStdString(m_profileName), mirel->MacAddress());
    if (QFile::exists(path)) {
        QMessageBox box(this);
        box.setText("The file: " + QFileInfo(path).baseName() + " exists.");
        box.setInformativeText("Do you want to overwrite the file by saving your changes?");
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        if (box.exec() != QMessageBox::Save)
            return false;
    }
    // Replaced whole or not at all: a full disk never leaves half a profile over a good one.
    QString error;
    if (!ProfileStore::Save(*mirel, path, error)) {
        // Failed attempts go into the ledger too, with the reason. Cancelling at the overwrite
        // question is not recorded.
        Ledger::RecordBackup(*mirel, path, QStringLiteral("not saved: ") + error);
        TW_LOG(lcGui, logError, "Error Writing Profile to " << path.toStdString() << ": " << error.toStdString());
        SetStatus("<p><b>The profile was not saved.</b></p><p>" + error.toHtmlEscaped() + "</p>");
        return false;
    }
    Ledger::RecordBackup(*mirel, path, QStringLiteral("saved to ") + path);
    // Set before StatusHtml is called, so that the status can refer to the saved file.
    m_savedProfile = path;
    SetStatus(StatusHtml());
    return true;
}

void BaseConfigContent::ProfileSelected(std::string name)
{
    const QString path = m_fileSelector->FullPath() + "/" + QString::fromStdString(name);
    // The store's checks: a damaged, foreign or special file never becomes the page's profile,
    // and a profile refused after a good one does not leave the good one behind.
    ProfileStore::LoadResult loaded = ProfileStore::Load(path);
    // Cleared before the result is checked. On a refusal the page therefore has no profile, while
    // the table keeps its earlier values and no selection change is signalled.
    m_profileDevice = DevicePtr();
    m_profileRefusal = loaded.reason;
    if (!loaded.device) {
        TW_LOG(lcGui, logError, "Profile refused: " << loaded.reason.toStdString());
        SetStatus("<p><b>This profile cannot be used.</b></p><p>" + loaded.reason.toHtmlEscaped() + "</p>");
        return;
    }
    // A profile is a file, on no port.
    m_profileDevice = DevicePtr(loaded.device.release());
    ReplaceParameters(m_profileDevice->Export());
    emit ProfileSelectionChanged(QString::fromStdString(name));
}

// Keeps a profile of the radio in a folder named after its model, with the file name made from the
// MAC address and no profile name. A failure is logged and reported by an empty path; the status
// shown to the user does not change.
QString BaseConfigContent::SaveConfigurationCopy(const DevicePtr &device)
{
    auto *mirel = dynamic_cast<MirelDevice *>(device.get());
    if (!mirel)
        return QString();
    const QString folder = Utilities::FindWritable("Configuration/System/" + QString::fromStdString(mirel->Model()));
    const QString path = folder + "/" + ProfileStore::FileNameFor(QString(), mirel->MacAddress());
    QString error;
    if (!ProfileStore::Save(*mirel, path, error)) {
        TW_LOG(lcGui, logError,
               "Unable to keep a copy of the configured radio in " << path.toStdString() << ": "
                                                                   << error.toStdString());
        return QString();
    }
    return path;
}
