// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NavigationInterface.h"
#include "frame/PageTransitionInterface.h"

#include <QFrame>
#include <QMap>
#include <QString>

class DeviceFinder;
class DevicesFound;
class QTextEdit;
class SearchManager;

// Content of the four scan pages: a title, the device finder, and the summary
// that says whether the radios found and selected suit the workflow, which
// also steers the forward button. Owned by the wizard frame; owns its finder.
class FindDevicesContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    FindDevicesContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager, QString titleFile,
                       QWidget *parent = nullptr);
    ~FindDevicesContent() override;

    DeviceFinder *Finder() const { return m_finder; }

    // The named HTML file becomes the title when the name is not empty and the file exists.
    void LoadTitle(QString file);

    // Options handed to the device finder: the flag of every entry's button,
    // single selection, and the restriction to radios of one model.
    void FinderEntryFlag(bool on);
    void FinderSingleSelection(bool on);
    void FinderSameModelOnly(bool on);
    bool FinderEntryFlag() const;
    bool FinderSingleSelection() const;
    bool FinderSameModelOnly() const;

    bool CanExit(TransitionEvent &event) override;
    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

private slots:
    void SearchStarted();
    void SearchEnded();
    void DeviceSelected(QString port);
    void DeviceUnselected(QString port);

private:
    void ShowSummary();

    QTextEdit *m_title = nullptr;
    DeviceFinder *m_finder = nullptr;
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QMap<QString, QString> m_summaries;
    // The navigation buttons belong to the page on screen: a search that ends after
    // the user moved on must not switch them.
    bool m_shown = false;
};
