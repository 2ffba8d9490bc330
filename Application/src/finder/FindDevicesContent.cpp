// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder/FindDevicesContent.h"

#include "finder/DeviceFinder.h"
#include <tunewright/engine/DevicesFound.h>
#include "FittedText.h"
#include "frame/HtmlFile.h"
#include <tunewright/engine/PortProblem.h>
#include <tunewright/engine/ScanSummary.h>
#include <tunewright/engine/SearchManager.h>
#include "SerialSettings.h"

#include <QTextEdit>
#include <QVBoxLayout>

// Builds the title above the device finder and reads the summary texts once, so that ShowSummary
// can look them up by key later. The signals are connected at the very end, when each member used
// by the slots is set.
FindDevicesContent::FindDevicesContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                       QString titleFile, QWidget *parent)
    : QFrame(parent), NavigationInterface(container), m_found(found), m_manager(manager)
{
    // The object names here and below are the selectors of the style sheet. Renaming one without
    // the other loses the styling.
    setObjectName("FindDevicesContent");
    setWindowTitle("Frame");
    setStyleSheet("QFrame#FindDevicesContent { background:rgb(255,255,255); }"
                  " QFrame#radiosFrame { border: 1px none rgb( 255, 0, 0 ); }"
                  " QFrame#titleFrame { border: 1px none rgb( 0, 255, 0 ); }"
                  " QTextEdit#title { border: 1px none rgb( 255, 0, 0 ); }");
    auto *layout = new QVBoxLayout(this);

    auto *titleFrame = new QFrame(this);
    titleFrame->setObjectName("titleFrame");
    auto *titleLayout = new QVBoxLayout(titleFrame);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_title = new QTextEdit(titleFrame);
    m_title->setObjectName("title");
    m_title->setReadOnly(true);
    FittedText::Apply(m_title);
    titleLayout->addWidget(m_title);
    layout->addWidget(titleFrame);

    auto *radiosFrame = new QFrame(this);
    radiosFrame->setObjectName("radiosFrame");
    auto *radiosLayout = new QVBoxLayout(radiosFrame);
    // The stretch of 1 gives spare height to the radios, while the title frame keeps a stretch of
    // 0.
    layout->addWidget(radiosFrame, 1);

    // Each key is what ScanSummary::Classify may report, or a literal, paired with the text to
    // show for it.
    const struct
    {
        const char *key;
        QString file;
    } summaries[] = {
        {ScanSummary::TooManyDevices, HtmlFile::Path("ScanSummary-TooManyDevicesConnected.html")},
        {ScanSummary::DeviceSelectionSuccess, HtmlFile::Path("ScanSummary-DeviceSelectionSuccess.html")},
        {ScanSummary::NoDevicesSelected, HtmlFile::Path("ScanSummary-NoDevicesSelected.html")},
        {ScanSummary::NoDevicesFound, HtmlFile::Path("ScanSummary-NoDevicesFound.html")},
        {ScanSummary::SameRadio, HtmlFile::Path("ScanSummary-SameRadio.html")},
        {"OneRadioWarning", HtmlFile::Path("OneRadioWarningTitle.html")},
        {ScanSummary::DiffRadSameMdl, HtmlFile::Path("ScanSummary-DiffRadioSameMdl.html")},
        {ScanSummary::NoPermission, HtmlFile::Path("ScanSummary-NoPermission.html")},
        {ScanSummary::NoSerialPort, HtmlFile::Path("ScanSummary-NoSerialPort.html")},
    };
    for (const auto &summary : summaries) {
        QString text;
        // A file that cannot be read gets no entry. The later lookup then yields an empty string,
        // so the status is blank instead of failing.
        if (HtmlFile::Read(summary.file, text))
            m_summaries.insert(summary.key, text);
    }

    // The finder starts without a parent and gets one when the layout takes it in.
    m_finder = new DeviceFinder(found, manager, false);
    m_finder->CompactLayout(false);
    radiosLayout->addWidget(m_finder);

    LoadTitle(titleFile);

    connect(m_finder, QOverload<>::of(&DeviceFinder::SearchStarted), this, &FindDevicesContent::SearchStarted);
    connect(m_finder, &DeviceFinder::SearchComplete, this, &FindDevicesContent::SearchEnded);
    connect(m_finder, &DeviceFinder::DeviceSelected, this, &FindDevicesContent::DeviceSelected);
    connect(m_finder, &DeviceFinder::DeviceUnselected, this, &FindDevicesContent::DeviceUnselected);
}

FindDevicesContent::~FindDevicesContent()
{
    // The finder's entries report to this content while they are torn down.
    disconnect(m_finder, nullptr, this, nullptr);
    // Deleted here while the members of this class still exist, instead of being left to the base
    // class. A deleted child leaves its parent's list, so Qt does not delete it a second time.
    delete m_finder;
}

