// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard used by keyboard alone and read at larger scalings: Continue is the default
// button and Enter presses it, the focus starts on the page's first control (never on the
// log controls), Tab goes through the page before Home, Back and Continue and reaches the
// log controls last, Alt+H, Alt+B and Alt+C press Home, Back and Continue, choices and
// icon-only buttons have accessible names, and no text of a page is cut off while the
// window still fits a 1920 x 1080 screen. The pages are walked over simulated radios.
// Alone the binary reads at 200 % font scaling (the font DPI doubled, what a 200 % desktop
// gives); CTest runs the readability checks again at 100 % and 150 % font scaling and at
// 2x device scaling by setting QT_FONT_DPI or QT_SCALE_FACTOR.
#include "WizardDriver.h"

#include "ActionButton.h"
#include "BaseWizardPage.h"
#include "HtmlActionButton.h"
#include "LogControlsFrame.h"
#include "Preferences.h"
#include "SerialSettings.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

namespace {

QWidget *FocusOf(const WizardDriver &driver)
{
    return driver.Window() ? driver.Window()->focusWidget() : nullptr;
}

QString Describe(const QWidget *w)
{
    if (!w)
        return "nothing";
    return QString("%1 \"%2\"").arg(w->metaObject()->className(), w->objectName());
}

// Visible in the window once it is shown (the offscreen runs keep it hidden).
bool Shown(const QWidget *w, const QWidget *window)
{
    for (; w && w != window; w = w->parentWidget())
        if (w->isHidden())
            return false;
    return w == window;
}

// Every text of the window that does not fit its widget, and every widget cut by its
// parent, one line each.
QStringList CutTexts(QWidget *window)
{
    QStringList cut;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!Shown(label, window) || label->text().isEmpty())
            continue;
        const QRect room = label->contentsRect();
        if (label->wordWrap() || Qt::mightBeRichText(label->text())) {
            const int needed = label->heightForWidth(room.width());
            if (needed > room.height() + 1)
                cut << QString("label %1 \"%2\": %3 px high, needs %4")
                           .arg(label->objectName(), label->text().left(40))
                           .arg(room.height())
                           .arg(needed);
        } else {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            if (needed > room.width() + 1)
                cut << QString("label %1 \"%2\": %3 px wide, needs %4")
                           .arg(label->objectName(), label->text())
                           .arg(room.width())
                           .arg(needed);
        }
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!Shown(button, window) || button->text().isEmpty())
            continue;
        // The style's own size for the text is what the button needs.
        const QSize needed = button->sizeHint();
        if (needed.width() > button->width() + 1 || needed.height() > button->height() + 1)
            cut << QString("button %1 \"%2\": %3 x %4 px, needs %5 x %6")
                       .arg(button->objectName(), button->text())
                       .arg(button->width())
                       .arg(button->height())
                       .arg(needed.width())
                       .arg(needed.height());
    }
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        if (!Shown(combo, window) || combo->currentText().isEmpty())
            continue;
        // The choice shown must fit the field beside the arrow, as the style draws it.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.currentText = combo->currentText();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const int needed = combo->fontMetrics().horizontalAdvance(combo->currentText());
        if (needed > field.width() + 1)
            cut << QString("choice %1 \"%2\": %3 px wide, needs %4")
                       .arg(combo->objectName(), combo->currentText())
                       .arg(field.width())
                       .arg(needed);
    }
    for (QTextEdit *text : window->findChildren<QTextEdit *>()) {
        if (!Shown(text, window) || text->toPlainText().trimmed().isEmpty())
            continue;
        // Choices never scroll, and a page's texts should not need to either; a long text
        // that scrolls (a radio's settings at a large font) still shows a few lines at a time.
        const QRect inside = text->contentsRect();
        QTextDocument *document = text->document();
        document->setTextWidth(inside.width());
        const int needed = qCeil(document->size().height());
        const bool scrolls =
            text->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && !qobject_cast<HtmlActionButton *>(text);
        const int fewLines = qMin(needed, 4 * text->fontMetrics().lineSpacing());
        if (needed > inside.height() + 1 && !(scrolls && inside.height() >= fewLines))
            cut << QString("text %1 \"%2\": %3 px high, needs %4")
                       .arg(text->objectName(), text->toPlainText().simplified().left(40))
                       .arg(inside.height())
                       .arg(needed);
    }
    // A widget given less room than it takes is cut at its parent's edge (what a scroll area
    // shows scrolls, and a pop-up is a window of its own).
    for (QWidget *w : window->findChildren<QWidget *>()) {
        QWidget *parent = w->parentWidget();
        if (!Shown(w, window) || w->isWindow() || !parent || w->geometry().isEmpty())
            continue;
        auto *area = qobject_cast<QAbstractScrollArea *>(parent->parentWidget());
        if (area && area->viewport() == parent)
            continue;
        if (!parent->rect().contains(w->geometry()))
            cut << QString("%1 \"%2\" at %3,%4 %5 x %6 runs out of its parent %7 (%8 x %9)")
                       .arg(w->metaObject()->className(), w->objectName())
                       .arg(w->x())
                       .arg(w->y())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(Describe(parent))
                       .arg(parent->width())
                       .arg(parent->height());
    }
    return cut;
}

