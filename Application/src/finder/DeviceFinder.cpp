// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder/DeviceFinder.h"

#include "Device.h"
#include "HtmlActionButton.h"
#include "frame/HtmlFile.h"
#include "PanekitLog.h"
#include <tunewright/engine/PortProblem.h>
#include <tunewright/engine/RadioPanel.h>
#include <tunewright/engine/SearchManager.h>
#include <tunewright/engine/SettingText.h>

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

#include <memory>

namespace {

QString PortOf(const SerialSettings &settings)
{
    return QString::fromStdString(settings.PortName());
}

QString MacText(const Device &device)
{
    return QString::fromStdString(Device::MacText(device.MacAddress()));
}

// A size chosen at the usual 96 dots per inch, grown with the font DPI, so that the cards
// and the narrow column keep their texts whole at larger font scalings.
int Scaled(const QWidget *widget, int pixels)
{
    // For example, 150 pixels at 144 dots per inch become 225.
    return qRound(pixels * widget->logicalDpiY() / 96.0);
}

} // namespace

DeviceFinder::DeviceFinder(DevicesFound *found, SearchManager *manager, bool selectedOnly, QWidget *parent)
    : QFrame(parent), m_selectedOnly(selectedOnly), m_manager(manager), m_found(found)
{
    m_search = new RadioSearch(manager, found, this);
    connect(m_search, &RadioSearch::Started, this, &DeviceFinder::OnSearchStarted);
    connect(m_search, &RadioSearch::PortOpened, this, &DeviceFinder::OnPortOpened);
    connect(m_search, &RadioSearch::PortEnded, this, &DeviceFinder::OnPortEnded);
    connect(m_search, &RadioSearch::Ended, this, &DeviceFinder::OnSearchEnded);
    // Both templates are read before the layout is built, because filling a card's face needs
    // them.
    HtmlFile::Read(HtmlFile::Path("DeviceFoundButton.html"), m_buttonTemplate);
    HtmlFile::Read(HtmlFile::Path("DeviceFoundButtonShrink.html"), m_compactTemplate);
    CreateForm();
    connect(m_searchAllBtn, &QPushButton::clicked, this, &DeviceFinder::InitiateSearchAll);
    // Builds the cards for radios already in the found set, so the form must exist by now.
    CompactLayout(true);
    m_searchLabel->clear();
    RefreshEntries();
    for (const ElementPtr &entry : m_entries)
        ConnectEntry(entry);
    ShowFoundCount();
}

DeviceFinder::~DeviceFinder()
{
    // A search still running stops with the panel: its ports are closed, its queue dropped.
    disconnect(m_search, nullptr, this, nullptr);
    // Deleted here and not left to the parent's cleanup, which runs only after this class's own
    // members are gone.
    delete m_search;
    m_search = nullptr;
    for (const ElementPtr &entry : m_entries) {
        if (entry->Button())
            entry->Button()->Enable(false);
        DisconnectEntry(entry);
    }
}

