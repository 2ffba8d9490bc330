// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActionButton.h"
#include "BaseWizardPage.h"
#include "HelpTextEdit.h"
#include "HtmlActionButton.h"
#include "InformationComboBox.h"
#include "InformationLabel.h"
#include "PanekitTestMain.h"

#include <QPushButton>
#include <functional>

// Counts how often each slot was reached and with what.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
    // Real indexes start at 0, so -1 means that no index has arrived yet.
    int lastIndex = -1;
public slots:
    // It takes no argument, so Qt can connect it both to signals without arguments and to one that
    // carries an index.
    void OnActivated() { ++calls; }
    void OnIndex(int index)
    {
        ++calls;
        lastIndex = index;
    }
};

// One way of registering a slot on a Panekit widget and of firing the signal behind it.
struct Target
{
    // Takes the receiver and a bare signature such as "OnActivated()", without the SLOT() macro,
    // and returns whether the slot was connected.
    std::function<bool(QObject *, const std::string &)> registerSlot;
    // Must raise the signal on each call, including repeated ones, because registration() fires a
    // target twice and counts deliveries.
    std::function<void()> fire;
};

// Checks registration of slots by name across several widgets with one shared test. MakeTarget()
// turns a kind such as "home" or "combo" into a pair of functions, so registration() needs no
// knowledge of the widget behind them. Those functions hold raw pointers to widgets owned by
// m_owner, so a Target must not be used after cleanup() has run. The later tests cover what the
// shared one cannot: the index delivered, unregistering, help sent on hover, and a receiver that
// dies early.
class SlotRegistrationTest : public QObject
{
    Q_OBJECT

    Target MakeTarget(const QString &kind)
    {
        if (kind == "home" || kind == "left" || kind == "right") {
            auto *frame = new BaseWizardPage(m_owner.get());
            // Home and Left are enabled, and Left is shown, before the click because a disabled
            // button ignores mouse events. Right is used in its default state.
            frame->EnableHome(true);
            frame->LeftEnabled(true);
            frame->ShowLeft(true);
            const char *name = kind == "home" ? "homeBtn" : kind == "left" ? "leftBtn" : "rightBtn";
            // The lookup needs both the object name and the type to match and gives null
            // otherwise, so these names must stay in step with BaseWizardPage.
            auto *button = frame->findChild<QPushButton *>(name);
            Target t;
            if (kind == "home")
                t.registerSlot = [frame](QObject *r, const std::string &s) {
                    return frame->RegisterHomeActivate(r, s);
                };
            else if (kind == "left")
                t.registerSlot = [frame](QObject *r, const std::string &s) {
                    return frame->RegisterLeftActivate(r, s);
                };
            else
                t.registerSlot = [frame](QObject *r, const std::string &s) {
                    return frame->RegisterRightActivate(r, s);
                };
            t.fire = [button] { QTest::mouseClick(button, Qt::LeftButton); };
            return t;
        }
        if (kind == "html") {
            auto *button = new HtmlActionButton(m_owner.get());
            button->Flag(true);
            return {[button](QObject *r, const std::string &s) { return button->RegisterActivated(r, s); },
                    [button] {
                        // Activate() is silent on a button already on. Turning it off first makes
                        // each firing send exactly one Activated signal.
                        button->Deactivate();
                        button->Activate();
                    }};
        }
        if (kind == "htmlOff") {
            auto *button = new HtmlActionButton(m_owner.get());
            return {[button](QObject *r, const std::string &s) { return button->RegisterDeactivated(r, s); },
                    [button] {
                        // The reverse order of the "html" case: the button has to be on before
                        // Deactivate() has anything to report.
                        button->Activate();
                        button->Deactivate();
                    }};
        }
        if (kind == "action") {
            auto *button = new ActionButton(m_owner.get());
            return {[button](QObject *r, const std::string &s) { return button->RegisterActivated(r, s); },
                    [button] { button->click(); }};
        }
        // Any kind not handled above ends up here, so a misspelt kind is tested as a combo box.
        auto *combo = new InformationComboBox(true, m_owner.get());
        for (const char *item : {"a", "b", "c"})
            combo->AddItem(item);
        // The index must really change for a signal to be sent. From 0 the first firing selects 2,
        // the second selects 1, and a third would go back to 2.
        return {[combo](QObject *r, const std::string &s) { return combo->RegisterIndexChanged(r, s); },
                [combo] { combo->CurrentIndex(combo->CurrentIndex() == 2 ? 1 : 2); }};
    }

private slots:
    // QtTest calls init() before and cleanup() after each test function and each data row, so
    // every row gets a fresh parent widget.
    void init() { m_owner.reset(new QWidget); }
    void cleanup() { m_owner.reset(); }

    void registration_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<bool>("connects");