// The scaling this run reads at, for messages and picture names.
QString ScalingName()
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return "deviceScale" + qEnvironmentVariable("QT_SCALE_FACTOR");
    return QString("fontScale%1").arg(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch() * 100 / 96));
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void enterContinuesFromTheSplashPage();
    void focusStartsOnTheFirstChoice();
    void altShortcutsPressTheNavigationButtons();
    void choicesAndIconButtonsHaveNames();
    void tabVisitsThePageBeforeTheBar_data();
    void tabVisitsThePageBeforeTheBar();
    void firstPagesFitTheirTexts();
    void pagesFitTheirTexts_data();
    void pagesFitTheirTexts();

private:
    // Opens the window as a desktop shows it: at least as large as its layout asks.
    bool Open(WizardDriver &driver);
    bool Settle(WizardDriver &driver);
    // Lays the current page out, saves its picture when asked, and says what of it cannot
    // be read whole (empty when all can).
    QString Unreadable(WizardDriver &driver, const QString &shot);
    // One step of a walk ("forward <page>", "click <name>", "select <radio>", ...); pages
    // arrived at are checked as they are reached.
    QString Step(WizardDriver &driver, const QString &step, const QString &walk);
};

void AccessibilityTest::initTestCase()
{
    // The scaling asked for is the one the window gets.
    if (qEnvironmentVariableIsSet("QT_FONT_DPI"))
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(),
                 qreal(qEnvironmentVariableIntValue("QT_FONT_DPI")));
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(),
                 qreal(qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()));
}

bool AccessibilityTest::Open(WizardDriver &driver)
{
    if (!driver.OpenWindow())
        return false;
    return Settle(driver);
}

bool AccessibilityTest::Settle(WizardDriver &driver)
{
    QWidget *window = driver.Window();
    // Lays the hidden window out and tells every widget its size, as showing it would
    // (a hidden window's layouts are not told when a page changes what it needs); text
    // boxes that fit their text change their height, so until no size changes.
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::processEvents();
        for (QLayout *layout : window->findChildren<QLayout *>())
            layout->invalidate();
        window->layout()->activate();
        window->resize(window->size().expandedTo(window->minimumSizeHint()));
        window->layout()->activate();
        const QList<QWidget *> widgets = window->findChildren<QWidget *>();
        QList<QSize> before;
        for (QWidget *w : widgets)
            before << w->size();
        for (QWidget *w : widgets) {
            // Parents come before their children here, so each layout works in its final room.
            if (w->layout() && !w->isHidden())
                w->layout()->setGeometry(w->contentsRect());
            w->setAttribute(Qt::WA_PendingResizeEvent, false);
            QResizeEvent event(w->size(), w->size());
            QCoreApplication::sendEvent(w, &event);
        }
        bool changed = false;
        for (int i = 0; i < widgets.size(); ++i)
            changed = changed || widgets[i]->size() != before[i];
        if (!changed)
            return true;
    }
    return true;
}

