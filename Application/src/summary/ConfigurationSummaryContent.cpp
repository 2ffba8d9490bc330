// SPDX-License-Identifier: GPL-3.0-or-later
#include "summary/ConfigurationSummaryContent.h"

#include "ActionButton.h"
#include "frame/BrowserLauncher.h"
#include "config/ConfirmationSideBar.h"
#include <tunewright/engine/DevicesFound.h>
#include "FittedText.h"
#include "frame/HtmlFile.h"
#include "PanekitLog.h"
#include "NavigationContainer.h"
#include <tunewright/engine/PortProblem.h>
#include "SafeFile.h"
#include <tunewright/engine/SummaryDocument.h>
#include "Utilities.h"
#include "frame/Workflow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Shows the radios of a finished workflow in two tables and offers the same data as a document to
// print or to open in a browser. The constructor picks title and labels by workflow and fills the
// tables through Blocks. WriteDocument calls Blocks again for the full text, keeping it in
// m_document and the place it was saved in m_documentPath. The preview draws from m_document,
// while the browser gets m_documentPath and reports back through the status label. OnExit may
// empty the device list that Blocks reads, so the document has to be made before that.
const QString kBlockTemplate = HtmlFile::Path("PointToPointServerConfirmContent.html");
const QString kDocumentTemplate = HtmlFile::Path("ConfigSummary.html");

// The object name is more than a label: the style sheets set in CreateForm select views by it, as
// in QTextEdit#title.
QTextEdit *MakeView(const char *name, QWidget *parent)
{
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
    // Has to come first: it creates the title, buttons and tables used below, and the layout the
    // side bar is added to.
    CreateForm();

    QString titleFile;
    // The first label goes to the source radios and the second to the targets, so the roles change
    // sides: the source is the client in point-to-point but the server in point-to-multipoint. Any
    // other workflow leaves the labels and the title empty.
    switch (container.workflow) {
    case wfPointToPoint:
        titleFile = HtmlFile::Path("SetupCompleteTitlePoint.html");
        m_firstLabel = QStringLiteral("Client: ");
        m_secondLabel = QStringLiteral("Server: ");
        break;
    case wfPeerToPeer:
        titleFile = HtmlFile::Path("SetupCompleteTitlePoint.html");
        m_firstLabel = m_secondLabel = QStringLiteral("Peer: ");
        break;
    case wfPointToMulti:
        titleFile = HtmlFile::Path("SetupCompleteTitleMulti.html");
        m_firstLabel = QStringLiteral("Server: ");
        m_secondLabel = QStringLiteral("Client: ");
        break;
    case wfPeerToMulti:
        titleFile = HtmlFile::Path("SetupCompleteTitleMulti.html");
        m_firstLabel = m_secondLabel = QStringLiteral("Peer: ");
        break;
    case wfCloneCopy:
    case wfCloneComplement:
        titleFile = HtmlFile::Path("SetupCompleteTitleClone.html");
        m_firstLabel = QStringLiteral("Original: ");
        m_secondLabel = QStringLiteral("New: ");
        break;
    default:
        break;
    }
    QString title;
    if (!titleFile.isEmpty() && HtmlFile::Read(titleFile, title))
        m_title->setHtml(title);
    // The two clone workflows pass false and the others true. This concerns only the tables on the
    // page; WriteDocument passes false in every workflow.
    const bool hideOptional = container.workflow != wfCloneCopy && container.workflow != wfCloneComplement;

    m_sideBar = new ConfirmationSideBar(found, manager, this);
    layout()->addWidget(m_sideBar);
    // The slot is named in a string the compiler does not check, so renaming the method means
    // changing the string as well. A failed connection is logged and the page goes on without that
    // button working.
    if (!m_review->RegisterActivated(this, "DisplayConfiguration()"))
        TW_LOG(lcGui, logError, "Display Configuration Failed to connect");
    if (!m_openBrowser->RegisterActivated(this, "OpenInBrowser()"))
        TW_LOG(lcGui, logError, "Open in Browser Failed to connect");
    m_launcher = new BrowserLauncher(this);
    connect(m_launcher, &BrowserLauncher::Failed, this, &ConfigurationSummaryContent::BrowserFailed);
    connect(m_launcher, &BrowserLauncher::Opened, this, &ConfigurationSummaryContent::BrowserOpened);

    // Must follow the switch, because Blocks reads the labels set there. The table names do not
    // tell the role: serverTable takes the sources, which in point-to-point carry the label
    // "Client: ".
    m_serverTable->setHtml(Blocks(true, hideOptional));
    m_clientTable->setHtml(Blocks(false, hideOptional));
}

