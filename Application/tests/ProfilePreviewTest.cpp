// SPDX-License-Identifier: GPL-3.0-or-later
// The restore set-up page's preview of a profile: the profile's parameters and its
// panel (no role row for a peer), a damaged profile refused with its reason, and the
// list offering only the profiles of the selected radio's model; the back-up page's list
// takes a profile only as the profile store reads it.
#include <tunewright/engine/CloneRules.h>
#include "clone/CloneSteps.h"
#include "DeviceFactory.h"
#include <tunewright/engine/DevicesFound.h>
#include "backup/DownloadSetupContent.h"
#include "FileSelector.h"
#include "frame/HtmlFile.h"
#include "MirelDevice.h"
#include "NavigationContainer.h"
#include "TestRadios.h"
#include "frame/TransitionEvent.h"
#include "backup/UploadFinishContent.h"
#include <tunewright/engine/PortProblem.h>
#include <tunewright/engine/ProfileStore.h>
#include "WizardDriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Builds a radio in memory from an image, with no port involved. macTail becomes the last byte of
// the MAC address, which lets a test tell its radios apart. The result is null when the factory
// makes no MirelDevice from the image, so callers check it.
std::unique_ptr<MirelDevice> Radio(const std::string &part, bool client, char macTail)
{
    std::unique_ptr<MirelDevice> radio(
        dynamic_cast<MirelDevice *>(DeviceFactory::Get().CreateDevice(RadioImage(part, macTail, ' '))));
    // The role is set after creation, and true means client. For the 6680 part numbers the tests
    // pass true as well, yet the preview must show no role.
    if (radio)
        radio->Mode(client);
    return radio;
}

} // namespace

class ProfilePreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void previewShowsTheProfile_data();
    void previewShowsTheProfile();
    void damagedProfileIsRefused();
    void listsOnlyTheRadiosModel();
    void backUpListTakesWhatTheStoreTakes_data();
    void backUpListTakesWhatTheStoreTakes();
};

void ProfilePreviewTest::initTestCase()
{
    QVERIFY(QFile::exists(HtmlFile::Path("EndDevice.html")));
    // The role row the peer panel drops is really in the template.
    const QString html = HtmlFile::Read(HtmlFile::Path("EndDevice.html"));
    // Checked before the two lines below, because finding no %ROLE% after the removal proves
    // nothing unless it was there to begin with.
    QVERIFY(html.contains("%ROLE%"));
    QVERIFY(!CloneSteps::WithoutRoleRow(html).contains("%ROLE%"));
    QVERIFY(!CloneSteps::WithoutRoleRow(html).contains(">Role<"));
}

void ProfilePreviewTest::previewShowsTheProfile_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("client");
    QTest::addColumn<QString>("role"); // empty: no role row
    QTest::addColumn<QString>("title");
    // The title turns the start of the part number round: 6620TQ becomes TQ6620, with the role in
    // front for a server or client.
    QTest::newRow("server") << "6620TQ0200R0101" << false << "Server"
                            << "Server: TQ6620";
    QTest::newRow("client") << "6620PK0200R0101" << true << "Client"
                            << "Client: PK6620";
    // The client flag is set here, but a 6680 is a peer, so the title has no role prefix and the
    // role column stays empty.
    QTest::newRow("peer") << "6680TQ0200R0101" << true << QString() << "TQ6680";
}

void ProfilePreviewTest::previewShowsTheProfile()
{
    QFETCH(QString, part);
    QFETCH(bool, client);
    QFETCH(QString, role);
    QFETCH(QString, title);
    std::unique_ptr<MirelDevice> radio = Radio(part.toStdString(), client, 0x42);
    QVERIFY(radio);
    QString error;
    // Saved in the users' folder because the page below is given no list of radios. With no radio
    // selected, a bare file name is looked up there.
    QVERIFY2(ProfileStore::Save(*radio, ProfileStore::UsersFolder() + "/preview.prf", error), qPrintable(error));

    NavigationContainer container;
    DownloadSetupContent content(container, nullptr, nullptr);
    content.ProfileChanged("preview.prf");
    QVERIFY(content.Profile());
    QCOMPARE(content.Profile()->MacAddress(), radio->MacAddress());
    const QString html = content.DeviceHtml();
    QVERIFY2(html.contains(title), qPrintable(html));
    // The last byte is the 0x42 given to Radio above, so the panel shows this profile's address
    // and not a sample one.
    QVERIFY(html.contains("00 11 22 33 44 42"));
    // A placeholder still in the text was never replaced. For a peer, %ROLE% has to vanish along
    // with its row.
    for (const char *placeholder : {"%ROLE%", "%PARTTITLE%", "%MAC%", "%BAUD%"})
        QVERIFY2(!html.contains(placeholder), placeholder);
    // The angle brackets tie the match to a whole cell text, so the word in a title such as
    // "Server: TQ6620" does not count.
    if (role.isEmpty())
        QVERIFY2(!html.contains(">Role<"), qPrintable(html));
    else
        QVERIFY2(html.contains(">" + role + "<"), qPrintable(html));
}