void AccessibilityTest::enterContinuesFromTheSplashPage()
{
    WizardDriver driver;
    QVERIFY2(Open(driver), qPrintable(driver.Error()));
    auto *right = driver.Find<QPushButton>("rightBtn");
    QVERIFY(right);
    QVERIFY(right->isDefault());
    // The splash page has no control of its own: Continue has the focus.
    QTRY_COMPARE(Describe(FocusOf(driver)), Describe(right));
    QTest::keyClick(FocusOf(driver), Qt::Key_Return);
    QVERIFY2(driver.WaitForPage("ControlPage", 10000), qPrintable(driver.Error()));
}

void AccessibilityTest::focusStartsOnTheFirstChoice()
{
    WizardDriver driver;
    QVERIFY2(Open(driver), qPrintable(driver.Error()));
    QVERIFY2(driver.Forward("ControlPage"), qPrintable(driver.Error()));
    auto *first = driver.Find<HtmlActionButton>("firstTimer");
    QVERIFY(first);
    QTRY_COMPARE(Describe(FocusOf(driver)), Describe(first));
    for (QCheckBox *box : driver.Wizard()->LogControls()->findChildren<QCheckBox *>())
        QVERIFY(!box->hasFocus());
    QVERIFY(!driver.Wizard()->IsRightEnabled());

    // Enter chooses the focused card and goes on, the way a click and Continue do.
    QTest::keyClick(first, Qt::Key_Return);
    QVERIFY(first->IsActivated());
    QVERIFY2(driver.WaitForPage("OneRadioWarningPage", 10000), qPrintable(driver.Error()));
    // A page of text only: Continue has the focus, and Enter goes on again.
    QTRY_COMPARE(Describe(FocusOf(driver)), Describe(driver.Find<QPushButton>("rightBtn")));
    QTest::keyClick(FocusOf(driver), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY2(driver.WaitForPage("FindSourcesDevicesPage", 10000), qPrintable(driver.Error()));
}

void AccessibilityTest::altShortcutsPressTheNavigationButtons()
{
    WizardDriver driver;
    QVERIFY2(Open(driver), qPrintable(driver.Error()));
    // The hidden offscreen window never becomes active, so the shortcuts are triggered
    // the way Qt does once their keys are typed in the active window.
    auto press = [&driver](const QString &keys) {
        for (QShortcut *shortcut : driver.Wizard()->findChildren<QShortcut *>())
            if (shortcut->key() == QKeySequence(keys) && shortcut->isEnabled() &&
                shortcut->context() == Qt::WindowShortcut) {
                emit shortcut->activated();
                return true;
            }
        return false;
    };
    QVERIFY(press("Alt+C"));
    QVERIFY2(driver.WaitForPage("ControlPage", 10000), qPrintable(driver.Error()));
    // Continue is disabled until a choice is made: Alt+C does nothing.
    QVERIFY(press("Alt+C"));
    QCoreApplication::processEvents();
    QCOMPARE(driver.PageName(), QString("ControlPage"));
    QVERIFY2(driver.Click("firstTimer"), qPrintable(driver.Error()));
    QVERIFY(press("Alt+C"));
    QVERIFY2(driver.WaitForPage("OneRadioWarningPage", 10000), qPrintable(driver.Error()));
    QVERIFY(press("Alt+B"));
    QVERIFY2(driver.WaitForPage("ControlPage", 10000), qPrintable(driver.Error()));
    QVERIFY2(driver.Click("clone"), qPrintable(driver.Error()));
    QVERIFY(press("Alt+C"));
    QTRY_VERIFY(driver.PageName() != "ControlPage");
    QVERIFY(driver.Wizard()->HomeEnabled());
    QVERIFY(press("Alt+H"));
    QVERIFY2(driver.WaitForPage("ControlPage", 10000), qPrintable(driver.Error()));
}

void AccessibilityTest::choicesAndIconButtonsHaveNames()
{
    WizardDriver driver;
    QVERIFY2(Open(driver), qPrintable(driver.Error()));
    QVERIFY2(driver.Forward("ControlPage"), qPrintable(driver.Error()));
    const QList<HtmlActionButton *> cards = driver.Window()->findChildren<HtmlActionButton *>();
    QVERIFY(cards.size() >= 4);
    QStringList names;
    for (HtmlActionButton *card : cards) {
        QVERIFY2(!card->accessibleName().isEmpty(), qPrintable(card->objectName()));
        QVERIFY2(card->toPlainText().contains(card->accessibleName()), qPrintable(card->accessibleName()));
        names << card->accessibleName();
    }
    names.removeDuplicates();
    QCOMPARE(names.size(), cards.size());

    ActionButton icon;
    icon.Icon(QIcon(":/icons/tunewright-48.png"));
    icon.setToolTip("Advanced Settings");
    QCOMPARE(icon.accessibleName(), QString("Advanced Settings"));
    icon.setToolTip("Settings");
    QCOMPARE(icon.accessibleName(), QString("Settings"));
}

QString AccessibilityTest::Unreadable(WizardDriver &driver, const QString &shot)
{
    Settle(driver);
    const QString page = driver.PageName();
    if (!driver.ShotIfAsked(ScalingName() + "-" + shot))
        return "no picture of " + page + ": " + driver.Error();
    QWidget *window = driver.Window();
    const QSize least = window->minimumSizeHint();
    if (least.width() > 1920 || least.height() > 1080)
        return QString("%1 needs %2 x %3").arg(page).arg(least.width()).arg(least.height());
    const QStringList cut = CutTexts(window);
    if (!cut.isEmpty())
        return QString("%1 at %2 x %3:\n").arg(page).arg(window->width()).arg(window->height()) + cut.join("\n");
    // Continue stays inside the window.
    auto *right = driver.Find<QPushButton>("rightBtn");
    const QRect place(right->mapTo(window, QPoint(0, 0)), right->size());
    if (!window->rect().contains(place))
        return page + ": Continue lies outside the window";
    return QString();
}

void AccessibilityTest::tabVisitsThePageBeforeTheBar_data()
{
    QTest::addColumn<QStringList>("walk");
    // The main menu: Home is off, no Back; the clone menu: all three buttons.
    QTest::newRow("main menu") << QStringList{"forward ControlPage"};
    QTest::newRow("clone menu") << QStringList{"forward ControlPage", "click clone", "forward CloneDecisionPage",
                                               "click backup"};
}

void AccessibilityTest::tabVisitsThePageBeforeTheBar()
{
    QFETCH(QStringList, walk);
    WizardDriver driver;
    QVERIFY2(Open(driver), qPrintable(driver.Error()));
    for (const QString &step : walk) {
        const QString failed = Step(driver, step, QString());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
    BaseWizardPage *wizard = driver.Wizard();
    QWidget *content = driver.Content();
    QTRY_VERIFY(FocusOf(driver) && content->isAncestorOf(FocusOf(driver)));

    // Once round the window with Tab, from the page's first control.
    QWidget *first = FocusOf(driver);
    QList<QWidget *> visited{first};
    for (int presses = 0; presses < 100; ++presses) {
        QTest::keyClick(FocusOf(driver), Qt::Key_Tab);
        if (FocusOf(driver) == first)
            break;
        visited << FocusOf(driver);
    }
    QCOMPARE(FocusOf(driver), first);

    const QList<QWidget *> bar = {driver.Find<QPushButton>("homeBtn"), driver.Find<QPushButton>("leftBtn"),
                                  driver.Find<QPushButton>("rightBtn")};
    QStringList order;
    for (QWidget *w : visited)
        order << Describe(w);
    const QString seen = order.join(", ");
    int lastOfPage = -1;
    int firstOfBar = visited.size();
    int lastOfBar = -1;
    int firstOfLog = visited.size();
    int barIndex = -1;
    for (int i = 0; i < visited.size(); ++i) {
        QWidget *w = visited[i];
        if (content->isAncestorOf(w)) {
            lastOfPage = i;
        } else if (bar.contains(w)) {
            firstOfBar = qMin(firstOfBar, i);
            lastOfBar = i;
            // Home, Back, Continue in this order.
            QVERIFY2(bar.indexOf(w) > barIndex, qPrintable(seen));
            barIndex = bar.indexOf(w);
        } else if (wizard->LogControls()->isAncestorOf(w)) {
            firstOfLog = qMin(firstOfLog, i);
        }
    }
    // Every choice of the page, then each enabled navigation button, then the log controls.
    for (QWidget *w : content->findChildren<HtmlActionButton *>())
        if (w->isVisibleTo(content))
            QVERIFY2(visited.contains(w), qPrintable(Describe(w) + " never reached: " + seen));
    for (QWidget *w : bar)
        QCOMPARE(visited.contains(w), w->isEnabled() && !w->isHidden());
    QVERIFY2(driver.Find<QCheckBox>("logWindowCb") && visited.contains(driver.Find<QCheckBox>("logWindowCb")),
             qPrintable(seen));
    QVERIFY2(lastOfPage < firstOfBar, qPrintable(seen));
    QVERIFY2(lastOfBar < firstOfLog, qPrintable(seen));
}

void AccessibilityTest::firstPagesFitTheirTexts()
{
    WizardDriver driver;
    QVERIFY2(Open(driver), qPrintable(driver.Error()));
    const QStringList pages = {"SplashPage", "ControlPage", "OneRadioWarningPage"};
    for (const QString &page : pages) {
        if (page == "OneRadioWarningPage")
            QVERIFY2(driver.Click("firstTimer"), qPrintable(driver.Error()));
        if (page != "SplashPage")
            QVERIFY2(driver.Forward(page), qPrintable(driver.Error()));
        const QString unreadable = Unreadable(driver, page);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));
    }
}

