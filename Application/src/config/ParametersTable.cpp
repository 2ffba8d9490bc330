// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ParametersTable.h"

#include "DataElement.h" // std::string as a meta-type, for queued and spied signals
#include "Device.h"
#include "HelpResources.h"
#include "HelpTextEdit.h"
#include "InformationComboBox.h"
#include "InformationLabel.h"
#include "SerialSettings.h"
#include <tunewright/engine/SettingText.h>
#include "Utilities.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSizePolicy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>

#include <algorithm>

namespace {

// SetHelpMode() passes this same signature when it registers and when it unregisters a receiver,
// so the two calls name the same connection.
const char *const kHelpSlot = "InsertHelp(HelpResources)";
// Appended to the System ID or Channel entry that equals the value the table was built with.
// LeadingNumber() reads the number in front of it, so this text must not begin with a digit.
const char *const kRecommended = "    (Recommended)";
// Indents values shown as labels because they are not editable. Parameters() does not read those
// labels back, so the indent never gets into a stored value.
const QString kValueIndent = QStringLiteral("    ");

// The channel selector's entries run from this number without gaps, so channel = index + 16: index
// 0 is channel 16 and index 31 is channel 47. ParameterChanged() depends on this offset.
constexpr int kChannelFirst = 16;
constexpr int kChannelLast = 47;
// System IDs start at 0, so the selector holds 256 entries and an entry's index is the ID itself.
constexpr int kSystemIdLast = 255;

// Parameters() recovers the role by searching this text for "Client" or "Server", so a change of
// wording in the setting texts also changes what is read back.
QString RoleText(int role)
{
    return QStringLiteral(" ") + SettingText::Role(role);
}

// Used both when the row is built and when SetParameters() refills it, so Parameters() meets one
// format when it turns the label back into bytes.
QString MacText(const std::vector<char> &mac)
{
    return QStringLiteral(" ") + QString::fromStdString(Device::MacText(mac));
}

// The number a System ID or Channel entry starts with: " 7    (Recommended)" gives 7.
unsigned LeadingNumber(const QString &text, unsigned fallback)
{
    // Static, so the pattern is compiled once although Parameters() runs it for two rows on each
    // call. Leading blanks are skipped because the entries start with one.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return fallback;
    // Digits that do not fit an unsigned leave ok false, and the caller then keeps the value it
    // passed as fallback.
    bool ok = false;
    const unsigned value = match.captured(1).toUInt(&ok);
    return ok ? value : fallback;
}

// For help whose words stand in the code; FileHelp() is the counterpart for help kept in a text
// file under "./Help/".
HelpResources TextHelp(const QString &title, const QString &text)
{
    HelpResources help;
    help.InsertText(title, text);
    return help;
}

HelpResources FileHelp(const QString &title, const QString &file)
{
    HelpResources help;
    help.InsertTextResource(title, QStringLiteral("./Help/") + file);
    return help;
}

} // namespace

// The first entry of the baud selector, standing for "nothing chosen yet". It is handled like any
// other entry: while it is selected, BaudChanged() and Parameters() deliver this text as the baud
// rate, so a receiver has to compare against it before using the rate.
const char *const ParametersTable::selectBaudText = "Select Baud Rate of End Device";

// CreateRows() gives each row either a selector or a label, never both, so callers can place and
// measure the value without asking which kind it is.
QWidget *ParametersTable::Row::Value() const
{
    if (selector)
        return selector;
    return label;
}

ParametersTable::ParametersTable(QWidget *parent) : ParametersTable(ParametersList(), parent) {}

// The table is built once from the list: which rows exist as selectors, and which rows are shown,
// is settled here. SetParameters() later changes values only, so a list with other editable or
// shown flags needs a new table.
ParametersTable::ParametersTable(ParametersList list, QWidget *parent) : QFrame(parent), m_parameters(std::move(list))
{
    // Signal arguments of these types can only be queued or recorded by a spy once the types are
    // registered under these names.
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<size_t>("size_t");
    qRegisterMetaType<QSerialPort::FlowControl>("QSerialPort::FlowControl");
    // The order matters: CreateRows() parents its widgets to the table made by CreateForm(),
    // LayOutRows() places and measures them in the font set by ApplyStyle(), and SetHelpMode()
    // dereferences every row's caption.
    CreateForm();
    ApplyStyle();
    CreateRows();
    LayOutRows();
    SetHelpMode(false);
}

