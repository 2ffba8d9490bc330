// SPDX-License-Identifier: GPL-3.0-or-later
#include "advanced/AdvancedContent.h"

#include "FittedText.h"
#include "frame/HtmlFile.h"

#include <QLabel>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

// Builds the static body of the page: a read-only title filled from an HTML file, above a tab
// widget that takes the remaining height. The constructor does all the work, and the device list
// and search manager are only stored. Widgets are parented to this frame or to the tab widget, so
// Qt deletes them with it.
AdvancedContent::AdvancedContent(NavigationContainer &container, DevicesFound *found, SearchManager *manager,
                                 QWidget *parent)
    : QFrame(parent), NavigationInterface(container), m_found(found), m_manager(manager)
{
    setObjectName("AdvancedContent");
    auto *layout = new QVBoxLayout(this);
    m_title = new QTextEdit(this);
    m_title->setObjectName("title");
    m_title->setReadOnly(true);
    FittedText::Apply(m_title);
    layout->addWidget(m_title);
    QString text;
    // When the read fails the title stays empty and the tabs are still built.
    if (HtmlFile::Read(HtmlFile::Path("PointToPointClientConfigTitle.html"), text))
        m_title->setHtml(text);

    // The finder, parameters table and side bar panels take these tabs once they exist.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("tabs");
    m_tabs->addTab(new QLabel("The radio search is not available in this version.", m_tabs), "Find Devices");
    m_tabs->addTab(new QLabel("The radio parameters are not available in this version.", m_tabs), "Commumication");
    layout->addWidget(m_tabs, 1);
}
