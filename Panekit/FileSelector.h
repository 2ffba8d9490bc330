// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panekit_export.h"

#include <QFrame>
#include <QString>

#include <memory>
#include <string>

class Comparator;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// Lists the files of one folder that its comparator accepts and reports the
// chosen (or, when editable, typed) file name. Owns its comparator; owned by
// its parent widget.
class PANEKIT_EXPORT FileSelector : public QFrame
{
    Q_OBJECT
public:
    // `comparator` may be null (every file is listed); the selector takes it over.
    // `editable`: the user may type a file name that does not exist yet.
    FileSelector(Comparator *comparator, bool editable, QWidget *parent = nullptr);
    ~FileSelector() override;

    // The folder listed.
    QString FullPath() const;
    // Changes the folder and lists it again.
    void FullPath(const QString &folder);
    void FullPath(const std::string &folder);
    void FullPath(const char *folder);
    // Lists the folder again with the current comparator; the former choice is
    // dropped without emitting FileChanged.
    void ProcessFolder();

    // Replaces the comparator (taken over; null accepts every file) without relisting.
    void SelectorComparator(Comparator *comparator);
    const Comparator *SelectorComparator() const { return m_comparator.get(); }

    void ShowList(bool state);
    // The chosen or typed file name (no folder); empty when none.
    QString SelectedFile() const;
    // Every file listed, refused ones included.
    QStringList Files() const;
    // The files listed greyed, which cannot be chosen.
    QStringList RefusedFiles() const;
    // Why a listed file cannot be chosen; empty for a file that can.
    QString RefusalOf(const QString &name) const;

signals:
    // The chosen file name changed (name only, no folder).
    void FileChanged(std::string name);
    void ProfileSelectionChanged(QString name);

private slots:
    void OnItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void OnNameEdited();

private:
    void Choose(const QString &name);

    std::unique_ptr<Comparator> m_comparator;
    bool m_editable = false;
    QString m_folder;
    QString m_selected;
    QLabel *m_folderLabel = nullptr;
    QListWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
};