void ProfilePreviewTest::damagedProfileIsRefused()
{
    QFile file(ProfileStore::UsersFolder() + "/broken.prf");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first line is valid hex and the second is not, so the reader has to reject the file
    // after a good start.
    file.write("00 11 22\nnot a dump\n");
    // Closing flushes the text to disk before the page reads the file.
    file.close();
    NavigationContainer container;
    DownloadSetupContent content(container, nullptr, nullptr);
    content.ProfileChanged("broken.prf");
    QVERIFY(!content.Profile());
    // The message must name the file as well as the reason, so that the user knows which profile
    // was refused.
    QVERIFY2(content.Status().contains("broken.prf") && content.Status().contains("malformed"),
             qPrintable(content.Status()));
}

void ProfilePreviewTest::listsOnlyTheRadiosModel()
{
    // Two 6620 profiles in their model's folder; a 6680 profile in its own folder, another
    // one misplaced among the 6620 profiles, and one loose in the users' folder.
    const QString folder6620 = ProfileStore::ModelFolder("6620");
    const QString folder6680 = ProfileStore::ModelFolder("6680");
    QVERIFY(!folder6620.isEmpty() && !folder6680.isEmpty());
    std::unique_ptr<MirelDevice> server = Radio("6620TQ0200R0101", false, 0x01);
    std::unique_ptr<MirelDevice> client = Radio("6620PK0200R0101", true, 0x02);
    std::unique_ptr<MirelDevice> peer = Radio("6680TQ0200R0101", true, 0x03);
    QVERIFY(server && client && peer);
    QString error;
    // Five files come from three radios. Save writes to whatever path it is given without checking
    // the model, which is what makes the misplaced profile possible.
    for (const auto &save : {std::make_pair(server.get(), folder6620 + "/server.prf"),
                             std::make_pair(client.get(), folder6620 + "/client.prf"),
                             std::make_pair(peer.get(), folder6680 + "/peer.prf"),
                             std::make_pair(peer.get(), folder6620 + "/misplaced.prf"),
                             std::make_pair(server.get(), ProfileStore::UsersFolder() + "/loose.prf")})
        QVERIFY2(ProfileStore::Save(*save.first, save.second, error), qPrintable(error));

    DevicesFound found;
    // release() hands the radio over to the list of found devices, so no unique_ptr may keep it.
    // Its MAC address ends in 0x10, unlike the saved profiles, so the preview cannot be mistaken
    // for the radio itself.
    found.Add(SerialSettings(SerialSettings::unsetPort), Radio("6620PK0200R0101", true, 0x10).release(), true);
    NavigationContainer container;
    DownloadSetupContent content(container, &found, nullptr);
    // misplaced.prf lies in this same folder but is left out, so the list goes by the model inside
    // each file. The TQ and PK variants are both offered, since both are 6620.
    QCOMPARE(content.Selector()->Files(), QStringList({"client.prf", "server.prf"}));
    QCOMPARE(content.Selector()->FullPath(), folder6620);
    QCOMPARE(content.Model(), QString("6620"));
    // A listed profile previews from the model's folder.
    content.Selector()->findChild<QListWidget *>()->setCurrentRow(1);
    QVERIFY2(content.Profile(), qPrintable(content.Status()));
    QCOMPARE(content.Profile()->MacAddress(), server->MacAddress());
    // Named directly, the other model's profile is refused for this radio.
    content.ProfileChanged("misplaced.prf");
    QVERIFY(!content.Profile());
    QVERIFY2(content.Status().contains("misplaced.prf") && content.Status().contains("6680"),
             qPrintable(content.Status()));

    // Entering the page again with a 6680 radio selected lists that model's folder instead.
    found.RemoveAll();
    found.Add(SerialSettings(SerialSettings::unsetPort), Radio("6680TQ0200R0101", true, 0x11).release(), true);
    TransitionEvent back(TransitionEvent::Backward);
    // The page takes up the changed set of radios when it is entered; the folder, the list and the
    // profile are checked after that.
    content.OnEnter(back);
    QCOMPARE(content.Selector()->FullPath(), folder6680);
    QCOMPARE(content.Selector()->Files(), QStringList({"peer.prf"}));
    QVERIFY(!content.Profile());

    // Without a radio nothing is offered, not even the profile loose in the users' folder.
    found.RemoveAll();
    content.OnEnter(back);
    QCOMPARE(content.Model(), QString());
    QCOMPARE(content.Selector()->Files(), QStringList());
}

