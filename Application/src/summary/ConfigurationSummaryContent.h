// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NavigationInterface.h"
#include "frame/PageTransitionInterface.h"

#include <QFrame>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QString>

#include <memory>

class ActionButton;
class BrowserLauncher;
class ConfirmationSideBar;
class DevicesFound;
class QLabel;
class QPrinter;
class QTextEdit;
class SearchManager;

// Last page of a network setup or clone: the configured radios as blocks in two
// tables (the first radios, then the later ones), the side bar, and a button
// that writes the printable summary document and shows it in a print preview of
// the program's own; a second button opens the saved document in the desktop's
// browser and says so when none could be started. Owned by the wizard frame; the
// found-devices set and the search manager are not owned.
class ConfigurationSummaryContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    ConfigurationSummaryContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                QWidget *parent = nullptr);
    ~ConfigurationSummaryContent() override;

    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    // Where the last document went; empty before the first.
    QString DocumentPath() const { return m_documentPath; }
    // The print preview while it is open, else null.
    QPrintPreviewDialog *Preview() const { return m_preview.data(); }
    // The line the page shows about the saved summary and the browser (where it was opened,
    // or why it was not saved or opened); empty while none is shown.
    QString BrowserStatus() const;

public slots:
    void DisplayConfiguration();
    void OpenInBrowser();

private slots:
    void PaintPreview(QPrinter *printer);
    void BrowserFailed(QString path, QString reason);
    void BrowserOpened(QString path);

private:
    void CreateForm();
    // Writes the summary document; false (and the page says why) when it cannot be written.
    bool WriteDocument();
    void ShowStatus(const QString &text);
    QString Blocks(bool sources, bool hideOptional) const;

    ConfirmationSideBar *m_sideBar = nullptr;
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QString m_firstLabel;
    QString m_secondLabel;

    QTextEdit *m_title = nullptr;
    ActionButton *m_review = nullptr;
    QTextEdit *m_serverTable = nullptr;
    QTextEdit *m_clientTable = nullptr;
    ActionButton *m_openBrowser = nullptr;
    QLabel *m_browserStatus = nullptr;
    BrowserLauncher *m_launcher = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QPrintPreviewDialog> m_preview;
    QString m_documentPath;
    QString m_document;
};
