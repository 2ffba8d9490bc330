// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlActionButton.h"
#include "HtmlRadioButtonGroup.h"
#include "PanekitTestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

// Drives HtmlActionButton and HtmlRadioButtonGroup with simulated mouse and key events and with
// direct calls, then reads the result from IsActivated(), signal spies, the shown text and the
// accessible name. Where a test has a partner slot ending in _data, QtTest runs the test once for
// each row of that table. Buttons and groups are built anew inside each run, so no activation
// state passes from one row or test to the next. The group tests rely on the same Activated and
// Deactivated behaviour that the single-button tests establish first.
class HtmlActionButtonTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row: the flag, whether the button is enabled, the clicks, and the
    // activated state and signal counts expected afterwards.
    void clicks_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("activated");
        QTest::addColumn<int>("activations");
        QTest::addColumn<int>("deactivations");

        QTest::newRow("one click activates") << false << true << 1 << true << 1 << 0;
        QTest::newRow("without flag a second click keeps it") << false << true << 2 << true << 1 << 0;
        QTest::newRow("with flag a second click releases") << true << true << 2 << false << 1 << 1;
        // With the flag set, a click flips the state: on, off, on. That gives two activations and
        // one deactivation, and the button ends activated.
        QTest::newRow("with flag three clicks") << true << true << 3 << true << 2 << 1;
        // A disabled button must drop clicks whatever the flag says, so both counts stay at zero.
        QTest::newRow("disabled ignores clicks") << true << false << 3 << false << 0 << 0;
    }

    void clicks()
    {
        QFETCH(bool, flag);
        QFETCH(bool, enabled);
        QFETCH(int, clicks);

        HtmlActionButton button;
        // The button is never shown, so no layout sizes it; the fixed size keeps the click at (20,
        // 20) inside it.
        button.resize(120, 80);
        button.setPlainText("COM1");
        button.Flag(flag);
        button.Enable(enabled);
        QCOMPARE(button.Enabled(), enabled);
        // The spies are attached after Flag() and Enable(), so the counts cover the clicks alone.
        QSignalSpy on(&button, &HtmlActionButton::Activated);
        QSignalSpy off(&button, &HtmlActionButton::Deactivated);

        // In a Qt scroll area the viewport child receives the mouse events, so the clicks are
        // aimed there and not at the button itself.
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(button.viewport(), Qt::LeftButton, {}, QPoint(20, 20));

        QTEST(button.IsActivated(), "activated");
        QTEST(on.count(), "activations");
        QTEST(off.count(), "deactivations");
        // property() yields an invalid value, read as false, when the name is unknown, so it is
        // the rows ending activated that prove the property exists.
        QCOMPARE(button.property("activated").toBool(), button.IsActivated());
        QCOMPARE(button.toPlainText(), QString("COM1"));
    }

    void pressDraggedOffIsNoClick()
    {
        HtmlActionButton button;
        button.resize(100, 60);
        QSignalSpy on(&button, &HtmlActionButton::Activated);
        QTest::mousePress(button.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        // The release at (500, 500) lies outside the 100 by 60 button, which must cancel the press
        // begun inside it.
        QTest::mouseRelease(button.viewport(), Qt::LeftButton, {}, QPoint(500, 500));
        QCOMPARE(on.count(), 0);
        QVERIFY(!button.IsActivated());
    }

    void programmaticStateChangesSignalOnce()
    {
        HtmlActionButton button;
        QSignalSpy on(&button, &HtmlActionButton::Activated);
        QSignalSpy off(&button, &HtmlActionButton::Deactivated);
        // A new button is already off, so this call changes nothing and must stay silent.
        button.Deactivate();
        QCOMPARE(off.count(), 0);
        button.Activate();
        // Repeating a state already held sends no second signal, so the count stays at 1.
        button.Activate();
        QCOMPARE(on.count(), 1);
        QVERIFY(button.IsActivated());
        // Callers may select a disabled entry (a finder restoring a selection).
        button.Enable(false);
        // Disabling blocks the user's clicks but not these calls: one real release and one real
        // activation follow, taking the counts to 1 off and 2 on.
        button.Deactivate();
        button.Activate();
        QCOMPARE(on.count(), 2);
        QCOMPARE(off.count(), 1);
    }

    void keyboardActivates()
    {
        HtmlActionButton button;
        QSignalSpy on(&button, &HtmlActionButton::Activated);
        // Unlike mouse events, key events go to the scroll area itself, not to its viewport.
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(on.count(), 1);
        // A letter key must not type into the face, which started out empty.
        QTest::keyClick(&button, Qt::Key_A);
        QCOMPARE(button.toPlainText(), QString());
    }

    void loadHtml()
    {
        QTemporaryDir dir;
        const QString face = dir.filePath("face.html");
        QFile file(face);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body><p><b>Point to Point</b></p></body></html>");
        // Closing flushes the buffered bytes; LoadHtml() opens the file separately by its path and
        // could otherwise read an empty face.
        file.close();

        HtmlActionButton button;
        button.setPlainText("default face");
        // A failed load returns false and keeps the face already shown, both for a missing file
        // and for an empty path.
        QVERIFY(!button.LoadHtml(dir.filePath("missing.html")));
        QVERIFY(!button.LoadHtml(QString()));
        QCOMPARE(button.toPlainText(), QString("default face"));
        QVERIFY(!button.LoadHtml(dir.path())); // a folder is not a face
        QCOMPARE(button.toPlainText(), QString("default face"));

        // This passes the path as std::string, while the failing calls above use QString, so both
        // forms are exercised.
        QVERIFY(button.LoadHtml(face.toStdString()));
        QCOMPARE(button.toPlainText(), QString("Point to Point"));
    }

    // Each row: a face file, and the name and description screen readers get from it.
    void faceNamesTheButton_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("one line") << QByteArray("<p><b>Point to Point</b></p>") << "Point to Point"
                                  << "";
        // HTML folds the line break and indent in the second paragraph into one space. The second
        // and third paragraphs are then joined by a space to form the description.
        QTest::newRow("lines after the first describe it")
            << QByteArray("<p>Mesh</p><p>Every radio\n  relays</p><p>for the others</p>") << "Mesh"
            << "Every radio relays for the others";
        // QTextDocument keeps a placeholder character where an image stands; the name must leave
        // out both that character and the space after it.
        QTest::newRow("a picture has no words")
            << QByteArray("<p><img src=\"none.png\"/> Point to Multipoint</p>") << "Point to Multipoint"
            << "";
        // An empty file still loads successfully, so it must clear the old name and description
        // and not keep them.
        QTest::newRow("an empty face") << QByteArray() << ""
                                       << "";
    }

    void faceNamesTheButton()
    {
        QFETCH(QByteArray, html);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QTemporaryDir dir;
        const QString face = dir.filePath("face.html");
        QFile file(face);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(html);
        file.close();

        HtmlActionButton button;
        // The starting face fills both name and description, so a stale value would show up in the
        // rows that expect an empty string.
        button.setPlainText("default face\nand its description");
        QCOMPARE(button.accessibleName(), QString("default face"));
        QVERIFY(button.LoadHtml(face));
        QCOMPARE(button.accessibleName(), name);
        QCOMPARE(button.accessibleDescription(), description);
    }

    void groupIsExclusive()
    {
        HtmlRadioButtonGroup group;
        HtmlActionButton a, b, c;
        for (HtmlActionButton *button : {&a, &b, &c})
            group.AddButton(button);
        group.AddButton(&a); // twice is still one member
        QCOMPARE(group.Buttons().size(), 3);
        QSignalSpy aOff(&a, &HtmlActionButton::Deactivated);

        a.Activate();
        QCOMPARE(group.ActivatedButton(), &a);
        b.Activate();
        QVERIFY(!a.IsActivated());
        QVERIFY(b.IsActivated());
        // The displaced member sends its own Deactivated signal, and just once, so listeners on
        // that button learn of the change.
        QCOMPARE(aOff.count(), 1);

        a.resize(100, 60);
        // A user's click must displace the active member just as Activate() does.
        QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(c.IsActivated());
        QVERIFY(!b.IsActivated());
        QCOMPARE(group.ActivatedButton(), &c);

        group.DeactivateAll();
        QCOMPARE(group.ActivatedButton(), nullptr);
    }

    void groupSurvivesDeletedMember()
    {
        HtmlRadioButtonGroup group;
        // Declared after the group, this button is destroyed first, so the group also outlives a
        // member at the end of the test.
        HtmlActionButton kept;
        auto *gone = new HtmlActionButton;
        group.AddButton(gone);
        group.AddButton(&kept);
        // The member is deleted while it is the active one, the harder case: activating the other
        // button must not make the group reach for the deleted pointer.
        gone->Activate();
        delete gone;
        kept.Activate();
        QCOMPARE(group.Buttons().size(), 1);
        QCOMPARE(group.ActivatedButton(), &kept);
    }
};

// The macro supplies main(). The .moc include after it is needed because the Q_OBJECT class is
// defined in this .cpp and not in a header.
PANEKIT_TEST_MAIN(HtmlActionButtonTest)
#include "HtmlActionButtonTest.moc"