void ConfigurationSummaryContent::CreateForm()
{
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
    FittedText::Apply(m_title);
    titleLayout->addWidget(m_title);
    column->addWidget(titleContainer);

    QFrame *printFrame = MakeFrame("printFrame", components);
    auto *printLayout = new QHBoxLayout(printFrame);
    printLayout->setContentsMargins(0, 0, 0, 0);
    m_review = new ActionButton(printFrame);
    m_review->setObjectName(QStringLiteral("configReview"));
    m_review->setText(QStringLiteral("Display Configuration"));
    m_review->setToolTip(QStringLiteral("Show the summary of the configured radios, ready to print"));
    printLayout->addWidget(m_review);
    m_openBrowser = new ActionButton(printFrame);
    m_openBrowser->setObjectName(QStringLiteral("openInBrowser"));
    m_openBrowser->setText(QStringLiteral("Open in Browser"));
    m_openBrowser->setToolTip(QStringLiteral("Open the saved summary in the web browser"));
    printLayout->addWidget(m_openBrowser);
    m_browserStatus = new QLabel(printFrame);
    m_browserStatus->setObjectName(QStringLiteral("browserStatus"));
    // Paths and reasons are shown as they are, never as markup.
    m_browserStatus->setTextFormat(Qt::PlainText);
    m_browserStatus->setWordWrap(true);
    m_browserStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until there is something to report; BrowserStatus returns an empty string as long as
    // it is.
    m_browserStatus->hide();
    printLayout->addWidget(m_browserStatus, 1);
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
    // The stretch gives spare height to the tables, while title and buttons keep about the height
    // they ask for.
    column->addWidget(content, 1);

    // Spare width goes to this column. The constructor later adds the side bar to the same row
    // without a stretch, so it takes about its own width.
    outer->addWidget(components, 1);

    m_serverTable->setStyleSheet(QStringLiteral("QTableWidget { border: 0px none white; }"));
    // Both tables in one face, so the first radio's block does not outgrow the others.
    for (QTextEdit *table : {m_serverTable, m_clientTable}) {
        QFont font = table->font();
        font.setPointSize(14);
        table->setFont(font);
    }
    setStyleSheet(QStringLiteral("QTextEdit#title { border: 0px none white; }"
                                 "QComboBox { border: 0px none white; }"
                                 "QListItem { border: 0px none white; }"
                                 "QFrame#configurationContainer { border: 0px none white; }"
                                 "QTextEdit#serverTable { border: 1px none gray; }"
                                 "QTextEdit#clientTable { border: 1px none gray; }"
                                 "QTextEdit#contentHtml { border: 1px none gray; }"));
}

// Sources are paired with the first label, targets with the second. Without a device list the
// result is empty, which leaves a blank table rather than an error. The template is read again on
// each call.
QString ConfigurationSummaryContent::Blocks(bool sources, bool hideOptional) const
{
    if (!m_found)
        return QString();
    const QString block = HtmlFile::Read(kBlockTemplate);
    if (sources)
        return SummaryDocument::RadioBlocks(block, m_firstLabel, m_found->Sources(), hideOptional);
    return SummaryDocument::RadioBlocks(block, m_secondLabel, m_found->Targets(), hideOptional);
}

