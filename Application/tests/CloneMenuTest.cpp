// SPDX-License-Identifier: GPL-3.0-or-later
// The clone menu and the clone, back-up and restore text panels: labels and
// conditions of the four choices, and which texts each workflow shows.
#include "clone/CloneDecisionContent.h"
#include "clone/CloneSplashContent.h"
#include "clone/CloneSplashWorkingRadioContent.h"
#include "clone/CloneTargetSetupContent.h"
#include "backup/DownloadSplashContent.h"
#include "FittedText.h"
#include "HtmlActionButton.h"
#include "frame/HtmlFile.h"
#include "NavigationContainer.h"
#include "backup/UploadSetupContent.h"
#include "WizardDriver.h"

#include <QFile>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The tests build a content widget directly on a NavigationContainer of their own, with no wizard
// around it, then read back what the widget did to the container or which text it shows. Rows for
// a data-driven test come from the function of the same name ending in _data, which Qt Test runs
// first. Panel texts are compared with the HTML file rendered by PlainTextOf, so wording can
// change freely as long as a panel still picks the right file. Button labels and condition numbers
// are spelled out in the rows and must change together with the menu.
class CloneMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void choiceLabelsAndConditions_data();
    void choiceLabelsAndConditions();
    void nothingChosenKeepsTheCondition();
    void onlyOneChoiceAtATime();
    void splashFollowsTheWorkflow_data();
    void splashFollowsTheWorkflow();
    void targetSetupFollowsTheWorkflow_data();
    void targetSetupFollowsTheWorkflow();
    void fixedTextPanels();
};

namespace {
// The plain text an HTML file shows, as a text box renders it.
QString PlainTextOf(const QString &file)
{
    // Rendering the expected file through a QTextEdit drops tags and folds whitespace as the
    // panel's own toPlainText() does, so both strings compare directly.
    QTextEdit edit;
    edit.setHtml(HtmlFile::Read(file));
    return edit.toPlainText();
}
} // namespace

void CloneMenuTest::initTestCase()
{
    // A failure here makes Qt Test skip the other test functions, so an HTML folder that is not
    // found shows as one failure instead of many text mismatches.
    QVERIFY(QFile::exists(HtmlFile::Path("CloneDecisionPanelTitle.html")));
}

void CloneMenuTest::choiceLabelsAndConditions_data()
{
    // The object name findChild looks up, not the text on the card.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("condition");
    QTest::newRow("back up") << "backup"
                             << "Back Up Configuration" << 0;
    QTest::newRow("restore") << "restore"
                             << "Restore Configuration" << 1;
    QTest::newRow("duplicate") << "copy"
                               << "Create Duplicate" << 2;
    QTest::newRow("complement") << "complement"
                                << "Create Complement" << 3;
}

void CloneMenuTest::choiceLabelsAndConditions()
{
    QFETCH(QString, button);
    QFETCH(QString, label);
    QFETCH(int, condition);
    NavigationContainer container;
    // Switched off first, so the IsRightEnabled check after the click proves that the click
    // switched it on.
    container.RightEnabled(false);
    // A window of fixed size, so the page's layout can change without asking the platform
    // to change the window's size hints.
    QWidget window;
    window.setFixedSize(800, 450);
    // Declared after the window that becomes its parent: it is destroyed first and leaves the
    // parent's child list. In the other order the window would delete this stack object.
    CloneDecisionContent content(container, nullptr, nullptr);
    auto *face = content.findChild<HtmlActionButton *>(button);
    QVERIFY(face);
    QVERIFY(face->Enabled());
    // As tall as its text needs at any font size, never cut, once laid out at its width.
    content.setParent(&window);
    content.setGeometry(0, 0, 800, 450);
    window.show();
    // Delivers the pending layout and resize events, so the heights compared next belong to the
    // final width.
    QCoreApplication::processEvents();
    QVERIFY(face->minimumHeight() >= FittedText::NeededHeight(face));
    QVERIFY(!face->toPlainText().trimmed().isEmpty());
    // A text edit receives its mouse events through its viewport, so the click goes there.
    QTest::mouseClick(face->viewport(), Qt::LeftButton);
    QVERIFY(face->IsActivated());
    QCOMPARE(container.RightText(), label);
    QVERIFY(container.IsRightEnabled());

    // No row expects 7, so a changed value can only come from SetCondition: "back up" must turn 7
    // into 0, which a start at 0 could not show.
    TransitionEvent forward(TransitionEvent::Forward, 7);
    content.SetCondition(forward);
    QCOMPARE(forward.condition, condition);
    // Going back never takes the choice as its condition.
    TransitionEvent backward(TransitionEvent::Backward, 7);
    content.SetCondition(backward);
    QCOMPARE(backward.condition, 7);
}

void CloneMenuTest::nothingChosenKeepsTheCondition()
{
    NavigationContainer container;
    CloneDecisionContent content(container, nullptr, nullptr);
    TransitionEvent forward(TransitionEvent::Forward, 0);
    content.SetCondition(forward);
    QCOMPARE(forward.condition, 0);
    QCOMPARE(container.RightText(), QString());
}