QString AccessibilityTest::Step(WizardDriver &driver, const QString &step, const QString &walk)
{
    const QString verb = step.section(' ', 0, 0);
    const QString what = step.section(' ', 1);
    bool done = false;
    bool arrived = false;
    if (verb == "forward") {
        done = driver.Forward(what);
        arrived = true;
    } else if (verb == "home") {
        done = driver.Home();
        arrived = true;
    } else if (verb == "click") {
        done = driver.Click(what);
    } else if (verb == "select") {
        done = driver.SelectRadio(what);
    } else if (verb == "plug") {
        done = driver.Plug(what);
    } else if (verb == "unplug") {
        done = driver.Unplug(what);
    } else if (verb == "write") {
        // The page after its write to the radio, its result shown: read again.
        done = driver.WaitForEnabled("saveBtn", true, 30000) && driver.Click("saveBtn") &&
               driver.WaitForEnabled("saveBtn", false, 5000) && driver.WaitForRightEnabled(true, 120000);
        arrived = true;
    } else if (verb == "backup") {
        // The same after a profile is saved.
        auto *status = driver.Content() ? driver.Content()->findChild<QTextEdit *>("status") : nullptr;
        done = status && driver.WaitForEnabled("saveBtn", true, 30000) && driver.Click("saveBtn") &&
               QTest::qWaitFor([status] { return !status->isHidden() && !status->toPlainText().isEmpty(); }, 30000);
        arrived = true;
    } else {
        return "no such step: " + step;
    }
    if (!done)
        return step + ": " + driver.Error();
    if (!arrived || walk.isEmpty())
        return QString();
    return Unreadable(driver, walk + "-" + driver.PageName() + (verb == "write" || verb == "backup" ? "-saved" : ""));
}

