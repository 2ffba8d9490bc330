// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "finder/DeviceFinderElement.h"
#include <tunewright/engine/DevicesFound.h>
#include "frame/PageTransitionInterface.h"
#include <tunewright/engine/RadioSearch.h>
#include "SerialSettings.h"
#include "SharedPtr.h"

#include <QFrame>
#include <QList>
#include <QMargins>
#include <QString>

class Device;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTextEdit;
class SearchManager;

// The panel that shows the radios of the found-devices set as clickable
// entries, shows what its search session reports and keeps the user's
// selection in the found set. Owns its search session, which ends with it. Owned by the content or side bar that shows it;
// the radios belong to the found set and outlive the panel.
class DeviceFinder : public QFrame, public PageTransitionInterface
{
    Q_OBJECT

public:
    using ElementPtr = sharedptr::SharedPtr<DeviceFinderElement>;

    DeviceFinder(DevicesFound *found, SearchManager *manager, bool selectedOnly, QWidget *parent = nullptr);
    ~DeviceFinder() override;

    void CompactLayout(bool compact);
    bool CompactLayout() const { return m_compact; }
    void SelectedOnly(bool on) { m_selectedOnly = on; }
    bool SelectedOnly() const { return m_selectedOnly; }
    void EntryFlag(bool on);
    bool EntryFlag() const { return m_entryFlag; }
    void ShowCount(bool show);
    void ShowProgress(bool show);
    void ShowStatusControls(bool show);

    void SearchIfNeeded();
    void RefreshEntries();
    void UpdateEntry(QString port, SerialSettings settings);
    void ShowFoundCount();
    void ShowStatus(QString html);
    void DeactivateAll();
    DevicesFound::DevicePtr SelectedDevice() const;

    const QList<ElementPtr> &Entries() const { return m_entries; }
    RadioSearch *Search() const { return m_search; }
    // The outcome of every port of the last search that ended; empty before one ended.
    const QList<RadioSearch::PortResult> &Results() const { return m_results; }
    // The face of the card of a port without a radio: the port and what to do.
    static QString ProblemHtml(const RadioSearch::PortResult &result);

    // Selecting an entry deactivates every other activated entry.
    bool singleSelection = false;
    // Selecting an entry disables the entries of radios of another model.
    bool sameModelOnly = true;

signals:
    void DeviceSelected(QString port);
    void DeviceUnselected(QString port);
    void SearchStarted();
    void SearchComplete();

public slots:
    void InitiateSearchAll();
    void DeviceSelectedNow(QString port);
    void DeviceUnselectedNow(QString port);

private slots:
    void OnSearchStarted(QList<QString> ports);
    void OnPortOpened(SerialSettings settings);
    void OnPortEnded(RadioSearch::PortResult result);
    void OnSearchEnded(QList<RadioSearch::PortResult> results);

protected:
    // Fits the narrow column's rows again once a card knows its size and style.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateForm();
    void StackControls(bool stacked);
    // In the narrow column: each card as tall as its text needs, at least the usual height.
    void FitCompactRows();
    QString ButtonHtml(const DevicesFound::DevicePtr &device) const;
    ElementPtr FindEntry(const QString &port) const;
    void ConnectEntry(const ElementPtr &entry);
    void DisconnectEntry(const ElementPtr &entry);
    void AddEntry(const SerialSettings &settings);
    // A card for a port that holds no radio: the port and what went wrong, not selectable.
    void AddProblemEntry(const RadioSearch::PortResult &result);
    // Selects the first radio of a search as soon as it is found (see the source).
    void SelectWhileSearching(const QString &port);
    void DropEntries();
    void ProgressToBoundary();

    QString m_buttonTemplate;
    QString m_compactTemplate;

    QFrame *m_radiosFrame = nullptr;
    QTableWidget *m_resultsTable = nullptr;
    QFrame *m_radioCountFrame = nullptr;
    QFrame *m_labelContainer = nullptr;
    QLabel *m_searchLabel = nullptr;
    QProgressBar *m_findProgress = nullptr;
    QLabel *m_deviceCount = nullptr;
    QFrame *m_statusControlFrame = nullptr;
    QMargins m_wideMargins;
    QFrame *m_statusFrame = nullptr;
    QTextEdit *m_status = nullptr;
    QFrame *m_controlsFrame = nullptr;
    QPushButton *m_searchAllBtn = nullptr;

    bool m_compact = true;
    bool m_selectedOnly = false;
    bool m_entryFlag = false;
    QList<ElementPtr> m_entries;
    SearchManager *m_manager = nullptr;
    DevicesFound *m_found = nullptr;
    RadioSearch *m_search = nullptr;
    QList<RadioSearch::PortResult> m_results;
    // The radio this search selected by itself, until the user changes the selection.
    QString m_autoSelected;
};
