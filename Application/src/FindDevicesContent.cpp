/*
 * Lays out a title above a fixed notice and decides whether the wizard may leave the scan step.
 * The owning page can replace the title through LoadTitle, and CanExit takes its rule from the
 * check flags and selection count in the shared device set. The panel does not change that set.
 */
#include "FindDevicesContent.h"

#include "DevicesFound.h"
#include "HtmlFile.h"
#include "SerialSettings.h"

#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include <iostream>

FindDevicesContent::FindDevicesContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                       QString titleFile, QWidget *parent)
    : QFrame(parent),
      NavigationInterface(container),
      m_found(found),
      m_manager(manager)
{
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
    m_title->setMaximumHeight(105);
    titleLayout->addWidget(m_title);
    layout->addWidget(titleFrame);

    auto *radiosFrame = new QFrame(this);
    radiosFrame->setObjectName("radiosFrame");
    auto *radiosLayout = new QVBoxLayout(radiosFrame);
    auto *notice = new QLabel("The radio search is not available in this version of Tunewright.", radiosFrame);
    notice->setObjectName("finderPlaceholder");
    notice->setAlignment(Qt::AlignCenter);
    radiosLayout->addWidget(notice);
    layout->addWidget(radiosFrame, 1);

    // Comes last because LoadTitle writes into m_title, created above.
    LoadTitle(titleFile);
}

void FindDevicesContent::LoadTitle(QString file)
{
    QString text;
    // If the file cannot be read, the title already shown stays.
    if (HtmlFile::Read(file, text))
        m_title->setHtml(text);
}

bool FindDevicesContent::CanExit(TransitionEvent &event)
{
    // With no device set, or with flags of zero, there is no selection rule to enforce.
    if (!m_found || m_found->CheckFlags() == 0)
        return true;
    // Going back is allowed whatever is selected. Going forward needs exactly one radio: with
    // flags 17, a count of 0 or 2 keeps the user here.
    return event.direction == TransitionEvent::Backward || m_found->SelectedCount() == 1;
}

void FindDevicesContent::OnEnter(TransitionEvent &)
{
    // Entering only prints the number of serial ports; no search starts here.
    std::cout << "FindDevicesContent::OnEnter: " << SerialSettings::AvailableSerialPorts().size() << std::endl;
}