void AccessibilityTest::pagesFitTheirTexts_data()
{
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<QStringList>("walk");
    // Two radios: "first" plugged in, "second" waiting to replace it.
    const QStringList toNetworks = {"forward ControlPage",
                                    "click firstTimer",
                                    "forward OneRadioWarningPage",
                                    "forward FindSourcesDevicesPage",
                                    "select first",
                                    "forward FirstTimeDecisionPage"};
    QTest::newRow("point-to-point") << false
                                    << toNetworks + QStringList{"click pointToPoint", "forward PointToPointSplashPage",
                                                                "forward PointToPointClientConfigPage"};
    QTest::newRow("point-to-multipoint") << false
                                         << toNetworks + QStringList{"click pointToMulti",
                                                                     "forward PointToMultiSplashPage",
                                                                     "forward PointToMultiServerConfigPage"};
    // A copy written onto the second radio, its summary, then the history of both radios.
    QTest::newRow("clone and history") << false
                                       << QStringList{"forward ControlPage",
                                                      "click clone",
                                                      "forward CloneDecisionPage",
                                                      "click copy",
                                                      "forward CloneSplashPage",
                                                      "forward FindCloneDevicesPage",
                                                      "select first",
                                                      "forward CloneSourceSummaryPage",
                                                      "forward CloneTargetSetupPage",
                                                      "unplug first",
                                                      "plug second",
                                                      "forward FindCloneDevicesPage",
                                                      "select second",
                                                      "forward CloneTargetConfigPage",
                                                      "write",
                                                      "forward ConfigurationSummaryPage",
                                                      "home",
                                                      "click history",
                                                      "forward HistoryPage"};
    QTest::newRow("back-up and restore") << false
                                         << QStringList{"forward ControlPage",
                                                        "click clone",
                                                        "forward CloneDecisionPage",
                                                        "click backup",
                                                        "forward UploadSetup",
                                                        "forward FindCloneDevicesPage",
                                                        "select first",
                                                        "forward UploadFinish",
                                                        "backup",
                                                        "home",
                                                        "click clone",
                                                        "forward CloneDecisionPage",
                                                        "click restore",
                                                        "forward DownloadSplash",
                                                        "forward FindCloneDevicesPage",
                                                        "select first",
                                                        "forward DownloadFinish"};
    QTest::newRow("loopback") << false
                              << QStringList{"forward ControlPage",
                                             "click testing",
                                             "forward PointToPointLoopbackSplashPage",
                                             "forward PointToPointLoopbackLocalSetupPage",
                                             "forward FindLoopbackDevicePage",
                                             "select first",
                                             "forward PointToPointLoopbackRemoteSetupPage",
                                             "forward PointToPointLoopback"};
    QTest::newRow("manual") << true << QStringList{"forward ControlPage", "click manual", "forward ManualPage"};
}

