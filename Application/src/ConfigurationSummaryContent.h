#pragma once

#include "NavigationInterface.h"
#include "PageTransitionInterface.h"

#include <QFrame>
#include <QString>

class ActionButton;
class ConfirmationSideBar;
class DevicesFound;
class QTextEdit;
class SearchManager;

// Last page of a network setup or clone: the configured radios as blocks in two
// tables (the first radios, then the later ones), the side bar, and a button
// that writes the printable summary document and opens it. Owned by the wizard
// frame; the found-devices set and the search manager are not owned.
class ConfigurationSummaryContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    ConfigurationSummaryContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                QWidget *parent = nullptr);
    ~ConfigurationSummaryContent() override = default;

    void OnEnter(TransitionEvent &event) override;
    void OnExit(TransitionEvent &event) override;

    // Where the last document went; empty before the first.
    QString DocumentPath() const { return m_documentPath; }

public slots:
    void DisplayConfiguration();

private:
    void CreateForm();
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
    QString m_documentPath;
};
