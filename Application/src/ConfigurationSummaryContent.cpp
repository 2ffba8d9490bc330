/*
 * Shows the configured radios in two read-only tables and exports the same blocks as an HTML
 * document. The constructor builds the form, picks title and labels by workflow, then fills the
 * tables from the sources and targets of the found-devices set. DisplayConfiguration reads that
 * set again when the button is used, so the document reflects its state at that moment. OnEnter
 * refreshes the side bar, and OnExit may empty the set, after which a new document would have no
 * radios to draw on.
 */
#include "ConfigurationSummaryContent.h"

#include "ActionButton.h"
#include "ConfirmationSideBar.h"
#include "DevicesFound.h"
#include "HtmlFile.h"
#include "LoggerTS.h"
#include "NavigationContainer.h"
#include "SummaryDocument.h"
#include "Utilities.h"
#include "Workflow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kBlockTemplate = QStringLiteral("./html/PointToPointServerConfirmContent.html");
const QString kDocumentTemplate = QStringLiteral("./html/ConfigSummary.html");

QTextEdit *MakeView(const char *name, QWidget *parent)
{
    // The parent owns the view through Qt's object tree, so the members that point to these views
    // need no delete.
    auto *view = new QTextEdit(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setReadOnly(true);
    return view;
}

QFrame *MakeFrame(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

} // namespace

ConfigurationSummaryContent::ConfigurationSummaryContent(NavigationContainer &container, DevicesFound *found,
                                                         SearchManager *manager, QWidget *parent)
    : QFrame(parent), NavigationInterface(container), m_found(found), m_manager(manager)
{
    // Must come first: the title, the tables, the button and the layout used below do not exist
    // until the form is built.
    CreateForm();

    QString titleFile;
    // The first label goes with the sources and the second with the targets, so the roles swap
    // between workflows: a source is "Client: " in point-to-point but "Server: " in
    // point-to-multi. Any other workflow leaves both labels and the title empty.
    switch (container.workflow) {
    case wfPointToPoint:
        titleFile = QStringLiteral("./html/SetupCompleteTitlePoint.html");
        m_firstLabel = QStringLiteral("Client: ");
        m_secondLabel = QStringLiteral("Server: ");
        break;
    case wfPeerToPeer:
        titleFile = QStringLiteral("./html/SetupCompleteTitlePoint.html");
        m_firstLabel = m_secondLabel = QStringLiteral("Peer: ");
        break;
    case wfPointToMulti:
        titleFile = QStringLiteral("./html/SetupCompleteTitleMulti.html");
        m_firstLabel = QStringLiteral("Server: ");
        m_secondLabel = QStringLiteral("Client: ");
        break;
    case wfPeerToMulti:
        titleFile = QStringLiteral("./html/SetupCompleteTitleMulti.html");
        m_firstLabel = m_secondLabel = QStringLiteral("Peer: ");
        break;
    case wfCloneCopy:
    case wfCloneComplement:
        titleFile = QStringLiteral("./html/SetupCompleteTitleClone.html");
        m_firstLabel = QStringLiteral("Original: ");
        m_secondLabel = QStringLiteral("New: ");
        break;
    default:
        break;
    }
    QString title;
    if (!titleFile.isEmpty() && HtmlFile::Read(titleFile, title))
        m_title->setHtml(title);
    // True for the network setups and false for the two clone workflows, whose tables therefore
    // keep the optional parts of each block.
    const bool hideOptional = container.workflow != wfCloneCopy && container.workflow != wfCloneComplement;

    m_sideBar = new ConfirmationSideBar(found, manager, this);
    // Added to the outer row after the components frame, which has stretch 1 and so takes the
    // spare width.
    layout()->addWidget(m_sideBar);
    // The slot is passed as text, so renaming DisplayConfiguration() is not caught by the
    // compiler; this string has to change with it.
    if (!m_review->RegisterActivated(this, "DisplayConfiguration()"))
        TW_LOG(logError, "Display Configuration Failed to connect");

    // Needs the labels chosen above. The table names do not follow the roles: m_serverTable holds
    // the sources, which in point-to-point are labelled "Client: ".
    m_serverTable->setHtml(Blocks(true, hideOptional));
    m_clientTable->setHtml(Blocks(false, hideOptional));
}

void ConfigurationSummaryContent::CreateForm()
{
    // The object names set in this method are also the selectors of the style sheet at its end, so
    // a renamed widget loses its style without an error.
    setObjectName(QStringLiteral("ConfigurationSummaryContent"));
    setWindowTitle(QStringLiteral("Frame"));
    auto *outer = new QHBoxLayout(this);

    QFrame *components = MakeFrame("componentsContainer", this);
    auto *column = new QVBoxLayout(components);
    column->setContentsMargins(0, 0, 0, 0);

    QFrame *titleContainer = MakeFrame("titleContainer", components);
    auto *titleLayout = new QVBoxLayout(titleContainer);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_title = MakeView("title", titleContainer);
    m_title->setMaximumHeight(110);
    titleLayout->addWidget(m_title);
    column->addWidget(titleContainer);

    QFrame *printFrame = MakeFrame("printFrame", components);
    auto *printLayout = new QHBoxLayout(printFrame);
    printLayout->setContentsMargins(0, 0, 0, 0);
    m_review = new ActionButton(printFrame);
    m_review->setObjectName(QStringLiteral("configReview"));
    m_review->setText(QStringLiteral("Display Configuration"));
    printLayout->addWidget(m_review);
    printLayout->addStretch(1);
    column->addWidget(printFrame);

    QFrame *content = MakeFrame("contentContainer", components);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    QFrame *configuration = MakeFrame("configurationContainer", content);
    auto *tables = new QHBoxLayout(configuration);
    tables->setContentsMargins(0, 0, 0, 0);
    m_serverTable = MakeView("serverTable", configuration);
    m_clientTable = MakeView("clientTable", configuration);
    tables->addWidget(m_serverTable);
    tables->addWidget(m_clientTable);
    contentLayout->addWidget(configuration);
    // Stretch 1 gives the tables the height that the title and the button row leave over.
    column->addWidget(content, 1);

    outer->addWidget(components, 1);

    m_serverTable->setStyleSheet(QStringLiteral("QTableWidget { border: 0px none white; }"));
    // Both tables in one face, so the first radio's block does not outgrow the others.
    for (QTextEdit *table : {m_serverTable, m_clientTable})
        table->setFont(QFont(QStringLiteral("Calibri"), 14, QFont::Normal));
    setStyleSheet(QStringLiteral("QTextEdit#title { border: 0px none white; }"
                                 "QComboBox { border: 0px none white; }"
                                 "QListItem { border: 0px none white; }"
                                 "QFrame#configurationContainer { border: 0px none white; }"
                                 "QTextEdit#serverTable { border: 1px none gray; }"
                                 "QTextEdit#clientTable { border: 1px none gray; }"
                                 "QTextEdit#contentHtml { border: 1px none gray; }"));
}

QString ConfigurationSummaryContent::Blocks(bool sources, bool hideOptional) const
{
    // Without a device set both tables stay empty.
    if (!m_found)
        return QString();
    const QString block = HtmlFile::Read(kBlockTemplate);
    if (sources)
        return SummaryDocument::RadioBlocks(block, m_firstLabel, m_found->Sources(), hideOptional);
    return SummaryDocument::RadioBlocks(block, m_secondLabel, m_found->Targets(), hideOptional);
}

// Joins source and target blocks, wraps them in the document template, writes the file and opens
// it with the desktop's handler.
void ConfigurationSummaryContent::DisplayConfiguration()
{
    // Passes false for hideOptional in each workflow, so the document can show parts that the
    // tables of a network setup hide.
    const QString content = Blocks(true, false) + Blocks(false, false);
    QString document = content;
    QString documentTemplate;
    // If the template cannot be read, the bare blocks are written instead, so the user still gets
    // a document.
    if (HtmlFile::Read(kDocumentTemplate, documentTemplate) && m_found)
        document = SummaryDocument::Document(documentTemplate, m_found->Sources().size(), m_found->Targets().size(),
                                             content);

    QString folder = Utilities::FindWritable(QStringLiteral("Logs"));
    // Falls back to the system's temporary folder when the log folder does not exist.
    if (!QDir(folder).exists())
        folder = QDir::tempPath();
    const QString path = folder + QStringLiteral("/ConfigurationSummary.html");
    // The file name is fixed and the file is truncated, so each document replaces the previous one
    // in that folder.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        TW_LOG(logError, "Configuration summary not written: " << path.toStdString());
        return;
    }
    {
        // The stream lives in its own scope: its destructor flushes the buffered text into the
        // file before close() below.
        QTextStream out(&file);
        // Has to precede the first write; otherwise the text would be encoded with the locale's
        // codec.
        out.setCodec("UTF-8");
        out << document;
    }
    file.close();
    // Reached only once the file could be opened, so after a failure DocumentPath() still gives
    // the earlier path.
    m_documentPath = path;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ConfigurationSummaryContent::OnEnter(TransitionEvent &)
{
    const DevicesFound::DevicePtr selected = m_sideBar->SelectedDevice();
    // A port name of "NotSet" means the radio has no port, and then there is no side bar entry to
    // refresh.
    if (selected && selected->SerialSets().PortName() != "NotSet")
        m_sideBar->UpdateEntry(QString::fromStdString(selected->SerialSets().PortName()), selected->SerialSets());
    // The configured radios have moved to the two tables; an empty bar would only take room from them.
    m_sideBar->setVisible(!m_sideBar->Entries().empty());
}

void ConfigurationSummaryContent::OnExit(TransitionEvent &event)
{
    const int workflow = Navigator().workflow;
    if (!m_found)
        return;
    // Going forward empties the set in every workflow. Going back empties it only for
    // point-to-point and peer-to-peer; stepping back from a point-to-multi summary, for example,
    // keeps the radios already configured.
    if (event.direction == TransitionEvent::Forward || workflow == wfPointToPoint || workflow == wfPeerToPeer)
        m_found->Empty();
}
