// SPDX-License-Identifier: GPL-3.0-or-later
#include "summary/HistoryContent.h"

#include "BaseWizardPage.h"
#include <tunewright/engine/DevicesFound.h>
#include "FittedText.h"
#include "frame/HtmlFile.h"
#include "frame/PageTitle.h"
#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/LedgerTableModel.h>
#include <tunewright/engine/LedgerText.h>
#include "NavigationContainer.h"
#include "frame/Workflow.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

// Builds a browser over the ledger and drives it by signals. The filter fields feed one
// Ledger::Filter into the table model; a changed selection or a model reset then refills the
// timeline and the settings text and decides whether a restore is offered. The path of the
// snapshot to restore is the state that passes from the selection to the restore button, which
// hands it to the found-devices set and moves the wizard on to the restore workflow. Export
// queries the ledger again with the model's current filter.
HistoryContent::HistoryContent(NavigationContainer &container, DevicesFound *found, Ledger &ledger, QWidget *parent)
    : QFrame(parent), m_container(container), m_found(found), m_ledger(ledger)
{
    setObjectName("HistoryContent");
    auto *layout = new QVBoxLayout(this);

    layout->addWidget(PageTitle::Create(HtmlFile::Path("HistoryTitle.html"), this));

    auto *filters = new QHBoxLayout();
    m_mac = new QLineEdit(this);
    m_mac->setObjectName("historyMac");
    m_mac->setPlaceholderText("MAC address");
    m_modelFilter = new QLineEdit(this);
    m_modelFilter->setObjectName("historyModel");
    m_modelFilter->setPlaceholderText("Model");
    m_station = new QLineEdit(this);
    m_station->setObjectName("historyStation");
    m_station->setPlaceholderText("Station");
    m_operation = new QComboBox(this);
    m_operation->setObjectName("historyOperation");
    // FilterChanged reads the item's data and not its label, so this choice carries an empty
    // string and its wording can change freely.
    m_operation->addItem("Every operation", QString());
    for (const char *op : {Ledger::opWrite, Ledger::opRestore, Ledger::opBackup, Ledger::opSnapshot, Ledger::opLoopback,
                           Ledger::opHardReset})
        m_operation->addItem(QString::fromLatin1(op), QString::fromLatin1(op));
    // Never narrower than its longest choice: a larger font widens the row instead of cutting it.
    m_operation->setSizePolicy(QSizePolicy::Minimum, m_operation->sizePolicy().verticalPolicy());
    // The style's field beside the arrow can come out a few pixels narrower than the longest
    // choice the combo's own size allows for: widen the combo by what is missing.
    {
        // Applies the style and its font first; otherwise the size hint and the text widths below
        // could be measured with a font the combo does not end up using.
        m_operation->ensurePolished();
        QStyleOptionComboBox option;
        option.initFrom(m_operation);
        // The combo has not been laid out yet, so its size hint stands in for its real geometry.
        option.rect = QRect(QPoint(), m_operation->sizeHint());
        const QRect field = m_operation->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                 QStyle::SC_ComboBoxEditField, m_operation);
        int longest = 0;
        for (int i = 0; i < m_operation->count(); ++i)
            longest = qMax(longest, m_operation->fontMetrics().horizontalAdvance(m_operation->itemText(i)));
        // With a size hint 160 wide, a field of 130 and a longest choice of 136, the minimum
        // becomes 166. When the field is already wide enough, qMax adds nothing and the size hint
        // is the minimum.
        m_operation->setMinimumWidth(option.rect.width() + qMax(0, longest - field.width()));
    }
    for (QWidget *w : std::initializer_list<QWidget *>{m_mac, m_modelFilter, m_station, m_operation})
        filters->addWidget(w);
    layout->addLayout(filters);

    // The events and the selected radio's timeline side by side; the selected event's
    // settings below them, across the whole width.
    auto *rows = new QSplitter(Qt::Vertical, this);
    // A splitter takes in its child widgets in the order they are created. The stretch factors
    // below go by that index, so creating the panes in another order would swap their shares.
    auto *split = new QSplitter(Qt::Horizontal, rows);
    m_model = new LedgerTableModel(ledger, this);
    m_table = new QTableView(split);
    m_table->setObjectName("historyTable");
    m_table->setModel(m_model);
    // SelectedEvent relies on both selection settings: selectedRows() reports only rows selected
    // in full, and single selection makes its first entry the only one.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Hidden from view only; the id of a row is still fetched through the model.
    m_table->hideColumn(LedgerTableModel::colId);
    m_table->hideColumn(LedgerTableModel::colPort);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);

    auto *side = new QWidget(split);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(new QLabel("<b>This radio's timeline</b>", side));
    m_timeline = new QListWidget(side);
    m_timeline->setObjectName("historyTimeline");
    sideLayout->addWidget(m_timeline, 1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *below = new QWidget(rows);
    auto *belowLayout = new QVBoxLayout(below);
    belowLayout->setContentsMargins(0, 0, 0, 0);
    belowLayout->addWidget(new QLabel("<b>Settings before and after</b> (changed ones marked *)", below));
    m_detail = new QPlainTextEdit(below);
    m_detail->setObjectName("historyDetail");
    m_detail->setReadOnly(true);
    // Without wrapping and in a fixed-width font, text laid out in columns stays aligned.
    m_detail->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_detail->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    belowLayout->addWidget(m_detail, 1);
    rows->setStretchFactor(0, 1);
    rows->setStretchFactor(1, 1);
    layout->addWidget(rows, 1);

    auto *buttons = new QHBoxLayout();
    m_status = new QLabel(this);
    m_status->setObjectName("historyStatus");
    m_status->setWordWrap(true);
    // The label shows file paths and error messages; as plain text, characters such as < in them
    // are not taken for markup.
    m_status->setTextFormat(Qt::PlainText);
    buttons->addWidget(m_status, 1);
    m_export = new QPushButton("Export CSV…", this);
    m_export->setObjectName("historyCsv");
    buttons->addWidget(m_export);
    m_restore = new QPushButton("Restore the settings from before this write", this);
    m_restore->setObjectName("historyRestore");
    m_restore->setEnabled(false);
    buttons->addWidget(m_restore);
    layout->addLayout(buttons);

    // Connected only now that everything exists. The first item added to the combo already changes
    // its current index, and FilterChanged would then have used a model, table and status label
    // that were still null.
    for (QLineEdit *edit : {m_mac, m_modelFilter, m_station})
        connect(edit, &QLineEdit::textChanged, this, &HistoryContent::FilterChanged);
    connect(m_operation, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HistoryContent::FilterChanged);
    // The selection model comes into being with setModel(), so this has to follow it.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &HistoryContent::SelectionChanged);
    // A reset drops the selection without emitting selectionChanged, so without this the panes
    // would keep showing an event that is no longer selected.
    connect(m_model, &QAbstractItemModel::modelReset, this, &HistoryContent::SelectionChanged);
    connect(m_export, &QPushButton::clicked, this, &HistoryContent::ExportActivated);
    connect(m_restore, &QPushButton::clicked, this, &HistoryContent::RestoreActivated);
    m_table->resizeColumnsToContents();
    ShowStatus();
}