// A file that cannot be read leaves the title as it was, so a page may pass an empty name to keep
// the present one.
void FindDevicesContent::LoadTitle(QString file)
{
    QString text;
    if (HtmlFile::Read(file, text))
        m_title->setHtml(text);
}

void FindDevicesContent::FinderEntryFlag(bool on)
{
    m_finder->EntryFlag(on);
}

void FindDevicesContent::FinderSingleSelection(bool on)
{
    m_finder->singleSelection = on;
}

void FindDevicesContent::FinderSameModelOnly(bool on)
{
    m_finder->sameModelOnly = on;
}

bool FindDevicesContent::FinderEntryFlag() const
{
    return m_finder->EntryFlag();
}

bool FindDevicesContent::FinderSingleSelection() const
{
    return m_finder->singleSelection;
}

bool FindDevicesContent::FinderSameModelOnly() const
{
    return m_finder->sameModelOnly;
}

// Decides whether the page may be left. The order matters: the reachability test removes radios
// from the list, so the selection must be counted after it. The short-circuit keeps that test from
// running on the way back.
bool FindDevicesContent::CanExit(TransitionEvent &event)
{
    // A radio unplugged since it was found is not gone on with: the ports are searched again.
    if (event.direction == TransitionEvent::Forward && m_found && m_manager &&
        !m_found->DropUnreachable(*m_manager).isEmpty()) {
        m_finder->InitiateSearchAll();
        return false;
    }
    // With no check flags set, the number of selected radios does not matter.
    if (!m_found || m_found->CheckFlags() == 0)
        return true;
    // Back is free, but forward needs exactly one radio: with 0 or 2 selected the page stays.
    return event.direction == TransitionEvent::Backward || m_found->SelectedCount() == 1;
}

void FindDevicesContent::OnEnter(TransitionEvent &)
{
    // Must be set before anything below, because SearchStarted and ShowSummary return at once
    // while it is false.
    m_shown = true;
    const int ports = SerialSettings::AvailableSerialPorts().size();
    if (ports == 0) {
        RightEnabled(false);
        m_finder->SearchIfNeeded();
        // Written after the search call, so this text is the last status set here.
        m_finder->ShowStatus(m_summaries.value(ScanSummary::NoSerialPort));
        return;
    }
    // Radios unplugged while later pages were shown are searched for again.
    const bool stale = m_found && m_manager && !m_found->DropUnreachable(*m_manager).isEmpty();
    // Counted after the unreachable radios were dropped. If one of three is gone, the count is 2,
    // yet stale is checked first and a full search starts.
    const int count = m_found ? m_found->Count() : 0;
    if (stale) {
        m_finder->InitiateSearchAll();
    } else if (count >= 1) {
        // Radios kept from an earlier visit: the summary of what is on screen now.
        ShowSummary();
        m_finder->ShowFoundCount();
    } else {
        m_finder->SearchIfNeeded();
    }
}

void FindDevicesContent::OnExit(TransitionEvent &)
{
    // Cleared before the cancel, so that a completion signal caused by it finds the page hidden
    // and leaves the buttons alone.
    m_shown = false;
    // Ports still searched would add radios behind the next page's back.
    if (m_finder->Search())
        m_finder->Search()->Cancel();
}

// Both buttons are locked during a search. ShowSummary releases them when the search completes.
void FindDevicesContent::SearchStarted()
{
    if (!m_shown)
        return;
    RightEnabled(false);
    LeftEnabled(false);
}

void FindDevicesContent::SearchEnded()
{
    ShowSummary();
}

// The port is not needed, since the summary is worked out anew from the whole list after each
// change of selection.
void FindDevicesContent::DeviceSelected(QString)
{
    ShowSummary();
}

void FindDevicesContent::DeviceUnselected(QString)
{
    ShowSummary();
}

// Turns the state of the list and the finder's results into one status text and the state of the
// forward button.
void FindDevicesContent::ShowSummary()
{
    if (!m_shown)
        return;
    // Released before the list is tested, so Back works even without a list.
    LeftEnabled(true);
    if (!m_found)
        return;
    const ScanSummary summary = ScanSummary::Classify(*m_found, m_finder->Results());
    // This is a copy, so filling in the placeholders leaves the stored template intact for the
    // next summary.
    QString text = m_summaries.value(summary.key);
    if (summary.key == ScanSummary::DiffRadSameMdl)
        text.replace("%RADIO%", summary.radio.toHtmlEscaped());
    if (summary.key == ScanSummary::NoPermission) {
        // Port names are plain text and are escaped before they enter the HTML. Ports "COM3" and
        // "COM4" appear as "COM3, COM4".
        text.replace("%PORTS%", summary.ports.join(", ").toHtmlEscaped());
        text.replace("%COMMAND%", PortProblem::PermissionCommandHtml());
    }
    m_finder->ShowStatus(text);
    // The classification steers the button, while CanExit checks again at the moment of leaving,
    // when a radio may have been unplugged.
    RightEnabled(summary.forward);
}
