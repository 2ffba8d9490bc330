// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/DevicesFound.h>
#include "HtmlRadioButtonGroup.h"
#include "NavigationInterface.h"
#include "frame/PageTransitionInterface.h"
#include "ParametersList.h"
#include "SharedPtr.h"

#include <QFrame>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class ActionButton;
class ConfigurationWriter;
class ConfirmationSideBar;
class EEPromViewer;
class DialogBox;
class FileSelector;
class MirelDevice;
class ParametersTable;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class QueryDevice;
class SearchManager;
class SettingsPlan;

// The page content that shows one radio's parameters and writes them to it (or
// backs it up to a profile, or restores one): title, parameters table, status,
// help text, profile selector, Save and Advanced buttons. The write itself is the
// engine's ConfigurationWriter with the image of the engine's SettingsPlan, whose change
// list the status shows while the radio is written; this content starts it and turns its
// outcome into button states, status texts and RadioWritten(). Derived contents pick the texts,
// build the parameters and decide what Continue means. Owned by the wizard frame.
class BaseConfigContent : public QFrame, public PageTransitionInterface, public NavigationInterface
{
    Q_OBJECT

public:
    // What the Save button does.
    enum class ApplyKind {
        Write,   // write the table to the radio
        Backup,  // dump the radio's image to a profile file
        Restore, // the derived content writes a chosen profile
    };
    using DevicePtr = DevicesFound::DevicePtr;

    static const char *const wrongRadioText;

    // The radio is reachable: it exists and has a port (PortProblem::HasPort).
    static bool HasPort(const DevicePtr &device);
    static QString PortOf(const DevicePtr &device);

    BaseConfigContent(NavigationContainer &container, DevicesFound *set, SearchManager *manager, bool editable,
                      bool selectorFlag, QWidget *parent = nullptr);
    ~BaseConfigContent() override;

    // The radio the scan selected: the side bar's selected radio.
    DevicePtr SelectedDevice() const;
    ConfirmationSideBar *SideBar() const { return m_sideBar; }
    ParametersTable *Table() const { return m_table; }
    ParametersList Parameters() const;
    ApplyKind ApplyMode() const { return m_applyMode; }
    QString Status() const;
    ConfigurationWriter *Writer() const { return m_writer; }
    DialogBox *Dialog() const { return m_dialog; }
    DevicePtr ProfileDevice() const { return m_profileDevice; }
    // Why the profile last chosen in the file list was refused; empty when it was taken.
    const QString &ProfileRefusal() const { return m_profileRefusal; }
    void ProfileName(const std::string &name) { m_profileName = name; }

    void LoadTitle(const QString &path);
    void LoadStatusTemplate(const QString &path);
    // The failure texts' template; with it the status shows the recovery note of a radio
    // an earlier write left unsure.
    void LoadErrorTemplate(const QString &path);
    void LoadInformation(const QString &path);
    void LoadDialogText(const QString &path);
    void ReplaceParameters(const ParametersList &list);
    void SetWriteMode(bool enabled);
    void SetBackupMode(bool enabled);
    void SetRestoreMode(bool enabled);
    // The parameters on the left, the result or device panel above the profile list on the
    // right: a page with a profile list fits the window that way.
    void ArrangeBesideTable();
    void ShowAdvancedButton(bool show);
    void ShowFileSelector(bool show);
    void ShowSaveButton(bool show);
    void ShowHelp(bool show);
    void SetAdvancedEnabled(bool enabled);
    void SetSaveEnabled(bool enabled);
    void SetFileSelectorEnabled(bool enabled);
    void SetStatus(const QString &html);
    // The radio panel (the information pane), filled by `fill` from the radio now and
    // again whenever the radio was written, so that it tells the radio as it is.
    void PanelFrom(std::function<QString(const DevicePtr &)> fill);
    // Fills the panel again from the configured radio.
    void RefreshPanel();
    QString Panel() const;

    // Whether a write runs now.
    bool Writing() const;
    // What the last write started changes, one line each ("channel: 20 → 21"); a key
    // only as changed.
    const QStringList &PlannedChanges() const { return m_plannedChanges; }
    // The window is to close during a write: the page says that the program closes once
    // the write has ended, and emits CloseAllowed() when the radio was written. After a
    // failure, or when the write outlasts its bound, the page stays with what the radio
    // holds and where its previous settings are.
    void HoldClose();
    bool CloseHeld() const { return m_closeHeld; }
    // Leaving the page cancels a write; while one runs the page is not left.
    bool CanExit(TransitionEvent &event) override;
    // Rebuilds the Advanced dialog's tables from the main table (what opening it does before showing it).
    void PrepareAdvancedDialog();
    // Keeps a copy of the radio's image under "Configuration/System/<model>/<mac>.prf";
    // the path written, or empty when there was nothing to write or the store refused.
    static QString SaveConfigurationCopy(const DevicePtr &device);