ConfigurationSummaryContent::~ConfigurationSummaryContent()
{
    // The preview draws on the printer, which goes before the children do.
    delete m_preview.data();
}

// Sets m_document before it tries to save, so the preview has its text even when this returns
// false. The file goes to the "Logs" folder or, failing that, to the temporary folder.
// m_documentPath changes only on success, so after a failure it still names an earlier file, if
// there was one.
bool ConfigurationSummaryContent::WriteDocument()
{
    const QString content = Blocks(true, false) + Blocks(false, false);
    QString document = content;
    QString documentTemplate;
    // Without the template or the device list, the bare blocks serve as the document.
    if (HtmlFile::Read(kDocumentTemplate, documentTemplate) && m_found)
        document =
            SummaryDocument::Document(documentTemplate, m_found->Sources().size(), m_found->Targets().size(), content);
    m_document = document;

    QString path = Utilities::FindWritable(QStringLiteral("Logs")) + QStringLiteral("/ConfigurationSummary.html");
    QString error;
    if (!SafeFile::Write(path, document.toUtf8(), error)) {
        TW_LOG(lcGui, logError, "Configuration summary not written: " << error.toStdString());
        // A name of its own in the temporary folder, created exclusively: nobody else can
        // have prepared the page the browser opens.
        QTemporaryFile spare(QDir::tempPath() + QStringLiteral("/ConfigurationSummary-XXXXXX.html"));
        // Otherwise the file would be deleted when spare goes out of scope at the end of this
        // block, before a browser could read it.
        spare.setAutoRemove(false);
        const QByteArray bytes = document.toUtf8();
        // A write may only reach the buffer; a full disk can show up as late as the flush, so both
        // are checked. With automatic removal off, the incomplete file has to be removed by hand.
        if (!spare.open() || spare.write(bytes) != bytes.size() || !spare.flush()) {
            TW_LOG(lcGui, logError, "Configuration summary not written: " << spare.fileName().toStdString());
            spare.remove();
            ShowStatus(QStringLiteral("The summary could not be saved: %1").arg(error));
            return false;
        }
        path = spare.fileName();
    }
    m_documentPath = path;
    return true;
}

