#include "FileSelector.h"

#include "Comparator.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

FileSelector::FileSelector(Comparator* comparator, bool editable, QWidget* parent)
    : QFrame(parent), m_comparator(comparator), m_editable(editable)
{
    setObjectName("FileSelector");
    auto* layout = new QVBoxLayout(this);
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

void FileSelector::FullPath(const QString& folder)
{
    m_folder = folder;
    ProcessFolder();
}

void FileSelector::FullPath(const std::string& folder) { FullPath(QString::fromStdString(folder)); }
void FileSelector::FullPath(const char* folder) { FullPath(QString::fromUtf8(folder)); }

void FileSelector::SelectorComparator(Comparator* comparator)
{
    m_comparator.reset(comparator);
}

void FileSelector::ProcessFolder()
{
    m_folderLabel->setText(QDir::toNativeSeparators(m_folder));
    QStringList accepted;
    const QDir dir(m_folder);
    if (!m_folder.isEmpty() && dir.exists()) {
        const QStringList names = dir.entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        for (const QString& name : names) {
            const QString path = dir.filePath(name);
            if (!m_comparator || m_comparator->Compare(path))
                accepted.append(name);
        }
    }
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        m_list->addItems(accepted);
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

QStringList FileSelector::Files() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        names.append(m_list->item(i)->text());
    return names;
}

void FileSelector::OnItemChanged(QListWidgetItem* current, QListWidgetItem* /*previous*/)
{
    const QString name = current ? current->text() : QString();
    {
        const QSignalBlocker blocker(m_name);
        m_name->setText(name);
    }
    Choose(name);
}

void FileSelector::OnNameEdited()
{
    QString name = m_name->text().trimmed();
    // Only a bare file name: the selector never writes outside its folder.
    if (name.contains('/') || name.contains('\\') || name == "." || name == "..") {
        const QSignalBlocker blocker(m_name);
        m_name->setText(m_selected);
        return;
    }
    Choose(name);
}

void FileSelector::Choose(const QString& name)
{
    if (name == m_selected)
        return;
    m_selected = name;
    emit FileChanged(name.toStdString());
    emit ProfileSelectionChanged(name);
}