// Builds the fixed widgets once; the cards are added later. The style sheet picks frames by object
// name, so a renamed object loses its style.
void DeviceFinder::CreateForm()
{
    setObjectName("DeviceFinder");
    setWindowTitle("Frame");
    setStyleSheet("QFrame#controlsFrame { border: 1px none rgb( 0, 100, 100 ); }"
                  " QFrame#radiosFrame { border: 1px none rgb( 0, 100, 100 ); }"
                  " QFrame#statusFrame { border: 1px none rgb(210,210,210); }"
                  " QTableWidget { border: 3px solid rgb(110, 110, 110); border-radius: 10px; }"
                  " QProgressBar::chunk { background-color: rgb(113,203,235) ; }"
                  " QProgressBar { text-align: center; }");
    auto *layout = new QVBoxLayout(this);
    // The style's own margins are kept here, because the stacked layout replaces them and the wide
    // one puts them back.
    m_wideMargins = layout->contentsMargins();

    m_radiosFrame = new QFrame(this);
    m_radiosFrame->setObjectName("radiosFrame");
    auto *radiosLayout = new QVBoxLayout(m_radiosFrame);
    radiosLayout->setContentsMargins(0, 0, 0, 0);
    m_resultsTable = new QTableWidget(m_radiosFrame);
    m_resultsTable->setObjectName("resultsTable");
    m_resultsTable->horizontalHeader()->hide();
    m_resultsTable->verticalHeader()->hide();
    m_resultsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultsTable->setShowGrid(false);
    QFont tableFont = m_resultsTable->font();
    tableFont.setPointSize(8);
    m_resultsTable->setFont(tableFont);
    radiosLayout->addWidget(m_resultsTable);
    layout->addWidget(m_radiosFrame, 1);

    m_radioCountFrame = new QFrame(this);
    m_radioCountFrame->setObjectName("radioCountFrame");
    // This cap holds for the side by side layout; StackControls lifts it when the lines stand one
    // below the other and may wrap.
    m_radioCountFrame->setMaximumHeight(Scaled(this, 50));
    auto *countLayout = new QVBoxLayout(m_radioCountFrame);
    countLayout->setContentsMargins(0, 0, 0, 0);
    m_labelContainer = new QFrame(m_radioCountFrame);
    m_labelContainer->setObjectName("labelContainer");
    auto *labelLayout = new QHBoxLayout(m_labelContainer);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    QFont big;
    big.setPointSize(14);
    m_searchLabel = new QLabel(m_labelContainer);
    m_searchLabel->setObjectName("searchLabel");
    m_searchLabel->setMinimumWidth(Scaled(this, 150));
    m_searchLabel->setFont(big);
    m_findProgress = new QProgressBar(m_labelContainer);
    m_findProgress->setObjectName("findProgress");
    m_deviceCount = new QLabel(m_labelContainer);
    m_deviceCount->setObjectName("deviceCount");
    m_deviceCount->setFont(big);
    m_deviceCount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labelLayout->addWidget(m_searchLabel);
    labelLayout->addWidget(m_findProgress, 1);
    labelLayout->addWidget(m_deviceCount);
    countLayout->addWidget(m_labelContainer);
    layout->addWidget(m_radioCountFrame);

    m_statusControlFrame = new QFrame(this);
    m_statusControlFrame->setObjectName("statusControlFrame");
    auto *statusControlLayout = new QHBoxLayout(m_statusControlFrame);
    statusControlLayout->setContentsMargins(0, 0, 0, 0);
    m_statusFrame = new QFrame(m_statusControlFrame);
    m_statusFrame->setObjectName("statusFrame");
    m_statusFrame->setStyleSheet("border: 0px none white");
    auto *statusLayout = new QVBoxLayout(m_statusFrame);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    m_status = new QTextEdit(m_statusFrame);
    m_status->setObjectName("status");
    m_status->setReadOnly(true);
    // The summaries are body text of the page: the page's own size, not a headline's.
    m_status->setStyleSheet("QTextEdit#status { border: 1px none black; }");
    statusLayout->addWidget(m_status);
    m_controlsFrame = new QFrame(m_statusControlFrame);
    m_controlsFrame->setObjectName("controlsFrame");
    auto *controlsLayout = new QVBoxLayout(m_controlsFrame);
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    m_searchAllBtn = new QPushButton("Find Device", m_controlsFrame);
    m_searchAllBtn->setObjectName("searchAllBtn");
    controlsLayout->addWidget(m_searchAllBtn);
    statusControlLayout->addWidget(m_statusFrame, 1);
    statusControlLayout->addWidget(m_controlsFrame);
    layout->addWidget(m_statusControlFrame);
}

void DeviceFinder::EntryFlag(bool on)
{
    // The flag is remembered as well as applied, since cards made later take it from here.
    m_entryFlag = on;
    for (const ElementPtr &entry : m_entries) {
        if (entry->Button())
            entry->Button()->Flag(on);
    }
}

void DeviceFinder::ShowCount(bool show)
{
    m_deviceCount->setVisible(show);
}

void DeviceFinder::ShowProgress(bool show)
{
    m_findProgress->setVisible(show);
}

void DeviceFinder::ShowStatusControls(bool show)
{
    m_statusControlFrame->setVisible(show);
}

