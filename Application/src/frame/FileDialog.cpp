// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/FileDialog.h"

#include <QFileDialog>
#include <QLayout>

// Opens one non-blocking file dialog over a page and passes the picked path to a callback. Open
// and Save set only what differs, the accept mode and file mode or suffix, and both end in Show,
// which does the shared setup and connects the callback before the dialog can appear.
QFileDialog *FileDialog::Open(QWidget *page, const QString &name, const QString &title, const QString &folder,
                              const QString &filter, std::function<void(const QString &)> chosen)
{
    auto *dialog = new QFileDialog(page, title, folder, filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return Show(dialog, page, name, std::move(chosen));
}

QFileDialog *FileDialog::Save(QWidget *page, const QString &name, const QString &title, const QString &suggested,
                              const QString &filter, const QString &suffix, std::function<void(const QString &)> chosen)
{
    auto *dialog = new QFileDialog(page, title, suggested, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(suffix);
    return Show(dialog, page, name, std::move(chosen));
}

QFileDialog *FileDialog::Show(QFileDialog *dialog, QWidget *page, const QString &name,
                              std::function<void(const QString &)> chosen)
{
    dialog->setObjectName(name);
    // Qt's own dialog has a widget layout to activate below; a desktop dialog would give none.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, page, std::move(chosen));
    // Laid out before its window exists, so opening it does not resize a live window.
    dialog->ensurePolished();
    if (dialog->layout())
        dialog->layout()->activate();
    // Returns at once, so the caller gets a live dialog; the pointer goes stale once the dialog
    // closes.
    dialog->open();
    return dialog;
}
