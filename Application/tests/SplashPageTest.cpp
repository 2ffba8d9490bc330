// SPDX-License-Identifier: GPL-3.0-or-later
// The welcome page: what it tells before anything else, here the preferences that were
// refused at start (the value stored, where, and the default used instead).
#include "frame/MainWindow.h"
#include "Preferences.h"
#include "menu/SplashContent.h"
#include "WizardDriver.h"

#include <QFile>
#include <QTextEdit>
#include <QtTest>

namespace {

// The settings file the process reads, with `ini` as its text, read again.
void StoreSettings(const QByteArray &ini)
{
    // The variable must name a writable file. A failing QVERIFY returns from this helper only, and
    // the calling test goes on, though it is marked as failed.
    QFile file(QString::fromLocal8Bit(qgetenv("TUNEWRIGHT_SETTINGS_FILE")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ini);
    // Closed before Reload(), so that the whole text is on disk when the preferences are read
    // again.
    file.close();
    Preferences::Instance().Reload();
}

// Gives the text as the reader sees it, with markup already applied. The page must have a
// QTextEdit named "message".
QString Shown(const SplashContent &content)
{
    return content.findChild<QTextEdit *>("message")->toPlainText();
}

} // namespace

// The tests share one Preferences object, so each stores its settings first and builds the page or
// window afterwards.
class SplashPageTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void refusedPreferencesAreToldFirst_data();
    void refusedPreferencesAreToldFirst();
    void theWindowOpensOnTheNotice();
};

// Qt Test calls this after every test function and data row, failed ones included.
void SplashPageTest::cleanup()
{
    StoreSettings("");
}

void SplashPageTest::refusedPreferencesAreToldFirst_data()
{
    // `told` lists the notices in the order the page must show them. An empty list means that no
    // notice may appear.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("told");

    const QString file = QString::fromLocal8Bit(qgetenv("TUNEWRIGHT_SETTINGS_FILE"));
    QTest::newRow("all good") << QByteArray("[General]\nCommTimeout=250\nTrace=false\n") << QStringList();
    QTest::newRow("timeout zero") << QByteArray("[General]\nCommTimeout=0\n")
                                  << QStringList{
                                         "Preference CommTimeout=0 in " + file +
                                         " is out of range (100 to 60000 milliseconds); the default 400 is used."};
    // Trace is expected first although the file names CommTimeout first: the order on the page
    // does not follow the file.
    QTest::newRow("two refused") << QByteArray("[General]\nCommTimeout=fast\nTrace=maybe\n")
                                 << QStringList{"Preference Trace=maybe in " + file +
                                                    " is neither true nor false; the default false is used.",
                                                "Preference CommTimeout=fast in " + file +
                                                    " is not a whole number of milliseconds; the default 400 is used."};
    // What the user typed is shown as text, never taken for markup.
    QTest::newRow("markup in a value") << QByteArray("[General]\nCommTimeout=<b>9</b>\n")
                                       << QStringList{
                                              "Preference CommTimeout=<b>9</b> in " + file +
                                              " is not a whole number of milliseconds; the default 400 is used."};
}

void SplashPageTest::refusedPreferencesAreToldFirst()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, told);

    StoreSettings(ini);
    SplashContent content;
    const QString text = Shown(content);
    QVERIFY2(text.contains("Welcome to Tunewright"), qPrintable(text));
    if (told.isEmpty()) {
        // The search ignores case, so neither a heading nor a notice can slip through.
        QVERIFY2(!text.contains("preference", Qt::CaseInsensitive), qPrintable(text));
        return;
    }
    QVERIFY2(text.trimmed().startsWith("Some preferences were not used"), qPrintable(text));
    // Each search starts at the previous match, so the notices must come in order. A missing one
    // gives -1 and fails. A match at 0 would fail as well, but the heading takes up the start of
    // the text.
    int at = 0;
    for (const QString &line : told) {
        const int found = text.indexOf(line, at);
        QVERIFY2(found > at, qPrintable(line + "\n---\n" + text));
        at = found;
    }
    // `at` is now the position of the last notice, so all of them stand before the welcome.
    QVERIFY(at < text.indexOf("Welcome to Tunewright"));
    QVERIFY(!content.findChild<QTextEdit *>("message")->toHtml().contains("<b>9</b>"));
}

void SplashPageTest::theWindowOpensOnTheNotice()
{
    // Stored before the window is opened, because the notice has to be there from the start.
    StoreSettings("[General]\nCommTimeout=0\n");
    WizardDriver driver;
    QVERIFY2(driver.OpenWindow(), qPrintable(driver.Error()));
    auto *message = driver.Window()->findChild<QTextEdit *>("message");
    QVERIFY(message);
    QVERIFY(!message->isHidden());
    QVERIFY2(message->toPlainText().trimmed().startsWith("Some preferences were not used"),
             qPrintable(message->toPlainText()));
    // Refused, the default is what the searches use.
    QCOMPARE(Preferences::Instance().CommTimeout(), Preferences::defaultCommTimeout);
    driver.ShotIfAsked("splash-refused-preferences");
}

WIZARD_TEST_MAIN(SplashPageTest)

#include "SplashPageTest.moc"