        const QStringList kinds{"home", "left", "right", "html", "htmlOff", "action"};
        for (const QString &kind : kinds) {
            const QByteArray k = kind.toLatin1();
            // The kind is put in front of the row name to keep it unique, as in "home exact" and
            // "left exact".
            QTest::newRow(k + " exact") << kind << "OnActivated()" << true;
            // Signatures are normalised before lookup, as Qt's SLOT() does.
            QTest::newRow(k + " spaced") << kind << " OnActivated ( ) " << true;
            QTest::newRow(k + " unknown") << kind << "NoSuchSlot()" << false;
            // Without parentheses the text is only a name, not a method signature, so the lookup
            // must fail.
            QTest::newRow(k + " no parens") << kind << "OnActivated" << false;
            QTest::newRow(k + " empty") << kind << "" << false;
            // A slot wanting an argument the signal does not carry cannot be connected.
            QTest::newRow(k + " needs arg") << kind << "OnIndex(int)" << false;
        }
        QTest::newRow("combo int") << "combo"
                                   << "OnIndex(int)" << true;
        // Qt lets a slot take fewer arguments than the signal carries; the index is simply
        // dropped.
        QTest::newRow("combo fewer args") << "combo"
                                          << "OnActivated()" << true;
        QTest::newRow("combo wrong type") << "combo"
                                          << "OnIndex(QString)" << false;
        QTest::newRow("combo unknown") << "combo"
                                       << "Missing(int)" << false;
    }

    void registration()
    {
        QFETCH(QString, kind);
        QFETCH(QString, slot);
        QFETCH(bool, connects);

        Receiver receiver;
        Target target = MakeTarget(kind);
        QCOMPARE(target.registerSlot(&receiver, slot.toStdString()), connects);
        target.fire();
        // The return value alone is not enough: a refused slot must also stay uncalled, and an
        // accepted one must really be reached.
        QCOMPARE(receiver.calls > 0, connects);

        if (connects) {
            // Registering again keeps one connection: one delivery per signal.
            QVERIFY(target.registerSlot(&receiver, slot.toStdString()));
            // The first firing has already been counted, so the counter restarts; a duplicate
            // connection would now show up as 2.
            receiver.calls = 0;
            target.fire();
            QCOMPARE(receiver.calls, 1);
        }
    }

    void nullReceiverIsRefused()
    {
        for (const char *kind : {"home", "html", "action", "combo"}) {
            Target target = MakeTarget(kind);
            QVERIFY2(!target.registerSlot(nullptr, "OnActivated()"), kind);
            // Firing after the refusal shows that no half-made connection to the null receiver was
            // left behind.
            target.fire();
        }
    }

    void comboReportsNewIndex()
    {
        Receiver receiver;
        InformationComboBox combo(false);
        // The three items go in as QString, std::string and a literal, to exercise each accepted
        // argument type.
        combo.AddItem(QString("zero"));
        combo.AddItem(std::string("one"));
        combo.AddItem("two");
        QVERIFY(combo.RegisterIndexChanged(&receiver, "OnIndex(int)"));
        combo.CurrentIndex(2);
        QCOMPARE(receiver.lastIndex, 2);
        QCOMPARE(combo.CurrentIndex(), 2);
        QVERIFY(combo.UnregisterIndexChanged(&receiver, "OnIndex(int)"));
        combo.CurrentIndex(1);
        // The combo box has moved to 1, but the receiver still holds 2 from before it was
        // unregistered.
        QCOMPARE(receiver.lastIndex, 2);
    }

    void hoverSendsHelpToReceiver()
    {
        HelpTextEdit pane;
        InformationLabel label(" Baud Rate:", true);
        HelpResources help;
        help.InsertText("Baud Rate:", "\n\nSpeed of the <serial> link");
        label.Info(help);

        // The slot name exists but its argument type differs, so the signature is not found and
        // registration is refused.
        QVERIFY(!label.RegisterReceiver(&pane, "InsertHelp(QString)"));
        QVERIFY(!label.RegisterReceiver(nullptr, "InsertHelp(HelpResources)"));
        QVERIFY(label.RegisterReceiver(&pane, "InsertHelp(HelpResources)"));

        // Sending the Enter event directly stands in for the mouse moving over the label, so
        // neither a shown window nor a real pointer is needed.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&label, &enter);
        QCOMPARE(pane.Shown().Title(), QString("Baud Rate:"));
        QVERIFY(pane.toPlainText().contains("Speed of the <serial> link"));

        QVERIFY(label.UnregisterReceiver(&pane, "InsertHelp(HelpResources)"));
        // The pane is emptied first, so text found after the second hover could only come from a
        // connection still in place.
        pane.clear();
        QApplication::sendEvent(&label, &enter);
        QVERIFY(pane.toPlainText().isEmpty());
    }

    void receiverDeletedBeforeHover()
    {
        InformationComboBox combo(true);
        // Created on the heap so that it can be deleted while the combo box still lives.
        auto *pane = new HelpTextEdit;
        QVERIFY(combo.RegisterReceiver(pane, "InsertHelp(HelpResources)"));
        delete pane;
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&combo, &enter); // must not touch the deleted pane
        // Deleting the pane has already ended its registration, so there is nothing left to remove
        // and the call returns false.
        QVERIFY(!combo.UnregisterReceiver(pane, "InsertHelp(HelpResources)"));
    }

private:
    // Parent of the widgets made by MakeTarget(); resetting it deletes them too.
    std::unique_ptr<QWidget> m_owner;
};

PANEKIT_TEST_MAIN(SlotRegistrationTest)
#include "SlotRegistrationTest.moc"