// The ledger's status text comes first, then its problem, and only when both are empty the row
// count: "0 events", "1 event", "2 events". A call replaces whatever ExportCsv last reported.
void HistoryContent::ShowStatus()
{
    QString text = m_ledger.StatusText();
    if (text.isEmpty())
        text = m_ledger.Problem();
    if (text.isEmpty())
        text = QStringLiteral("%1 %2").arg(m_model->rowCount()).arg(m_model->rowCount() == 1 ? "event" : "events");
    m_status->setText(text);
}

void HistoryContent::FilterChanged()
{
    Ledger::Filter filter;
    filter.mac = m_mac->text().trimmed();
    filter.model = m_modelFilter->text().trimmed();
    filter.station = m_station->text().trimmed();
    filter.operation = m_operation->currentData().toString();
    // The model must have the new filter before the columns are sized and the rows counted.
    m_model->SetFilter(filter);
    m_table->resizeColumnsToContents();
    ShowStatus();
}

// The table shows the model directly, with no sorting proxy between them, so a view row is also a
// model row. Putting a proxy in would require mapping the index first.
qint64 HistoryContent::SelectedEvent() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : m_model->EventId(rows.first().row());
}

void HistoryContent::SelectionChanged()
{
    // Everything is reset before the lookup, so the early returns below leave empty panes, a
    // disabled button and no path that RestoreActivated could use.
    m_timeline->clear();
    m_detail->clear();
    m_restore->setEnabled(false);
    m_restorePath.clear();
    const qint64 id = SelectedEvent();
    if (id == 0)
        return;
    // A selected id may still yield no event, hence the second check.
    const auto event = m_ledger.Event(id);
    if (!event)
        return;
    QStringList detail;
    detail << QStringLiteral("%1 on %2, %3").arg(event->operation, event->port, event->outcome);
    if (!event->snapshot.isEmpty())
        detail << QStringLiteral("Snapshot: %1").arg(event->snapshot);
    detail << QString() << LedgerText::SideBySide(*event);
    m_detail->setPlainText(detail.join('\n'));

    if (!event->mac.isEmpty()) {
        // Only the MAC is set, so the timeline is not narrowed by the model, station and operation
        // fields above the table.
        Ledger::Filter radio;
        radio.mac = event->mac;
        for (const LedgerEvent &e : m_ledger.Find(radio)) {
            auto *item =
                new QListWidgetItem(QStringLiteral("%1  %2  %3")
                                        .arg(e.time.toUTC().toString("yyyy-MM-dd HH:mm:ss"), e.operation, e.outcome),
                                    m_timeline);
            item->setData(Qt::UserRole, e.id);
            if (e.id == id)
                m_timeline->setCurrentItem(item);
        }
    }
    // Only a write or restore that left a snapshot behind can be undone from here.
    const bool undoable =
        (event->operation == QLatin1String(Ledger::opWrite) || event->operation == QLatin1String(Ledger::opRestore)) &&
        !event->snapshot.isEmpty() && QFileInfo(event->snapshot).isFile();
    // The path is set only together with enabling the button, and both are cleared at the start of
    // each selection change.
    if (undoable)
        m_restorePath = event->snapshot;
    m_restore->setEnabled(undoable);
    m_restore->setToolTip(undoable ? QString()
                                   : (event->snapshot.isEmpty() ? QStringLiteral("This event has no snapshot.")
                                                                : QStringLiteral("The snapshot file is gone.")));
}