void ProfilePreviewTest::backUpListTakesWhatTheStoreTakes_data()
{
    // The kind both chooses the branch that prepares the path and names the file, as in folder.prf
    // or pipe.prf.
    QTest::addColumn<QString>("kind");
    QTest::newRow("usable profile") << "usable";
    QTest::newRow("not a dump") << "malformed";
    QTest::newRow("part number of no model") << "unknownModel";
    QTest::newRow("a folder named like a profile") << "folder";
    QTest::newRow("a named pipe, which would never end a read") << "pipe";
}

void ProfilePreviewTest::backUpListTakesWhatTheStoreTakes()
{
    QFETCH(QString, kind);
    const QString folder = ProfileStore::UsersFolder();
    std::unique_ptr<MirelDevice> radio = Radio("6620TQ0200R0101", true, 0x21);
    QVERIFY(radio);
    QString error;
    QVERIFY2(ProfileStore::Save(*radio, folder + "/good.prf", error), qPrintable(error));
    const QString name = kind + ".prf";
    const QString path = folder + "/" + name;
    // Clears what an interrupted run may have left: the first call removes a file or a pipe, the
    // second a folder. mkfifo would fail if the path already existed.
    QFile::remove(path);
    QDir(path).removeRecursively();
    if (kind == "usable") {
        QVERIFY2(ProfileStore::Save(*radio, path, error), qPrintable(error));
    } else if (kind == "malformed") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file closes when this branch ends and QFile is destroyed, so the text is on disk
        // before the store loads it.
        file.write("00 11 22\nnot a dump\n");
    } else if (kind == "unknownModel") {
        // A whole dump whose part number ("6620TQ") became "1234XX".
        QString dump = static_cast<QString>(*radio);
        // These are the ASCII codes of "6620TQ" in hex. If the dump were laid out differently, the
        // replacement would change nothing and the file would still be a usable profile.
        QVERIFY(dump.contains("36 36 32 30 54 51"));
        // Six bytes replace six bytes, so the dump keeps its length and only the part number can
        // be the reason for a refusal.
        dump.replace("36 36 32 30 54 51", "31 32 33 34 58 58");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(dump.toLatin1());
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // The store's own answer is the measure here: the page must give the same reason, and the same
    // memory if the profile is accepted.
    const ProfileStore::LoadResult store = ProfileStore::Load(path);

    NavigationContainer container;
    UploadFinishContent content(container, nullptr, nullptr);
    auto *typed = content.Selector()->findChild<QLineEdit *>();
    QVERIFY(typed);
    // setText does not emit editingFinished, which QLineEdit sends when the user presses Enter or
    // leaves the field, so it is emitted by hand.
    auto choose = [&](const QString &file) {
        typed->setText(file);
        emit typed->editingFinished();
    };
    // A usable profile first: a refused one after it must not leave it as the page's profile.
    choose("good.prf");
    QVERIFY(content.ProfileDevice());
    choose(name);
    QCOMPARE(content.ProfileRefusal(), store.reason);
    if (store.device) {
        QVERIFY(content.ProfileDevice());
        QCOMPARE(content.ProfileDevice()->Memory(), store.device->Memory());
        // A profile is a file, on no port.
        QVERIFY(!PortProblem::HasPort(content.ProfileDevice().get()));
    } else {
        // Keeps the usable row from passing through the refusal branch if the store ever stopped
        // accepting a good profile.
        QVERIFY(kind != "usable");
        QVERIFY2(store.reason.contains(name), qPrintable(store.reason));
        QVERIFY(!content.ProfileDevice());
    }
    // Removes the odd entry so that later rows do not find it in the shared folder. A failed check
    // returns before this point, which is why the same clearing is done at the start.
    QFile::remove(path);
    QDir(path).removeRecursively();
}

WIZARD_TEST_MAIN(ProfilePreviewTest)

#include "ProfilePreviewTest.moc"