// Gives the HTML face of a card for a radio, which must not be null. The compact template also
// shows the query's state, so the manager is asked only in that layout; without a manager the
// state text starts out empty.
QString DeviceFinder::ButtonHtml(const DevicesFound::DevicePtr &device) const
{
    const QString port = PortOf(device->SerialSets());
    RadioPanel::Values values = RadioPanel::Of(*device);
    values["%COMPORT%"] = port.toHtmlEscaped();
    if (!m_compact)
        return RadioPanel::Fill(m_buttonTemplate, values);
    const QString state = m_manager ? m_manager->StateName(port) : QString();
    values["%STATE%"] = SettingText::QueryState(state).toHtmlEscaped();
    return RadioPanel::Fill(m_compactTemplate, values);
}

// AddEntry refuses a second entry for a port, so the first match is enough. The result is null
// when the port has no card.
DeviceFinder::ElementPtr DeviceFinder::FindEntry(const QString &port) const
{
    for (const ElementPtr &entry : m_entries) {
        if (entry->Name() == port)
            return entry;
    }
    return ElementPtr();
}

// Enables the card and routes its selection signals to the panel. It may be called again for the
// same entry, since the old connections are dropped first and each signal still arrives once.
void DeviceFinder::ConnectEntry(const ElementPtr &entry)
{
    if (entry->Button())
        entry->Button()->Enable(true);
    // Dropped first so that an entry connected earlier is not reported as refused.
    DisconnectEntry(entry);
    const bool selected = connect(entry.get(), QOverload<QString>::of(&DeviceFinderElement::DeviceSelected), this,
                                  &DeviceFinder::DeviceSelectedNow, Qt::UniqueConnection);
    if (!selected)
        TW_LOG(lcGui, logError,
               "Could not connect " << metaObject()->className() << " to DeviceFinder::DeviceSelected(QString)");
    connect(entry.get(), QOverload<QString>::of(&DeviceFinderElement::DeviceUnselected), this,
            &DeviceFinder::DeviceUnselectedNow, Qt::UniqueConnection);
}

void DeviceFinder::DisconnectEntry(const ElementPtr &entry)
{
    // Disconnecting an entry that was not connected changes nothing, which ConnectEntry relies on
    // for new entries.
    disconnect(entry.get(), QOverload<QString>::of(&DeviceFinderElement::DeviceSelected), this,
               &DeviceFinder::DeviceSelectedNow);
    disconnect(entry.get(), QOverload<QString>::of(&DeviceFinderElement::DeviceUnselected), this,
               &DeviceFinder::DeviceUnselectedNow);
}

// Adds a card for a port unless it has one: a new bottom row in the compact layout, a new last
// column in the wide one. The card is not connected yet; a found radio's card is connected by
// OnPortEnded.
void DeviceFinder::AddEntry(const SerialSettings &settings)
{
    const QString port = PortOf(settings);
    DeviceFinderElement fresh(port, QString(), m_entryFlag);
    if (FindEntry(port))
        return;
    ElementPtr entry(new DeviceFinderElement(fresh));
    m_entries.append(entry);
    if (m_compact) {
        const int row = m_resultsTable->rowCount();
        // A row without a column has no cell to hold the card, so at least one column is ensured
        // first.
        m_resultsTable->setColumnCount(qMax(1, m_resultsTable->columnCount()));
        m_resultsTable->insertRow(row);
        m_resultsTable->setRowHeight(row, Scaled(this, 150));
        m_resultsTable->setColumnWidth(0, Scaled(this, 150));
        m_resultsTable->setCellWidget(row, 0, entry->Button());
        FitCompactRows();
    } else {
        const int column = m_resultsTable->columnCount();
        // As with the columns above, one row must exist before the new column can hold a card.
        m_resultsTable->setRowCount(qMax(1, m_resultsTable->rowCount()));
        m_resultsTable->insertColumn(column);
        m_resultsTable->setColumnWidth(column, Scaled(this, 220));
        m_resultsTable->setCellWidget(0, column, entry->Button());
    }
}

// The cards are cell widgets owned by the table, so they go with its rows or columns, whichever
// the current layout grows along. The other dimension stays for the next cards.
void DeviceFinder::DropEntries()
{
    m_resultsTable->clear();
    if (m_compact)
        m_resultsTable->setRowCount(0);
    else
        m_resultsTable->setColumnCount(0);
    for (const ElementPtr &entry : m_entries)
        DisconnectEntry(entry);
    m_entries.clear();
}