void CloneMenuTest::onlyOneChoiceAtATime()
{
    NavigationContainer container;
    CloneDecisionContent content(container, nullptr, nullptr);
    auto *copy = content.findChild<HtmlActionButton *>("copy");
    auto *restore = content.findChild<HtmlActionButton *>("restore");
    QVERIFY(copy && restore);
    copy->Activate();
    // The second activation must release the first card; the event below then carries 1 for
    // restore, not 2 for copy.
    restore->Activate();
    QVERIFY(!copy->IsActivated());
    QCOMPARE(container.RightText(), QString("Restore Configuration"));
    TransitionEvent forward(TransitionEvent::Forward, 0);
    content.SetCondition(forward);
    QCOMPARE(forward.condition, 1);
}

void CloneMenuTest::splashFollowsTheWorkflow_data()
{
    QTest::addColumn<int>("workflow");
    QTest::addColumn<QString>("file");
    QTest::newRow("duplicate") << 9 << HtmlFile::Path("CloneCopySplashContent.html");
    QTest::newRow("complement") << 10 << HtmlFile::Path("CloneComplementSplashContent.html");
    // An empty file name means the panel must show no text for this workflow.
    QTest::newRow("other") << 11 << QString();
}

void CloneMenuTest::splashFollowsTheWorkflow()
{
    QFETCH(int, workflow);
    QFETCH(QString, file);
    NavigationContainer container;
    // Set before the panel is built, as the test makes no later call that would tell the panel its
    // workflow.
    container.workflow = workflow;
    // In a page wider and taller than the old fixed 800 x 450, the overview fills it: no grey margin.
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    // Any margin would make the panel smaller than the 1000 x 560 page and fail the size
    // comparison.
    layout->setContentsMargins(0, 0, 0, 0);
    CloneSplashContent content(container, false);
    layout->addWidget(&content);
    page.resize(1000, 560);
    // The page is never shown, so the layout is applied by hand.
    layout->activate();
    QCOMPARE(content.size(), page.size());
    auto *body = content.findChild<QTextEdit *>("content");
    QVERIFY(body);
    QCOMPARE(body->toPlainText(), file.isEmpty() ? QString() : PlainTextOf(file));
    // Two empty texts would also compare equal, so a file that renders to nothing is caught here.
    if (!file.isEmpty())
        QVERIFY(!body->toPlainText().trimmed().isEmpty());
}

void CloneMenuTest::targetSetupFollowsTheWorkflow_data()
{
    QTest::addColumn<int>("workflow");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::newRow("duplicate") << 9 << HtmlFile::Path("CloneCopyTargetSetupContentTitle.html")
                               << HtmlFile::Path("CloneCopyTargetSetupContent.html");
    QTest::newRow("complement") << 10 << HtmlFile::Path("CloneComplementTargetSetupContentTitle.html")
                                << HtmlFile::Path("CloneComplementTargetSetupContent.html");
    // 8 lies just below the two workflows with texts, as 11 in the splash rows lies just above
    // them.
    QTest::newRow("other") << 8 << QString() << QString();
}

void CloneMenuTest::targetSetupFollowsTheWorkflow()
{
    QFETCH(int, workflow);
    QFETCH(QString, title);
    QFETCH(QString, body);
    NavigationContainer container;
    container.workflow = workflow;
    CloneTargetSetupContent content(container, false, nullptr);
    QCOMPARE(content.Title()->toPlainText(), title.isEmpty() ? QString() : PlainTextOf(title));
    if (body.isEmpty()) {
        // Without a body text there is no box at all and Text() is null, while Title() still
        // exists and is empty.
        QVERIFY(!content.Text());
    } else {
        QVERIFY(content.Text());
        QCOMPARE(content.Text()->toPlainText(), PlainTextOf(body));
        QVERIFY(!content.Text()->toPlainText().trimmed().isEmpty());
    }
}

void CloneMenuTest::fixedTextPanels()
{
    struct Row
    {
        std::unique_ptr<TextPanelContent> content;
        QString title;
        QString body;
    };
    // Declared before the rows, so the panels built on it are destroyed first.
    NavigationContainer container;
    Row rows[3];
    rows[0] = {std::make_unique<CloneSplashWorkingRadioContent>(container),
               HtmlFile::Path("CloneSplashWorkingRadioTitle.html"),
               HtmlFile::Path("CloneSplashWorkingRadioContent.html")};
    // The upload panel shows the back-up texts, and the download panel below shows the restore
    // texts.
    rows[1] = {std::make_unique<UploadSetupContent>(container, nullptr, nullptr),
               HtmlFile::Path("CloneBackupSetupContentTitle.html"), HtmlFile::Path("CloneBackupSetupContent.html")};
    rows[2] = {std::make_unique<DownloadSplashContent>(container), HtmlFile::Path("CloneRestoreSetupContentTitle.html"),
               HtmlFile::Path("CloneRestoreSetupContent.html")};
    for (const Row &row : rows) {
        QCOMPARE(row.content->Title()->toPlainText(), PlainTextOf(row.title));
        QVERIFY(!row.content->Title()->toPlainText().trimmed().isEmpty());
        // Text() can be null, and QVERIFY leaves the function before the next line would
        // dereference it.
        QVERIFY(row.content->Text());
        QCOMPARE(row.content->Text()->toPlainText(), PlainTextOf(row.body));
    }
}

WIZARD_TEST_MAIN(CloneMenuTest)
#include "CloneMenuTest.moc"