    // A random system identifier (0 to 254) and RF channel (within the radio's range).
    static unsigned RandomSystemId();
    static unsigned RandomChannel(const Device &device);

signals:
    void ProfileSelectionChanged(QString name);
    void RadioWritten();
    void ReadMacAddressCompleted(std::vector<char> mac);
    void CloseAllowed();

public slots:
    void ApplyActivated();
    void OnAdvancedDialog();
    void ParametersAccepted();
    void ParametersRejected();
    void BaudChanged(std::string rate);
    void ProfileSelected(std::string name);

protected:
    virtual QString StatusHtml();
    virtual DevicePtr ConfiguredDevice();
    virtual void AfterWrite() {}
    // Plans Save To Device's write on `device` as it is now: the table's parameters, unless
    // a page writes something else (a settings file's values). False when a value is refused.
    virtual bool PlanWrite(const MirelDevice &device, SettingsPlan &plan);
    // Whether only the bytes the plan changes are sent instead of the whole image.
    virtual bool WritesChangesOnly() const { return false; }

    // A template filled from `device` by the radio panel filler; unchanged without a reachable radio.
    static QString FillTemplate(const QString &html, const DevicePtr &device);
    void resizeEvent(QResizeEvent *event) override;
    const QString &SuccessTemplate() const { return m_successTemplate; }
    // The baud-choice rule for `list` against `device`: Save and Continue states.
    void ApplyBaudChoice(const ParametersList &list, const DevicePtr &device);
    bool BackUp();
    // The profile the last successful back-up wrote; empty before one.
    const QString &SavedProfile() const { return m_savedProfile; }

    DevicesFound *m_found = nullptr;
    SearchManager *m_manager = nullptr;
    HtmlRadioButtonGroup m_optionGroup;
    bool m_writeAllowed = true;
    bool m_editable = false;

private slots:
    void CloseBoundPassed();
    void WriteSucceeded();
    void WrongRadio();
    void WriteFailed(QString reason);

private:
    // Plans and starts Save To Device's write of `device`; false, with why in `error`, when
    // nothing was started.
    bool StartWrite(MirelDevice *device, QString &error);
    // The status while a write runs: the changes it makes and any recovery note.
    void ShowWritingStatus();
    // The failure of a write; `started` is false for one that never started, which wrote
    // nothing whatever an earlier write left in the writer.
    void ShowWriteFailure(const QString &reason, bool started);
    void BuildForm(bool selectorFlag);
    ParametersList InitialParameters(const DevicePtr &device) const;
    void ClearDialogTabs();
    // The status while nothing runs: empty, or the recovery note of a radio a failed
    // write left unsure, which stays until the radio is written.
    void ShowIdleStatus();
    // Gives the status box the height of its text.
    void FitStatus();
    QString RecoveryHtml() const;
    // The error template with its headline, what to do and why, and the recovery note of
    // a radio left unsure.
    QString FailureHtml(const QString &headline, const QString &advice, const QString &why);

    QString m_successTemplate = "Success";
    QString m_errorTemplate = "Error";
    QString m_information;
    std::string m_profileName;
    QString m_savedProfile;
    ApplyKind m_applyMode = ApplyKind::Write;

    QVBoxLayout *m_mainLayout = nullptr;
    bool m_helpWanted = true; // the device panel, when no result stands in for it
    QTextEdit *m_title = nullptr;
    QFrame *m_tableArea = nullptr;
    QTextEdit *m_status = nullptr;
    QTextEdit *m_helpText = nullptr;
    QFrame *m_fileSelectorFrame = nullptr;
    FileSelector *m_fileSelector = nullptr;
    QPushButton *m_saveBtn = nullptr;
    ActionButton *m_advanced = nullptr;
    QFrame *m_sideBarContainer = nullptr;
    ConfirmationSideBar *m_sideBar = nullptr;
    EEPromViewer *m_viewer = nullptr;
    DialogBox *m_dialog = nullptr;
    ParametersTable *m_table = nullptr;
    ParametersTable *m_advancedTable = nullptr;
    ParametersTable *m_informationTable = nullptr;
    ConfigurationWriter *m_writer = nullptr;
    // The radio being written; held so it outlives the write whatever the set does meanwhile.
    DevicePtr m_writing;
    DevicePtr m_profileDevice;
    QString m_profileRefusal;
    QStringList m_plannedChanges;
    std::function<QString(const DevicePtr &)> m_panel;
    bool m_closeHeld = false;
    QTimer m_closeBound;
};