void DeviceFinder::AddProblemEntry(const RadioSearch::PortResult &result)
{
    SerialSettings settings(result.port.toStdString());
    AddEntry(settings);
    const ElementPtr entry = FindEntry(result.port);
    // AddEntry leaves an existing card in place, so the lookup returns either the old or the new
    // card and the problem text goes onto it.
    if (!entry || !entry->Button())
        return;
    entry->Button()->setHtml(ProblemHtml(result));
    FitCompactRows();
    // The text may quote a radio's own words (an unsupported model's family): never markup.
    entry->Button()->setToolTip(Qt::mightBeRichText(result.text) ? result.text.toHtmlEscaped() : result.text);
    // Only radios are selectable; a card that could light up would pass for one.
    entry->Button()->Enable(false);
}

QString DeviceFinder::ProblemHtml(const RadioSearch::PortResult &result)
{
    // The port and the general text are escaped because they are shown as HTML; the permission
    // command is already delivered as HTML.
    QString html = "<p><b>" + result.port.toHtmlEscaped() + "</b></p>";
    if (result.outcome == RadioSearch::PortOutcome::NoPermission) {
        // The one problem the user mends outside the program: the headline and the command.
        // Dark on the disabled card's grey, and the command kept on one line.
        html += "<p><span style=\"color:#C0392B\"><b>No permission to open this port</b></span></p>"
                "<p><span style=\"color:#25323F\">Run this command, then log out and log in again:</span></p>"
                "<p><span style=\"color:#25323F; font-family:monospace; font-size:8pt\">" +
                PortProblem::PermissionCommandHtml() + "</span></p>";
    } else {
        html += "<p>" + result.text.toHtmlEscaped() + "</p>";
    }
    return html;
}

// Moves the bar to the end of the last finished port's share. With three ports the maximum is 96,
// and two finished ports put the bar at 64.
void DeviceFinder::ProgressToBoundary()
{
    if (m_search)
        m_findProgress->setValue(qMin(m_findProgress->maximum(), 32 * m_search->EndedCount()));
}

void DeviceFinder::SearchIfNeeded()
{
    if (SerialSettings::AvailableSerialPorts().isEmpty()) {
        m_searchLabel->setText("NO COM PORTS FOUND");
        m_searchLabel->show();
        m_searchAllBtn->setEnabled(true);
        return;
    }
    // With cards shown and a radio selected, a new search would throw that choice away, so none is
    // started.
    if (!m_entries.isEmpty() && m_found && m_found->SelectedCount() > 0)
        return;
    InitiateSearchAll();
}

void DeviceFinder::InitiateSearchAll()
{
    if (!m_manager || !m_found)
        return;
    m_status->clear();
    // The old cards go before the found set is emptied, so no card is left for a radio the set no
    // longer holds.
    DropEntries();
    m_searchAllBtn->setEnabled(false);

    // The ports present now, so that an adapter or radio plugged in since the last
    // search is searched too.
    QList<QString> ports;
    // A panel limited to selected radios searches their known ports again and keeps the found set.
    // Otherwise the set is emptied and rebuilt from the ports present.
    if (m_selectedOnly && m_found->Count() > 0) {
        ports = m_found->Ports();
    } else {
        ports = RadioSearch::PresentPorts();
        m_found->RemoveAll();
    }
    m_findProgress->setValue(0);
    // At least one share is kept, because a progress bar with the range 0 to 0 shows a busy
    // animation instead of a value.
    m_findProgress->setRange(0, 32 * qMax(1, ports.size()));
    m_findProgress->setFormat(QString());
    // The results of the last search are cleared before the new one starts, since its signals fill
    // these fields again.
    m_autoSelected.clear();
    m_results.clear();
    ShowFoundCount();
    m_search->Start(ports);
}

void DeviceFinder::OnSearchStarted(QList<QString> ports)
{
    // With no ports the label says so and SearchStarted is not emitted.
    if (ports.isEmpty()) {
        m_searchLabel->setText("NO COM PORTS FOUND");
        m_searchLabel->show();
        return;
    }
    m_searchLabel->setText("Searching: ....");
    m_searchLabel->show();
    m_searchAllBtn->setEnabled(false);
    emit SearchStarted();
}

