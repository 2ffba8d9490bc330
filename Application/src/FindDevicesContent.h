#pragma once

#include "NavigationInterface.h"
#include "PageTransitionInterface.h"

#include <QFrame>
#include <QString>

class DevicesFound;
class QTextEdit;
class SearchManager;

// Content of the four scan pages: a title and the radios panel. In this build
// the radios panel is a stand-in without a device finder; the scan pages set
// the finder options through the three Finder* calls. Owned by the wizard frame.
class FindDevicesContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    FindDevicesContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager, QString titleFile,
                       QWidget *parent = nullptr);

    // The named HTML file becomes the title when the name is not empty and the file exists.
    void LoadTitle(QString file);

    // Options handed to the device finder: the flag of every entry's button,
    // single selection, and the restriction to radios of one model.
    void FinderEntryFlag(bool on) { m_entryFlag = on; }
    void FinderSingleSelection(bool on) { m_singleSelection = on; }
    void FinderSameModelOnly(bool on) { m_sameModelOnly = on; }
    bool FinderEntryFlag() const { return m_entryFlag; }
    bool FinderSingleSelection() const { return m_singleSelection; }
    bool FinderSameModelOnly() const { return m_sameModelOnly; }

    bool CanExit(TransitionEvent &event) override;
    void OnEnter(TransitionEvent &event) override;

private:
    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    QTextEdit *m_title = nullptr;
    bool m_entryFlag = false;
    bool m_singleSelection = false;
    bool m_sameModelOnly = true;
};