void ParametersTable::CreateForm()
{
    setObjectName(QStringLiteral("ParametersTable"));
    resize(400, 300);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setWindowTitle(QStringLiteral("Frame"));

    m_layout = new QGridLayout(this);
    m_layout->setObjectName(QStringLiteral("gridLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The frame grows no taller than its rows, so a page can give it room without gaps.
    m_layout->setSizeConstraint(QLayout::SetMinAndMaxSize);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("settingsTable"));
    // The horizontal stretches of 70 here and 30 for the help pane share the width about 7 to 3
    // while help is visible; with the pane hidden the table takes it all.
    QSizePolicy tablePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tablePolicy.setHorizontalStretch(70);
    tablePolicy.setVerticalStretch(100);
    m_table->setSizePolicy(tablePolicy);
    // Asks for the height of all its rows, so a page shows them all when it has the room.
    m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_table->horizontalHeader()->setVisible(false);
    m_table->verticalHeader()->setVisible(false);
    m_layout->addWidget(m_table, 0, 0);

    m_help = new HelpTextEdit(this);
    m_help->setObjectName(QStringLiteral("helpText"));
    QSizePolicy helpPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    helpPolicy.setHorizontalStretch(30);
    helpPolicy.setVerticalStretch(100);
    m_help->setSizePolicy(helpPolicy);
    m_layout->addWidget(m_help, 0, 1);

    // Provisional: a cell widget can only be set in a row that exists, and ten leaves room for the
    // eight parameters. LayOutRows() cuts the count to the rows it has placed.
    m_table->setRowCount(10);
    m_table->setColumnCount(2);
    m_table->setColumnWidth(0, 120);
    m_table->setAlternatingRowColors(true);
    // The value column takes whatever the caption column leaves, which is why only column 0 is
    // given a measured width.
    m_table->horizontalHeader()->setStretchLastSection(true);
}

void ParametersTable::ApplyStyle()
{
    m_table->setStyleSheet(QStringLiteral("QTableWidget { border: 1px solid rgb( 140, 140, 140); }"));
    QFont font = m_table->font();
    font.setPointSize(18);
    font.setBold(true);
    m_table->setFont(font);
    setStyleSheet(QStringLiteral("QTextEdit#title { border: 0px none white; }"
                                 "QTextEdit#status { border: 1px none rgb(230,230,230); }"
                                 "QFrame#configurationContainer { border: 0px none white; }"
                                 "QFrame#configurationContainer { font-style: italic; font-weight: regular; "
                                 "font-size: 13pt }"
                                 "QTextEdit#helpText { border: 1px none rgb(230,230,230); }"));
}

InformationLabel *ParametersTable::MakeCaption(const char *name, const QString &text)
{
    return MakeLabel(name, text);
}

// The label starts hidden and is shown by LayOutRows() when its row is placed. Without that, a
// label of a row that is not shown would appear with its parent, lying loose over the table.
InformationLabel *ParametersTable::MakeLabel(const char *name, const QString &text)
{
    auto *label = new InformationLabel(text, true, m_table);
    label->setObjectName(QString::fromLatin1(name));
    // Texts come from a radio's memory: never let them be read as markup.
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

// Like the labels, a selector stays hidden until LayOutRows() places its row.
InformationComboBox *ParametersTable::MakeSelector(const char *name)
{
    auto *selector = new InformationComboBox(true, m_table);
    selector->setObjectName(QString::fromLatin1(name));
    selector->TransparentBackground(true);
    // A bare transparent background leaves the box to the native style, which
    // paints it black inside a table cell; a border of its own keeps it drawn
    // by the style sheet, see-through over the row colour.
    selector->setStyleSheet(selector->styleSheet() +
                            QStringLiteral(" QComboBox { border: 1px solid rgb(180, 180, 180); border-radius: 3px;"
                                           " padding: 1px 6px; color: rgb(37, 50, 63); }"
                                           " QComboBox QAbstractItemView { background: white; }"));
    selector->hide();
    return selector;
}

// Builds the widgets of all eight rows, including rows that will not be shown, so that
// SetParameters(), Parameters() and SetHelpMode() can reach every row without checking for it.
// Part number, MAC address and role are plain labels in every case; for the other five the
// editable flag picks a selector or a label.
void ParametersTable::CreateRows()
{
    const ParametersList &p = m_parameters;

    Row &part = m_rows[rowPartNumber];
    part.caption = MakeCaption("Part Number LB", QStringLiteral(" Part Number:"));
    part.caption->Info(
        TextHelp(QStringLiteral("Part Number:"), QStringLiteral("\n\nThis is help for the Part Number")));
    part.label = MakeLabel("Part Number", QStringLiteral(" ") + QString::fromStdString(p.identity.value));
    part.label->Info(FileHelp(QStringLiteral("Part Number: "), QStringLiteral("PartNumberHelp.txt")));

    Row &mac = m_rows[rowMac];
    mac.caption = MakeCaption("MAC Address LB", QStringLiteral(" MAC Address:"));
    mac.caption->Info(TextHelp(QStringLiteral("MAC Address:"), QStringLiteral("\n\nThis is help for the MAC Address")));
    mac.label = MakeLabel("MAC Address", MacText(p.macAddress.value));
    mac.label->Info(FileHelp(QStringLiteral("MAC Address: "), QStringLiteral("MacAddressHelp.txt")));

    Row &role = m_rows[rowRole];
    role.caption = MakeCaption("Role LB", QStringLiteral(" Role:"));
    role.caption->Info(TextHelp(QStringLiteral("Role:"), QStringLiteral("\n\nThis is help for the Role attribute")));
    role.label = MakeLabel("Role", RoleText(p.role.value));
    role.label->Info(FileHelp(QStringLiteral("Role: "), QStringLiteral("RoleHelp.txt")));

    Row &baud = m_rows[rowBaud];
    baud.caption = MakeCaption("Baud Rate LB", QStringLiteral(" Baud Rate:"));
    baud.caption->Info(TextHelp(QStringLiteral("Baud Rate:"), QStringLiteral("\n\nThis is help for the Baud Rate")));
    const HelpResources baudHelp =
        FileHelp(QStringLiteral("Baud Rate: (Required)"), QStringLiteral("BaudRateHelp.txt"));
    if (p.baudRate.editable) {
        baud.selector = MakeSelector("Baud Rate");
        // The prompt must be added first: index 0 is the fallback below for a rate that is not in
        // the list.
        baud.selector->AddItem(selectBaudText);
        for (const auto &rate : SerialSettings::PossibleBaudRates())
            baud.selector->AddItem(rate.first);
        // findText() gives -1 for a rate the list does not offer, or for none at all. The selector
        // then stands on the prompt, so the user sees that a rate has still to be chosen.
        const int index = baud.selector->findText(QString::fromStdString(p.baudRate.value));
        baud.selector->CurrentIndex(index >= 0 ? index : 0);
        baud.selector->Info(baudHelp);
    } else {
        baud.label = MakeLabel("Baud Rate", kValueIndent + QString::fromStdString(p.baudRate.value));
        baud.label->Info(baudHelp);
    }

    Row &system = m_rows[rowSystemId];
    system.caption = MakeCaption("System ID LB", QStringLiteral(" System ID:"));
    const HelpResources systemHelp = FileHelp(QStringLiteral("System ID:"), QStringLiteral("SystemIdHelp.txt"));
    if (p.systemId.editable) {
        system.selector = MakeSelector("SystemIdCb");
        // Entries go in ascending from 0, so ParameterChanged() can take the index as the ID. With
        // a value of 7, entry 7 reads " 7    (Recommended)". The mark belongs to the value the
        // table was built with and does not move when SetParameters() selects another.
        for (int id = 0; id <= kSystemIdLast; ++id) {
            QString text = QStringLiteral(" ") + QString::number(id);
            if (unsigned(id) == p.systemId.value)
                text += kRecommended;
            system.selector->AddItem(text);
            // The number is also stored as item data, which is what SetParameters() searches; a
            // search by text would have to know which entry carries the mark.
            system.selector->setItemData(id, id);
        }
        // The ID is used directly as an index, so a value above 255 is skipped and the selector
        // keeps the entry it has.
        if (p.systemId.value <= unsigned(kSystemIdLast))
            system.selector->CurrentIndex(int(p.systemId.value));
        system.selector->Info(systemHelp);
    } else {
        system.label = MakeLabel("SystemIdCb", kValueIndent + QString::number(p.systemId.value));
        system.label->Info(systemHelp);
    }

    Row &channel = m_rows[rowChannel];
    channel.caption = MakeCaption("Channel ID LB", QStringLiteral(" Channel ID:"));
    const HelpResources channelHelp = FileHelp(QStringLiteral("Channel ID:"), QStringLiteral("RfChannelHelp.txt"));
    if (p.rfChannel.editable) {
        channel.selector = MakeSelector("ChannelIdCb");
        for (int ch = kChannelFirst; ch <= kChannelLast; ++ch) {
            QString text = QStringLiteral(" ") + QString::number(ch);
            if (unsigned(ch) == p.rfChannel.value)
                text += kRecommended;
            channel.selector->AddItem(text);
            // Item data is addressed by index, not by channel: channel 21 is entry 5.
            channel.selector->setItemData(ch - kChannelFirst, ch);
        }
        // A channel outside 16 to 47 is not found and leaves the selection as it is.
        const int index = channel.selector->findData(int(p.rfChannel.value));
        if (index >= 0)
            channel.selector->CurrentIndex(index);
        channel.selector->Info(channelHelp);
    } else {
        channel.label = MakeLabel("ChannelIdCb", kValueIndent + QString::number(p.rfChannel.value));
        channel.label->Info(channelHelp);
    }

    Row &parity = m_rows[rowParity];
    parity.caption = MakeCaption("Parity LB", QStringLiteral(" Parity:"));
    const HelpResources parityHelp = FileHelp(QStringLiteral("Parity Enable:"), QStringLiteral("ParityHelp.txt"));
    if (p.parity.editable) {
        parity.selector = MakeSelector("ParityCb");
        // The order is fixed: index 0 is off and index 1 is on in ParameterChanged(), Parameters()
        // and SetParameters().
        parity.selector->AddItem("Disable (Recommended)");
        parity.selector->AddItem("Enable");
        parity.selector->CurrentIndex(p.parity.value ? 1 : 0);
        parity.selector->Info(parityHelp);
    } else {
        parity.label = MakeLabel("ParityCb", kValueIndent + SettingText::Parity(p.parity.value));
        parity.label->Info(parityHelp);
    }

    Row &flow = m_rows[rowFlow];
    flow.caption = MakeCaption("Flow Control LB", QStringLiteral(" Flow Control:"));
    // The inline line says what the row is for; the help file explains each choice.
    HelpResources flowHelp =
        TextHelp(QStringLiteral("Flow Control:"),
                 QStringLiteral("\n\nSelect the Flow Control with which you would like the Brevant "
                                "system to communicate"));
    flowHelp.InsertTextResource(QString(), QStringLiteral("./Help/FlowControlHelp.txt"));
    // The flow control setting travels in the list's spare field, as the integer value of
    // QSerialPort::FlowControl.
    if (p.spare.editable) {
        flow.selector = MakeSelector("FlowControlCb");
        for (const auto &entry : SerialSettings::PossibleFlowControl()) {
            flow.selector->AddItem(entry.first);
            // The entry just added is the last one, hence count() - 1. Storing the enum value with
            // it makes the selection independent of the order in which the choices are listed.
            flow.selector->setItemData(flow.selector->count() - 1, int(entry.second));
        }
        // A stored value that matches no choice selects the first entry.
        const int index = flow.selector->findData(p.spare.value);
        flow.selector->CurrentIndex(index >= 0 ? index : 0);
        flow.selector->Info(flowHelp);
    } else {
        flow.label = MakeLabel("FlowControlCb", kValueIndent + SettingText::FlowControl(p.spare.value));
        flow.label->Info(flowHelp);
    }

    // Connected only now, so that filling the selectors reports nothing.
    for (Row &row : m_rows)
        if (row.selector)
            row.selector->RegisterIndexChanged(this, "ParameterChanged(int)");
}

// Moves the rows to be shown into the table, packed from the top, and then sizes table and help
// pane to fit them. Needs the widgets from CreateRows() and runs once, from the constructor.
void ParametersTable::LayOutRows()
{
    const ParametersList &p = m_parameters;
    // The flags must stand in the order of the row identifiers, since the loop indexes both with
    // the same number. Part number and MAC address share the identity flag, so they are shown or
    // left out together.
    const bool shown[rowTotal] = {
        p.identity.shown, p.identity.shown,  p.role.shown,   p.baudRate.shown,
        p.systemId.shown, p.rfChannel.shown, p.parity.shown, p.spare.shown,
    };

    // Counts table rows, while id counts parameters. With the identity hidden and the role shown,
    // the role lands in table row 0, so a table row number does not tell which parameter it holds.
    int r = 0;
    int captionWidth = 0;
    for (int id = 0; id < rowTotal; ++id) {
        Row &row = m_rows[id];
        if (shown[id]) {
            // The table takes ownership of a cell widget, so placed captions and values must not
            // be deleted separately.
            m_table->setCellWidget(r, 0, row.caption);
            m_table->setCellWidget(r, 1, row.Value());
            row.caption->show();
            row.Value()->show();
            row.placed = true;
            // Measured in the font the caption is drawn in (the style may give it another
            // than the table's), so the column neither cuts nor wastes room.
            row.caption->ensurePolished();
            captionWidth = std::max(captionWidth, row.caption->fontMetrics().horizontalAdvance(row.caption->text()));
            ++r;
        }
    }

    // A little room beyond the text, so the widest caption is not clipped.
    m_table->setColumnWidth(0, captionWidth > 0 ? captionWidth + 12 : 0);
    // Has to follow the column width set above, because the minimum width it computes includes
    // column 0.
    FitValues();
    // Exactly the placed rows: an empty row reads as a value that is missing.
    const int rows = r;
    // Only unused rows at the end are dropped, so no cell widget is lost with them.
    m_table->setRowCount(rows);
    // One extra pixel per row leaves room for the grid line: eight rows of 30 pixels give 248. All
    // rows are taken to be as tall as the first. With no rows the result is 0.
    const int height = rows * (m_table->rowHeight(0) + 1);
    m_help->setMaximumHeight(height);
    m_table->setMaximumHeight(height);
    m_help->hide();
}

// Lets ParameterChanged() skip emitting a signal nobody listens to. The changed value is stored
// before this check, so it is kept either way.
bool ParametersTable::SignalConnected(const QMetaMethod &signal) const
{
    return isSignalConnected(signal);
}

// Recomputes the table's minimum width from the placed values. Runs at layout and again on every
// selection change, as the width follows the text currently chosen.
void ParametersTable::FitValues()
{
    // Wide enough for every value as it reads now: a choice like "Disable (Recommended)" is
    // never cut at any font size; the widest choice of a list (the baud selector's prompt)
    // does not widen the page while another is chosen.
    int valueWidth = 0;
    for (const Row &row : m_rows) {
        // isVisibleTo() asks whether the value would be visible once this frame is, so the
        // measurement already works in the constructor, before anything is on screen.
        if (!row.placed || !row.Value()->isVisibleTo(this))
            continue;
        QWidget *value = row.Value();
        // Applies the style sheet's font and padding first; otherwise the size would be taken with
        // the wrong metrics.
        value->ensurePolished();
        int width = value->sizeHint().width();
        // A combo box's own size hint covers its widest entry. Its width is therefore worked out
        // again from the current text alone, and the style adds the frame and the arrow.
        if (auto *combo = qobject_cast<QComboBox *>(value)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            option.currentText = combo->currentText();
            const QFontMetrics metrics = combo->fontMetrics();
            const QSize text(metrics.horizontalAdvance(combo->currentText()), metrics.height());
            width = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, combo).width();
        }
        valueWidth = std::max(valueWidth, width);
    }
    // Room for the scroll bar a short page gives the rows.
    m_table->setMinimumWidth(m_table->columnWidth(0) + valueWidth + 2 * m_table->frameWidth() +
                             m_table->verticalScrollBar()->sizeHint().width());
}

// One slot serves all selectors, so the index it receives does not say which one moved and is
// ignored. Each selector is compared with m_parameters instead: a value that differs is stored
// first and then signalled, so one user choice gives at most one signal and repeating the same
// choice gives none.
void ParametersTable::ParameterChanged(int)
{
    FitValues();
    // Each placed selector is compared with the stored list; looking them up by
    // row rather than by cell keeps a baud selector below other rows a baud selector.
    const Row &baud = m_rows[rowBaud];
    if (baud.HasSelector()) {
        // The prompt passes through here as well: going back to it after choosing a rate emits
        // BaudChanged() with the prompt's text.
        const std::string text = baud.selector->currentText().toStdString();
        if (text != m_parameters.baudRate.value) {
            m_parameters.baudRate.value = text;
            if (SignalConnected(QMetaMethod::fromSignal(&ParametersTable::BaudChanged)))
                emit BaudChanged(text);
        }
    }
    const Row &system = m_rows[rowSystemId];
    if (system.HasSelector() && system.selector->CurrentIndex() >= 0) {
        // The index is the ID because the entries start at 0; the guard above keeps an index of
        // -1, no selection, from becoming a huge unsigned number.
        const unsigned id = unsigned(system.selector->CurrentIndex());
        if (id != m_parameters.systemId.value) {
            m_parameters.systemId.value = id;
            if (SignalConnected(QMetaMethod::fromSignal(&ParametersTable::SystemIdChanged)))
                emit SystemIdChanged(id);
        }
    }
    const Row &channel = m_rows[rowChannel];
    if (channel.HasSelector() && channel.selector->CurrentIndex() >= 0) {
        // Index 5 gives 5 + 16 = 21.
        const unsigned ch = unsigned(channel.selector->CurrentIndex() + kChannelFirst);
        if (ch != m_parameters.rfChannel.value) {
            m_parameters.rfChannel.value = ch;
            if (SignalConnected(QMetaMethod::fromSignal(&ParametersTable::ChannelIdChanged)))
                emit ChannelIdChanged(ch);
        }
    }
    const Row &parity = m_rows[rowParity];
    if (parity.HasSelector()) {
        const bool on = parity.selector->CurrentIndex() != 0;
        if (on != m_parameters.parity.value) {
            m_parameters.parity.value = on;
            if (SignalConnected(QMetaMethod::fromSignal(&ParametersTable::ParityChanged)))
                emit ParityChanged(on);
        }
    }
    const Row &flow = m_rows[rowFlow];
    if (flow.HasSelector() && flow.selector->CurrentIndex() >= 0) {
        // The entry carries its own flow-control value, so "RTS/CTS" is hardware.
        const int value = flow.selector->currentData().toInt();
        if (value != m_parameters.spare.value) {
            m_parameters.spare.value = value;
            if (SignalConnected(QMetaMethod::fromSignal(&ParametersTable::FlowChanged)))
                emit FlowChanged(QSerialPort::FlowControl(value));
        }
    }
}

// Reads the widgets back into m_parameters and returns a copy. A value shown as a label keeps what
// is stored, except for part number, MAC address and role, which are parsed from their text. A
// disabled widget is passed over; as isEnabled() is also false under a disabled parent, disabling
// the whole table leaves everything but the role as stored.
ParametersList ParametersTable::Parameters()
{
    const Row &part = m_rows[rowPartNumber];
    if (part.label && part.label->isEnabled()) {
        QString text = part.label->text();
        // Takes off just the one blank put in front for display; any further blank belongs to the
        // part number itself.
        if (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        m_parameters.identity.value = text.toStdString();
    }
    const Row &mac = m_rows[rowMac];
    if (mac.label && mac.label->isEnabled())
        m_parameters.macAddress.value = Utilities::ConvertHexStringToVector(mac.label->text().toStdString(), ' ');
    const Row &role = m_rows[rowRole];
    // Read whether enabled or not. A text with neither word counts as a peer, so peer is also the
    // result for any role whose text is unknown here.
    if (role.label) {
        const QString text = role.label->text();
        if (text.contains(QLatin1String("Client")))
            m_parameters.role.value = ParametersList::roleClient;
        else if (text.contains(QLatin1String("Server")))
            m_parameters.role.value = ParametersList::roleServer;
        else
            m_parameters.role.value = ParametersList::rolePeer;
    }
    const Row &baud = m_rows[rowBaud];
    // With the prompt still selected, the returned list carries the prompt's text as its baud
    // rate.
    if (baud.selector && baud.selector->isEnabled())
        m_parameters.baudRate.value = baud.selector->currentText().toStdString();
    const Row &system = m_rows[rowSystemId];
    // The entry may carry the recommendation mark, so only its leading number is taken: " 7
    // (Recommended)" gives 7. If there is none, the stored ID stays.
    if (system.selector && system.selector->isEnabled())
        m_parameters.systemId.value = LeadingNumber(system.selector->currentText(), m_parameters.systemId.value);
    const Row &channel = m_rows[rowChannel];
    if (channel.selector && channel.selector->isEnabled())
        m_parameters.rfChannel.value = LeadingNumber(channel.selector->currentText(), m_parameters.rfChannel.value);
    const Row &parity = m_rows[rowParity];
    if (parity.selector && parity.selector->isEnabled())
        m_parameters.parity.value = parity.selector->CurrentIndex() == 1;
    const Row &flow = m_rows[rowFlow];
    // Without a selection the item data would be empty and convert to 0, which would overwrite the
    // stored value; the index check prevents that.
    if (flow.selector && flow.selector->isEnabled() && flow.selector->CurrentIndex() >= 0)
        m_parameters.spare.value = flow.selector->currentData().toInt();
    return m_parameters;
}

// Shows the values of another list in the existing widgets. Whether a row is a selector or a label
// follows from how the table was built, not from the editable flags of this list.
void ParametersTable::SetParameters(const ParametersList &list)
{
    // These three labels are dereferenced unchecked because CreateRows() makes them in every case.
    m_rows[rowPartNumber].label->setText(QStringLiteral(" ") + QString::fromStdString(list.identity.value));
    m_rows[rowMac].label->setText(MacText(list.macAddress.value));
    m_rows[rowRole].label->setText(RoleText(list.role.value));

    const Row &baud = m_rows[rowBaud];
    if (baud.selector) {
        // Unlike at construction, a rate that is not offered leaves the current choice alone
        // instead of going back to the prompt.
        const int index = baud.selector->findText(QString::fromStdString(list.baudRate.value));
        if (index >= 0)
            baud.selector->CurrentIndex(index);
    } else {
        baud.label->setText(kValueIndent + QString::fromStdString(list.baudRate.value));
    }

    const Row &system = m_rows[rowSystemId];
    if (system.selector) {
        // Searches the item data, so the recommendation mark in an entry's text does not matter.
        const int index = system.selector->findData(int(list.systemId.value));
        if (index >= 0)
            system.selector->CurrentIndex(index);
    } else {
        system.label->setText(kValueIndent + QString::number(list.systemId.value));
    }

    const Row &channel = m_rows[rowChannel];
    if (channel.selector) {
        const int index = channel.selector->findData(int(list.rfChannel.value));
        if (index >= 0)
            channel.selector->CurrentIndex(index);
    } else {
        channel.label->setText(kValueIndent + QString::number(list.rfChannel.value));
    }

    const Row &parity = m_rows[rowParity];
    if (parity.selector) {
        // A disabled parity or flow selector keeps its choice; the selectors above are set even
        // while disabled.
        if (parity.selector->isEnabled())
            parity.selector->CurrentIndex(list.parity.value ? 1 : 0);
    } else {
        parity.label->setText(kValueIndent + SettingText::Parity(list.parity.value));
    }

    const Row &flow = m_rows[rowFlow];
    if (flow.selector) {
        if (flow.selector->isEnabled()) {
            const int index = flow.selector->findData(list.spare.value);
            // An unknown flow control value selects the first entry, as it does when the row is
            // built.
            flow.selector->CurrentIndex(index >= 0 ? index : 0);
        }
    } else {
        flow.label->setText(kValueIndent + SettingText::FlowControl(list.spare.value));
    }

    // Stored last, so that a selector moved above is still compared with the previous values in
    // ParameterChanged() and a real difference is signalled.
    m_parameters = list;
}

// Shows or hides the help pane and connects or disconnects it as the receiver of help from every
// caption and value, placed or not. The constructor calls this with false before anything was
// registered, so unregistering must also work for a receiver that is not there.
void ParametersTable::SetHelpMode(bool on)
{
    m_helpMode = on;
    m_help->setVisible(on);
    for (Row &row : m_rows) {
        if (on) {
            // Every row has a caption, but only one of label and selector, so just those two are
            // checked.
            row.caption->RegisterReceiver(m_help, kHelpSlot);
            if (row.label)
                row.label->RegisterReceiver(m_help, kHelpSlot);
            if (row.selector)
                row.selector->RegisterReceiver(m_help, kHelpSlot);
        } else {
            row.caption->UnregisterReceiver(m_help, kHelpSlot);
            if (row.label)
                row.label->UnregisterReceiver(m_help, kHelpSlot);
            if (row.selector)
                row.selector->UnregisterReceiver(m_help, kHelpSlot);
        }
    }
}