void DeviceFinder::OnPortOpened(SerialSettings settings)
{
    // A narrow column names the port as people know it (ttyUSB0), the full path on hover.
    const QString port = m_compact ? QFileInfo(PortOf(settings)).fileName() : PortOf(settings);
    m_searchLabel->setText("Searching: " + port);
    m_searchLabel->setToolTip(PortOf(settings));
    // Each port is worth 32 steps; a port opened more often than that stays in its share.
    const int boundary = 32 * (m_search->EndedCount() + 1);
    // The bar climbs by one for each opening but stops one short of the share's end. With one port
    // finished the boundary is 64, so the value stays at 63 or less until the second port ends.
    m_findProgress->setValue(qMin(boundary - 1, m_findProgress->value() + 1));
    m_findProgress->setFormat(port);
}

void DeviceFinder::OnPortEnded(RadioSearch::PortResult result)
{
    switch (result.outcome) {
    case RadioSearch::PortOutcome::Found:
        // The order matters: the card must exist before it gets its face, and ConnectEntry must
        // enable and connect it before SelectWhileSearching, which activates enabled cards only.
        AddEntry(result.found);
        UpdateEntry(result.port, result.found);
        ShowFoundCount();
        if (const ElementPtr entry = FindEntry(result.port))
            ConnectEntry(entry);
        SelectWhileSearching(result.port);
        break;
    case RadioSearch::PortOutcome::NotFound:
    // A silent or cancelled port gets no card; only the progress bar moves on.
    case RadioSearch::PortOutcome::Cancelled:
        break;
    // Each remaining outcome is a problem worth showing, on a card in the table and in the status
    // text. The status takes HTML, so the text is escaped.
    default:
        AddProblemEntry(result);
        ShowStatus(result.text.toHtmlEscaped());
        break;
    }
    ProgressToBoundary();
}

void DeviceFinder::SelectWhileSearching(const QString &port)
{
    // The first radio is selected as soon as it answers, so that the user may go on
    // while silent ports are still searched; a second radio undoes that choice (the
    // user picks), unless the user made it their own meanwhile.
    if (!m_found)
        return;
    // Nothing is selected automatically when the user already has a selection, or when the card is
    // disabled or active.
    if (m_found->Count() == 1 && m_found->SelectedCount() == 0) {
        const ElementPtr entry = FindEntry(port);
        if (entry && entry->Button() && entry->Button()->Enabled() && !entry->Button()->IsActivated()) {
            entry->Button()->Activate();
            // Marks the choice as the panel's own. DeviceSelectedNow clears the mark when another
            // port is selected and DeviceUnselectedNow clears it on any unselection, and without
            // the mark a second radio undoes nothing.
            m_autoSelected = port;
        }
    } else if (m_found->Count() > 1 && !m_autoSelected.isEmpty()) {
        // The entry is looked up before the mark is cleared, because the mark holds its port name.
        const ElementPtr entry = FindEntry(m_autoSelected);
        m_autoSelected.clear();
        if (entry && entry->Button() && entry->Button()->IsActivated())
            entry->Button()->Deactivate();
    }
}

void DeviceFinder::OnSearchEnded(QList<RadioSearch::PortResult> results)
{
    m_results = results;
    // Once the search is over the automatic choice stands and is no longer undone.
    m_autoSelected.clear();
    m_searchLabel->clear();
    m_findProgress->setValue(m_findProgress->maximum());
    m_findProgress->setFormat("Scan Complete");

    // The one radio found is selected, never a card of a port without a radio.
    QList<QString> radios;
    // A port counts only if its search found a radio and the found set still holds it.
    for (const RadioSearch::PortResult &result : results) {
        if (result.outcome == RadioSearch::PortOutcome::Found && m_found && m_found->Contains(result.port))
            radios.append(result.port);
    }
    // Three searched ports with one radio lead to that radio being activated; with two radios the
    // choice is left to the user.
    if (radios.size() == 1) {
        const ElementPtr entry = FindEntry(radios.first());
        if (entry && entry->Button() && !entry->Button()->IsActivated())
            entry->Button()->Activate();
    } else if (radios.isEmpty()) {
        // No results at all means there was no port to search, while results without a radio mean
        // the ports gave none.
        m_searchLabel->setText(results.isEmpty() ? "NO COM PORTS FOUND" : "No Devices Found");
    }
    ShowFoundCount();
    m_searchAllBtn->setEnabled(true);
    // Emitted last, so listeners see the final count, the selection and an enabled search button.
    emit SearchComplete();
}