void AccessibilityTest::pagesFitTheirTexts()
{
    QFETCH(bool, advanced);
    QFETCH(QStringList, walk);
    Preferences::Instance().AdvancedFeatures(advanced);
    const auto advancedOff = qScopeGuard([] { Preferences::Instance().AdvancedFeatures(false); });
    WizardDriver driver;
    QVERIFY2(driver.StartRadios({WizardDriver::Radio("first", "TQ6620", 115200, {"role=server"}),
                                 WizardDriver::Radio("second", "TQ6620", 57600, {"role=client", "plugged=no"})}),
             qPrintable(driver.Error()));
    QVERIFY2(Open(driver), qPrintable(driver.Error()));
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    for (const QString &step : walk) {
        const QString failed = Step(driver, step, name);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
}

int main(int argc, char *argv[])
{
    // Unless another scaling is asked for: what a desktop at 200 % font scaling gives every program.
    if (!qEnvironmentVariableIsSet("QT_FONT_DPI") && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_FONT_DPI", "192");
    WizardDriver::PrepareProcess(WizardDriver::ExtraPorts::standIn);
    // Without the program's own high-DPI scaling, which would turn a larger font DPI into a
    // larger device pixel ratio: here the texts grow within the same layout pixels, the
    // harder case.
    QApplication app(argc, argv);
    // The scan page searches only the stand-in port, which ends its search at once.
    Preferences::Instance().IgnoredPorts(QStringList(SerialSettings::AvailableSerialPorts()));
    AccessibilityTest test;
    return WizardDriver::RunTests(test, argc, argv);
}

#include "AccessibilityTest.moc"