bool HistoryContent::ExportCsv(const QString &path)
{
    // The rows come from a new ledger query with the filter the table uses, not from the table's
    // cells, so hidden columns and the selection play no part.
    Ledger::Filter all = m_model->Filter();
    QSaveFile file(path);
    const QByteArray text = LedgerText::Csv(m_ledger.Find(all)).toUtf8();
    // QSaveFile writes to a temporary file and puts it in place of the target only on commit(). If
    // opening, writing or committing fails, or the write is short, a file already at that path
    // keeps its contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        m_status->setText(QStringLiteral("The events were not exported: %1").arg(file.errorString()));
        return false;
    }
    m_status->setText(QStringLiteral("Exported to %1").arg(path));
    return true;
}

// open() returns at once, so the export runs later from fileSelected; cancelling emits no such
// signal and writes nothing. The dialog deletes itself on closing.
void HistoryContent::ExportActivated()
{
    auto *dialog = new QFileDialog(this, "Export the events as CSV", QString(), "CSV files (*.csv)");
    dialog->setObjectName("historyCsvDialog");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed as "events" is saved as "events.csv".
    dialog->setDefaultSuffix("csv");
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) { ExportCsv(path); });
    dialog->open();
}

void HistoryContent::RestoreActivated()
{
    if (m_restorePath.isEmpty() || !m_found)
        return;
    // The snapshot and the workflow state are in place before the step forward is queued, because
    // that step runs later from the event loop. It is invoked by name, so renaming RightActivated
    // would still compile but fail at run time.
    m_found->PresetProfile(m_restorePath);
    m_container.workflow = wfRestore;
    m_container.workflowPos = wpRestoring;
    m_container.RightEnabled(true);
    // After this click has returned: going forward replaces this page.
    if (BaseWizardPage *frame = m_container.Frame())
        QMetaObject::invokeMethod(frame, "RightActivated", Qt::QueuedConnection);
}