void DeviceFinder::ShowFoundCount()
{
    const int found = m_found ? m_found->Count() : 0;
    // Radios of every maker: "Brevant" names only the boxed ones.
    m_deviceCount->setText(QString::number(found) + (found == 1 ? " Radio Found" : " Radios Found"));
}

void DeviceFinder::ShowStatus(QString html)
{
    m_status->setHtml(html);
}

void DeviceFinder::DeactivateAll()
{
    // The loop walks a copy of the list, because deactivating a card can run slots that change the
    // entries.
    for (const ElementPtr &entry : QList<ElementPtr>(m_entries)) {
        if (entry->Button() && entry->Button()->IsActivated())
            entry->Button()->Deactivate();
    }
}

// Returns the first selected radio in the order of the found set's ports, or null when there is no
// set or no selection.
DevicesFound::DevicePtr DeviceFinder::SelectedDevice() const
{
    if (!m_found)
        return DevicesFound::DevicePtr();
    for (const QString &port : m_found->Ports()) {
        if (m_found->IsSelected(port))
            return m_found->Entry(port).device;
    }
    return DevicesFound::DevicePtr();
}

// Redraws the card of a port from the radio in the found set. The port picks the card while the
// settings pick the radio, and without either of them the old face stays.
void DeviceFinder::UpdateEntry(QString port, SerialSettings settings)
{
    const ElementPtr entry = FindEntry(port);
    if (!entry || !entry->Button() || !m_found)
        return;
    const QString state = m_manager ? m_manager->StateName(port) : QString();
    const DevicesFound::DevicePtr device = m_found->FoundDevice(PortOf(settings));
    if (!device)
        return;
    entry->Button()->setHtml(ButtonHtml(device));
    FitCompactRows();
    // The lines are split by newlines, which rich text would run together, so they become break
    // tags when the tooltip has to be escaped below.
    const QString tip = "Part #:              " + QString::fromStdString(device->Identity()) + "\n" +
                        "MAC Address: " + MacText(*device) + "\n" + "Port: " + PortOf(settings) + "\n" +
                        "Baud: " + QString::number(settings.Baud()) + "\n" + "State: " + SettingText::QueryState(state);
    // A radio text that looks like markup must not turn the tooltip into rich text.
    entry->Button()->setToolTip(Qt::mightBeRichText(tip) ? tip.toHtmlEscaped().replace("\n", "<br>") : tip);
}

void DeviceFinder::RefreshEntries()
{
    if (!m_found)
        return;
    for (const QString &port : m_found->Ports()) {
        // A port without valid settings has nothing to show, so its card keeps the face it had.
        if (m_found->Settings(port) == SerialSettings::Invalid)
            continue;
        const ElementPtr entry = FindEntry(port);
        if (!entry || !entry->Button())
            continue;
        const bool selected = m_found->IsSelected(port);
        if (m_selectedOnly && !selected)
            continue;
        UpdateEntry(port, m_found->Settings(port));
        // The found set holds the selection, and a card made anew must light up to agree with it.
        if (selected)
            entry->Button()->Activate();
    }
}

void DeviceFinder::StackControls(bool stacked)
{
    // In a narrow column the search line and the button go one below the other, and the
    // panel keeps only the few pixels around its table that its width allows for.
    const auto direction = stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // The casts hold because CreateForm gives both frames a QHBoxLayout, which is a QBoxLayout.
    // Turning the direction keeps the widgets and their order.
    static_cast<QBoxLayout *>(m_labelContainer->layout())->setDirection(direction);
    static_cast<QBoxLayout *>(m_statusControlFrame->layout())->setDirection(direction);
    m_searchLabel->setMinimumWidth(stacked ? 0 : Scaled(this, 150));
    // One below the other, the lines wrap rather than run out of the column.
    m_searchLabel->setWordWrap(stacked);
    m_deviceCount->setWordWrap(stacked);
    m_radioCountFrame->setMaximumHeight(stacked ? QWIDGETSIZE_MAX : Scaled(this, 50));
    if (stacked)
        layout()->setContentsMargins(3, 3, 3, 3);
    else
        layout()->setContentsMargins(m_wideMargins);
}