void ConfigurationSummaryContent::DisplayConfiguration()
{
    m_browserStatus->hide();
    // Shown in the program whether or not the file could be saved: it is the same text.
    WriteDocument();
    // The dialog is set to delete itself on close, but that happens only once control is back in
    // the event loop. Deleting it here makes sure the old preview has let go of the shared printer
    // before a new one takes it.
    if (m_preview) {
        m_preview->close();
        delete m_preview.data();
    }
    // Made at the first preview and kept, so the printer settings carry over to later ones. The
    // choice between a real printer and PDF is therefore also made once, and a printer installed
    // afterwards does not change it.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Without a printer the preview still shows the pages; printing then makes a PDF.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            // The PDF is placed beside the saved page under the same base name:
            // "ConfigurationSummary.html" leads to "ConfigurationSummary.pdf" in that folder. If
            // nothing was saved, it goes to the temporary folder.
            const QString folder = m_documentPath.isEmpty() ? QDir::tempPath() : QFileInfo(m_documentPath).path();
            const QString stem = m_documentPath.isEmpty() ? QStringLiteral("ConfigurationSummary")
                                                          : QFileInfo(m_documentPath).completeBaseName();
            m_printer->setOutputFileName(folder + QLatin1Char('/') + stem + QStringLiteral(".pdf"));
        }
        m_printer->setDocName(QStringLiteral("Configuration Summary"));
    }
    auto *preview = new QPrintPreviewDialog(m_printer.get(), this);
    preview->setObjectName(QStringLiteral("summaryPreview"));
    preview->setWindowTitle(QStringLiteral("Configuration Summary"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog has no content of its own and asks for its pages through this signal, so it must
    // be connected before updatePreview below.
    connect(preview, &QPrintPreviewDialog::paintRequested, this, &ConfigurationSummaryContent::PaintPreview);
    // The browser is offered beside printing.
    if (auto *tools = preview->findChild<QToolBar *>()) {
        tools->addSeparator();
        QAction *browser = tools->addAction(QStringLiteral("Open in Browser"));
        browser->setObjectName(QStringLiteral("openInBrowserAction"));
        browser->setToolTip(QStringLiteral("Open the saved summary in the web browser"));
        // Stays disabled for this preview if no file has been saved, as there would be nothing to
        // open.
        browser->setEnabled(!m_documentPath.isEmpty());
        connect(browser, &QAction::triggered, this, &ConfigurationSummaryContent::OpenInBrowser);
    }
    m_preview = preview;
    preview->resize(900, 700);
    // Pages drawn and the window laid out before it exists: showing it then does not
    // resize a live window.
    if (auto *pages = preview->findChild<QPrintPreviewWidget *>())
        pages->updatePreview();
    preview->ensurePolished();
    if (preview->layout())
        preview->layout()->activate();
    preview->show();
}

// Runs each time the preview needs its pages, for instance after a change of paper or orientation.
// It lays out the stored text anew and does not touch the device list, so it still works once that
// has been emptied.
void ConfigurationSummaryContent::PaintPreview(QPrinter *printer)
{
    QTextDocument document;
    // Images of the template are found from the program's folder, as on the page.
    document.setBaseUrl(QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/")));
    document.setHtml(m_document);
    document.print(printer);
}

void ConfigurationSummaryContent::OpenInBrowser()
{
    // A file saved earlier is opened as it is; one is written only if there is no path yet. When
    // writing fails, WriteDocument has already shown the reason, so nothing more is reported here.
    if (m_documentPath.isEmpty() && !WriteDocument())
        return;
    m_launcher->Open(m_documentPath);
}

void ConfigurationSummaryContent::BrowserFailed(QString path, QString reason)
{
    // Both values are passed in one arg call, which fills the places in a single pass. With two
    // chained calls, a "%2" inside the reason would be taken for a place and replaced by the path.
    ShowStatus(QStringLiteral("The summary could not be opened in a browser: %1. It is saved at %2; "
                              "Display Configuration shows it here, ready to print.")
                   .arg(reason, path));
}

void ConfigurationSummaryContent::BrowserOpened(QString path)
{
    ShowStatus(QStringLiteral("Opened in the browser: %1").arg(path));
}

void ConfigurationSummaryContent::ShowStatus(const QString &text)
{
    m_browserStatus->setText(text);
    m_browserStatus->setToolTip(text);
    m_browserStatus->show();
}

QString ConfigurationSummaryContent::BrowserStatus() const
{
    // isHidden tells whether the label itself was hidden. isVisible would also be false while the
    // page around it is not on screen, and the text would then be lost to the caller.
    return m_browserStatus->isHidden() ? QString() : m_browserStatus->text();
}

void ConfigurationSummaryContent::OnEnter(TransitionEvent &)
{
    const DevicesFound::DevicePtr selected = m_sideBar->SelectedDevice();
    // The selected device is dereferenced only after HasPort has confirmed a port, since the entry
    // is looked up by port name.
    if (PortProblem::HasPort(selected.get()))
        m_sideBar->UpdateEntry(QString::fromStdString(selected->SerialSets().PortName()), selected->SerialSets());
    // The configured radios have moved to the two tables; an empty bar would only take room from them.
    m_sideBar->setVisible(!m_sideBar->Entries().empty());
}

void ConfigurationSummaryContent::OnExit(TransitionEvent &event)
{
    const int workflow = Navigator().workflow;
    if (!m_found)
        return;
    // Going forward clears the radios in every workflow. Going back clears them only in the two
    // workflows with a single pair: back from wfPeerToPeer empties the list, back from
    // wfPointToMulti or a clone workflow keeps it.
    if (event.direction == TransitionEvent::Forward || workflow == wfPointToPoint || workflow == wfPeerToPeer)
        m_found->Empty();
}
