// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSelector.h"

#include "Comparator.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Lists a folder's files as the comparator judges them and keeps one chosen name in m_selected.
// FullPath stores the folder and has ProcessFolder rebuild the list, which drops the choice
// silently. A pick in the list or an accepted edit of the name field goes through Choose, which
// emits both signals if the name differs. Set a new comparator before the folder, because
// SelectorComparator does not refresh the list.
FileSelector::FileSelector(Comparator *comparator, bool editable, QWidget *parent)
    : QFrame(parent), m_comparator(comparator), m_editable(editable)
{
    setObjectName("FileSelector");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_folderLabel = new QLabel(this);
    m_folderLabel->setObjectName("folderLabel");
    m_folderLabel->setTextFormat(Qt::PlainText);
    m_folderLabel->setWordWrap(true);
    layout->addWidget(m_folderLabel);

    m_list = new QListWidget(this);
    m_list->setObjectName("fileList");
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A refused file's reason wraps in a narrow list instead of running off its edge.
    m_list->setWordWrap(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_list, 1);

    m_name = new QLineEdit(this);
    m_name->setObjectName("fileName");
    m_name->setReadOnly(!editable);
    m_name->setPlaceholderText(editable ? tr("Profile name") : QString());
    m_name->setVisible(editable);
    layout->addWidget(m_name);

    connect(m_list, &QListWidget::currentItemChanged, this, &FileSelector::OnItemChanged);
    connect(m_name, &QLineEdit::editingFinished, this, &FileSelector::OnNameEdited);
}

FileSelector::~FileSelector() = default;

QString FileSelector::FullPath() const
{
    return m_folder;
}

// Setting the same folder again rereads it from disk and still drops the choice. An empty or
// missing folder leaves the list empty.
void FileSelector::FullPath(const QString &folder)
{
    m_folder = folder;
    ProcessFolder();
}

void FileSelector::FullPath(const std::string &folder)
{
    FullPath(QString::fromStdString(folder));
}
void FileSelector::FullPath(const char *folder)
{
    FullPath(QString::fromUtf8(folder));
}

// Takes ownership and lets go of the former comparator. Null is allowed: ProcessFolder then judges
// with a plain Comparator.
void FileSelector::SelectorComparator(Comparator *comparator)
{
    m_comparator.reset(comparator);
}

namespace {
// The file name of a list entry (its text may carry the reason it is refused).
constexpr int kNameRole = Qt::UserRole;
// A non-empty text under this role is what marks an entry as refused; usable entries have none.
constexpr int kReasonRole = Qt::UserRole + 1;
} // namespace

void FileSelector::ProcessFolder()
{
    m_folderLabel->setText(QDir::toNativeSeparators(m_folder));
    // Holds back currentItemChanged during the rebuild; otherwise OnItemChanged could call Choose
    // and announce a change.
    const QSignalBlocker listBlocker(m_list);
    m_list->clear();
    const QDir dir(m_folder);
    if (!m_folder.isEmpty() && dir.exists()) {
        const Comparator plain;
        const Comparator &judge = m_comparator ? *m_comparator : plain;
        const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names) {
            const Comparator::Verdict verdict = judge.Judge(dir.filePath(name));
            if (verdict.kind == Comparator::Verdict::vkLeaveOut)
                continue;
            // Passing the list as parent appends the item and makes the list its owner, so clear()
            // frees it.
            auto *item = new QListWidgetItem(m_list);
            item->setData(kNameRole, name);
            if (verdict.kind == Comparator::Verdict::vkRefuse) {
                // Shown, so nobody wonders where the file went, but not to be chosen.
                item->setText(tr("%1 \u2014 %2").arg(name, verdict.reason));
                item->setToolTip(verdict.reason);
                // An empty reason needs a substitute, because OnItemChanged and RefusedFiles would
                // take the entry for a usable one.
                item->setData(kReasonRole, verdict.reason.isEmpty() ? tr("cannot be used") : verdict.reason);
                item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            } else {
                item->setText(name);
            }
        }
    }
    // The page that changed the folder knows the former choice is void; it is
    // dropped without a notification.
    m_selected.clear();
    const QSignalBlocker blocker(m_name);
    m_name->clear();
}

void FileSelector::ShowList(bool state)
{
    m_list->setVisible(state);
}

QString FileSelector::SelectedFile() const
{
    return m_selected;
}

// Refused entries are included, in the order shown; RefusedFiles returns just those.
QStringList FileSelector::Files() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        names.append(m_list->item(i)->data(kNameRole).toString());
    return names;
}

QStringList FileSelector::RefusedFiles() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i) {
        if (!m_list->item(i)->data(kReasonRole).toString().isEmpty())
            names.append(m_list->item(i)->data(kNameRole).toString());
    }
    return names;
}

// An empty answer means either that the file is usable or that it is not in the list, so check
// Files() to tell the two apart.
QString FileSelector::RefusalOf(const QString &name) const
{
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->data(kNameRole).toString() == name)
            return m_list->item(i)->data(kReasonRole).toString();
    }
    return QString();
}

void FileSelector::OnItemChanged(QListWidgetItem *current, QListWidgetItem * /*previous*/)
{
    // A refused entry cannot be chosen, even when made current from outside.
    const bool usable = current && current->data(kReasonRole).toString().isEmpty();
    // With no current item, or a refused one, the name is empty, which clears both the field and
    // the choice.
    const QString name = usable ? current->data(kNameRole).toString() : QString();
    {
        const QSignalBlocker blocker(m_name);
        m_name->setText(name);
    }
    Choose(name);
}

// Qt emits editingFinished on Enter and again when the field loses the focus, so the same name can
// arrive twice; Choose drops the repeat.
void FileSelector::OnNameEdited()
{
    QString name = m_name->text().trimmed();
    // Only a bare file name: the selector never writes outside its folder.
    if (name.contains('/') || name.contains('\\') || name == "." || name == "..") {
        const QSignalBlocker blocker(m_name);
        // Puts the last choice back in the field. m_selected has not changed, so no signal is due.
        m_name->setText(m_selected);
        return;
    }
    // The name need not be in the list, so a file that does not exist yet can be named. Blank text
    // clears the choice.
    Choose(name);
}

void FileSelector::Choose(const QString &name)
{
    if (name == m_selected)
        return;
    // Stored before the signals go out, so a receiver that calls SelectedFile() already gets the
    // new name.
    m_selected = name;
    emit FileChanged(name.toStdString());
    emit ProfileSelectionChanged(name);
}