// Switches between one narrow column of cards and one wide row. Going compact rebuilds the cards
// from the found set, on each call; going wide copies the present cards, and only when the panel
// was compact. The old mode is kept until the end, so the branches can compare against it.
void DeviceFinder::CompactLayout(bool compact)
{
    StackControls(compact);
    if (compact) {
        m_resultsTable->setMinimumSize(Scaled(this, 151), Scaled(this, 151));
        m_resultsTable->setMaximumWidth(Scaled(this, 151));
        // The extra 6 pixels are the 3 pixel margins StackControls sets left and right: at 96 dots
        // per inch the table takes 151 and the panel 157.
        setMaximumWidth(Scaled(this, 151) + 6);
        m_resultsTable->setColumnCount(1);
        m_resultsTable->setColumnWidth(0, Scaled(this, 145));
        m_resultsTable->setRowCount(1);

        QList<ElementPtr> fresh;
        if (m_found) {
            for (const QString &port : m_found->Ports()) {
                if (m_selectedOnly && !m_found->IsSelected(port))
                    continue;
                const DevicesFound::DevicePtr radio = m_found->Entry(port).device;
                // The baud rate is just a first face; RefreshEntries at the end replaces it with
                // the filled template.
                const QString face = radio ? QString::fromStdString(radio->BaudRate()).toHtmlEscaped() : QString();
                ElementPtr entry(new DeviceFinderElement(port, face, m_entryFlag));
                ConnectEntry(entry);
                fresh.append(entry);
            }
        }
        m_resultsTable->removeRow(0);
        // The old entries are cut off before the list is replaced, so that no signal from a
        // discarded card reaches the panel.
        for (const ElementPtr &entry : m_entries)
            DisconnectEntry(entry);
        m_entries = fresh;
        m_resultsTable->setRowCount(m_entries.size());
        for (int i = 0; i < m_entries.size(); ++i) {
            m_resultsTable->setRowHeight(i, Scaled(this, 145));
            m_resultsTable->setCellWidget(i, 0, m_entries.at(i)->Button());
        }
        // Activated once the list is in place, so that the selection rules see these entries.
        for (const ElementPtr &entry : m_entries) {
            // The found set needs no null check here, since entries are created above only when it
            // exists.
            if (m_found->IsSelected(entry->Name()))
                entry->Button()->Activate();
        }
    } else if (m_compact) {
        m_resultsTable->setMinimumSize(Scaled(this, 215), Scaled(this, 221));
        m_resultsTable->setMaximumSize(QWIDGETSIZE_MAX, Scaled(this, 225));
        setMaximumWidth(QWIDGETSIZE_MAX);
        m_resultsTable->setRowCount(1);
        m_resultsTable->setRowHeight(0, Scaled(this, 215));
        m_resultsTable->setColumnCount(1);
        if (!m_entries.isEmpty()) {
            // New elements are needed because the table owns the old cards and drops them with the
            // column. The copies are made first, while the old cards still exist.
            QList<ElementPtr> copies;
            for (const ElementPtr &old : m_entries) {
                ElementPtr copy(new DeviceFinderElement(*old));
                copies.append(copy);
            }
            m_resultsTable->removeColumn(0);
            for (const ElementPtr &old : m_entries)
                DisconnectEntry(old);
            // The list is replaced before the table is filled again, so the column count and the
            // cards come from the copies.
            m_entries = copies;
            m_resultsTable->setColumnCount(m_entries.size());
            for (int i = 0; i < m_entries.size(); ++i) {
                m_resultsTable->setColumnWidth(i, Scaled(this, 215));
                m_resultsTable->setCellWidget(0, i, m_entries.at(i)->Button());
            }
            // The copies answer the panel like the entries they replace.
            for (const ElementPtr &entry : m_entries)
                ConnectEntry(entry);
        }
    }
    // Set before the two calls below, because the mode decides which template a card gets and
    // whether rows are fitted at all.
    m_compact = compact;
    RefreshEntries();
    FitCompactRows();
}

