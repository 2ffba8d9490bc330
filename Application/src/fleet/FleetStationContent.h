// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/NetworkPlan.h>

#include <QFrame>
#include <QPrintPreviewDialog>
#include <QPointer>

#include <memory>

class Ledger;
class NavigationContainer;
class BackgroundStation;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTableWidget;
class SearchManager;

// The station page's content: a network plan chosen from a file (plan check's problems
// listed), its slots with their state and radio, the ports watched, the progress, Start and
// Stop, and the acceptance report as a print preview or a PDF. Once started, every radio
// plugged in is provisioned without a click. It only shows what its station (on a
// thread of its own, BackgroundStation) reports and hands the report to FleetReport. Created by FleetStationPage; owned by the frame.
class FleetStationContent : public QFrame
{
    Q_OBJECT

public:
    enum Column : int { colLabel = 0, colRole, colState, colMac, columnCount };

    FleetStationContent(NavigationContainer &container, SearchManager *manager, Ledger &ledger,
                        QWidget *parent = nullptr);
    ~FleetStationContent() override;

    // Reads and checks the plan; false with its problems listed.
    bool LoadPlan(const QString &file);
    bool PlanLoaded() const { return m_planLoaded; }
    BackgroundStation *Station() const { return m_station.get(); }
    // The problems of the plan shown, one a line.
    QStringList PlanErrors() const;
    // The state cell of a slot as shown ("Verified", "Failed: ...").
    QString StateText(int slot) const;
    QString Status() const;
    // Writes the acceptance report of the loaded plan as a PDF; false with the reason shown.
    bool SavePdf(const QString &file);
    QPrintPreviewDialog *Preview() const { return m_preview.data(); }

public slots:
    void ChoosePlanActivated();
    void StartActivated();
    void StopActivated();
    void PrintActivated();
    void SavePdfActivated();

private:
    void SlotChanged(int index);
    void Progress(int done, int total);
    void Refused(const QString &port, const QString &reason);
    void PortsChanged(const QStringList &ports);
    void StartFailed(const QString &reason);
    void Finished();
    void ShowPlan();
    void UpdateButtons();
    void ShowStatus(const QString &text);
    QString ReportHtml(QString &title) const;
    // A file name made of the network's name, only letters, digits, '-', '_' and '.'.
    QString SafeName() const;

    NavigationContainer &m_container;
    SearchManager *m_manager = nullptr;
    Ledger &m_ledger;
    std::unique_ptr<BackgroundStation> m_station;
    NetworkPlan m_plan;
    bool m_planLoaded = false;
    QLineEdit *m_planPath = nullptr;
    QPushButton *m_choose = nullptr;
    QListWidget *m_errors = nullptr;
    QLabel *m_facts = nullptr;
    QTableWidget *m_slots = nullptr;
    QLabel *m_ports = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_progressText = nullptr;
    QListWidget *m_messages = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_savePdf = nullptr;
    QLabel *m_status = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QPrintPreviewDialog> m_preview;
};
