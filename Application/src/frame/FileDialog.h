// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// The pages' file dialogs: Qt's own (not the desktop's) over the page, for one existing
// file to read or one file to write, laid out before its window exists so that opening
// it does not resize a live window, and deleted once closed. The chosen path goes to
// `chosen`, which is dropped with the page. Static; used on the GUI thread.
class FileDialog
{
public:
    // A dialog named `name` that opens an existing file, starting in `folder`.
    static QFileDialog *Open(QWidget *page, const QString &name, const QString &title, const QString &folder,
                             const QString &filter, std::function<void(const QString &)> chosen);
    // A dialog named `name` that chooses a file to write, `suggested` at first; `suffix`
    // is added to a name typed without one.
    static QFileDialog *Save(QWidget *page, const QString &name, const QString &title, const QString &suggested,
                             const QString &filter, const QString &suffix, std::function<void(const QString &)> chosen);

private:
    static QFileDialog *Show(QFileDialog *dialog, QWidget *page, const QString &name,
                             std::function<void(const QString &)> chosen);
};