bool DeviceFinder::eventFilter(QObject *watched, QEvent *event)
{
    // The cards are children of the table's viewport, so this picks out their size changes. The
    // event is still passed on and not consumed.
    if (event->type() == QEvent::Resize && m_compact && watched->parent() == m_resultsTable->viewport())
        FitCompactRows();
    return QFrame::eventFilter(watched, event);
}

void DeviceFinder::FitCompactRows()
{
    if (!m_compact)
        return;
    for (int row = 0; row < m_resultsTable->rowCount(); ++row) {
        // A cell without a text card gives null here and keeps its height.
        auto *card = qobject_cast<QTextEdit *>(m_resultsTable->cellWidget(row, 0));
        if (!card)
            continue;
        // A long port name takes more lines than the usual card holds. The card's border and
        // padding (its style sheet's, known once it is laid out) lie around the text.
        card->installEventFilter(this);
        const QRect inside = card->contentsRect();
        // The text is measured on a clone, because setting a width on the shown document would lay
        // out the card itself again.
        std::unique_ptr<QTextDocument> text(card->document()->clone());
        // The frame is taken off the column width: a column of 145 and a card of 145 with 125
        // inside leave 125 for the text.
        text->setTextWidth(m_resultsTable->columnWidth(0) - (card->width() - inside.width()));
        // The card's height less the inner height is only the frame, so the result does not depend
        // on the present row height, and the resizes this causes settle instead of growing.
        const int needed = qCeil(text->size().height()) + card->height() - inside.height();
        // The usual height is the floor: a text needing 180 at 96 dots per inch gets a row of 180,
        // one needing 100 keeps 145.
        m_resultsTable->setRowHeight(row, qMax(Scaled(this, 145), needed));
    }
}

// Carries a card's selection into the found set and applies the panel's selection rules. A port no
// longer in the set is ignored.
void DeviceFinder::DeviceSelectedNow(QString port)
{
    if (!m_found || !m_found->Contains(port))
        return;
    if (singleSelection) {
        // The others are switched off before this port is selected, so the set does not hold two
        // choices when DeviceSelected goes out. A copy is walked because deactivating can run
        // slots that change the list.
        for (const ElementPtr &entry : QList<ElementPtr>(m_entries)) {
            if (entry->Name() != port && entry->Button() && entry->Button()->IsActivated())
                entry->Button()->Deactivate();
        }
    }
    m_found->Select(port, true);
    // Choosing another port makes the choice the user's own, so a radio found later must not undo
    // it.
    if (port != m_autoSelected)
        m_autoSelected.clear();
    if (sameModelOnly) {
        const DevicesFound::DevicePtr radio = m_found->FoundDevice(port);
        const std::string model = radio ? radio->Model() : std::string();
        // Cards of another model are disabled while this choice stands; DeviceUnselectedNow
        // enables cards again when none is active any more.
        for (const ElementPtr &entry : m_entries) {
            const DevicesFound::DevicePtr other = m_found->FoundDevice(entry->Name());
            if (other && other->Model() != model && entry->Button())
                entry->Button()->Enable(false);
        }
    }
    emit DeviceSelected(port);
}

void DeviceFinder::DeviceUnselectedNow(QString port)
{
    if (!m_found || !m_found->Contains(port))
        return;
    m_found->Select(port, false);
    // After any unselection there is no automatic choice left to undo.
    m_autoSelected.clear();
    bool anyActive = false;
    for (const ElementPtr &entry : m_entries) {
        // Only an enabled and active card still upholds the limit to one model.
        if (entry->Button() && entry->Button()->Enabled() && entry->Button()->IsActivated())
            anyActive = true;
    }
    if (!anyActive) {
        for (const ElementPtr &entry : m_entries) {
            if (entry->Button())
                entry->Button()->Enable(true);
        }
    }
    // Emitted after the set and the cards are up to date, so listeners read the new state.
    emit DeviceUnselected(port);
}
