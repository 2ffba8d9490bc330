// SPDX-License-Identifier: GPL-3.0-or-later
// Profile files: the per-model folders, the reasons a file is refused, and the
// whole-file replacement on write.
#include "DeviceFactory.h"
#include "FullDisk.h"
#include "MirelDevice.h"
#include <tunewright/engine/ProfileStore.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace {

// Every profile folder of these tests lies in a private data folder.
class StoreEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { qputenv("TUNEWRIGHT_DATA_DIR", dir.filePath("data").toUtf8()); }
    QTemporaryDir dir;
};

::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new StoreEnvironment);

// A radio of the part number `part` whose every byte differs, including 0x00 and 0xFF.
std::unique_ptr<MirelDevice> Radio(const std::string &part, char macTail = 0x01)
{
    std::vector<char> image(256);
    for (int i = 0; i < 256; ++i)
        image[i] = static_cast<char>(255 - i);
    std::copy(part.begin(), part.end(), image.begin() + 0x90);
    const char mac[] = {0x00, 0x11, 0x22, 0x33, 0x44, macTail};
    std::copy(mac, mac + 6, image.begin() + 0x80);
    return std::unique_ptr<MirelDevice>(dynamic_cast<MirelDevice *>(DeviceFactory::Get().CreateDevice(image)));
}

bool Write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray DumpOf(MirelDevice &device)
{
    return static_cast<QString>(device).toLatin1();
}

class ProfileStoreTest : public ::testing::Test
{
protected:
    QString Path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(ProfileStoreTest, SavedProfileReadsBackAsTheSameRadio)
{
    std::unique_ptr<MirelDevice> radio = Radio("6620TQ0200R0101");
    ASSERT_TRUE(radio);
    QString error;
    ASSERT_TRUE(ProfileStore::Save(*radio, Path("a.prf"), error)) << error.toStdString();
    // The same bytes DumpRaw writes: portwise and the wizard share one format.
    radio->DumpRaw(Path("raw.prf").toStdString());
    EXPECT_EQ(Read(Path("a.prf")), Read(Path("raw.prf")));

    ProfileStore::LoadResult loaded = ProfileStore::Load(Path("a.prf"), "6620");
    ASSERT_TRUE(loaded.device) << loaded.reason.toStdString();
    EXPECT_EQ(loaded.problem, ProfileStore::Problem::prNone);
    EXPECT_TRUE(loaded.reason.isEmpty());
    EXPECT_EQ(DumpOf(*loaded.device), DumpOf(*radio));
    EXPECT_EQ(loaded.device->Family(), "TQ6620");
}

TEST_F(ProfileStoreTest, DamagedOrForeignProfilesAreRefusedWithTheirReason)
{
    std::unique_ptr<MirelDevice> radio = Radio("6620TQ0200R0101");
    std::unique_ptr<MirelDevice> unknown = Radio("1234XY0200R0101");
    ASSERT_TRUE(radio);
    const QByteArray good = DumpOf(*radio);
    const QList<QByteArray> rows = good.split('\n');
    QByteArray fifteenRows;
    for (int i = 0; i < 15; ++i)
        fifteenRows += rows[i] + '\n';
    QByteArray shortRow = good;
    shortRow.remove(good.indexOf('\n') - 4 - 16 - 3, 3); // one pair less in the first row
    QByteArray notHex = good;
    notHex[3] = 'z';
    QByteArray unknownDump;
    {
        // A dump whose part number no model claims (the factory gives no device for it).
        std::vector<char> image(256, char(0x41));
        const std::string part = "1234XY";
        std::copy(part.begin(), part.end(), image.begin() + 0x90);
        for (int row = 0; row < 16; ++row) {
            for (int i = 0; i < 16; ++i)
                unknownDump += QByteArray::number(uchar(image[row * 16 + i]), 16).rightJustified(2, '0') + ' ';
            unknownDump += "    AAAAAAAAAAAAAAAA\n";
        }
    }
    ASSERT_TRUE(Write(Path("fifteen.prf"), fifteenRows));
    ASSERT_TRUE(Write(Path("shortrow.prf"), shortRow));
    ASSERT_TRUE(Write(Path("nothex.prf"), notHex));
    ASSERT_TRUE(Write(Path("text.prf"), "hello\n"));
    ASSERT_TRUE(Write(Path("empty.prf"), ""));
    ASSERT_TRUE(Write(Path("unknown.prf"), unknownDump));
    ASSERT_TRUE(Write(Path("large.prf"), QByteArray(64 * 1024, 'a')));
    ASSERT_TRUE(Write(Path("good.prf"), good));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.prf"));

    struct Row
    {
        const char *file;
        const char *model;
        ProfileStore::Problem problem;
        const char *mentions;
    };
    const Row table[] = {
        {"missing.prf", "", ProfileStore::Problem::prMissing, "does not exist"},
        {"folder.prf", "", ProfileStore::Problem::prUnreadable, "cannot be read"},
        {"large.prf", "", ProfileStore::Problem::prTooLarge, "too large"},
        {"fifteen.prf", "", ProfileStore::Problem::prMalformed, "16 rows of 16"},
        {"shortrow.prf", "", ProfileStore::Problem::prMalformed, "16 rows of 16"},
        {"nothex.prf", "", ProfileStore::Problem::prMalformed, "malformed"},
        {"text.prf", "", ProfileStore::Problem::prMalformed, "malformed"},
        {"empty.prf", "", ProfileStore::Problem::prMalformed, "malformed"},
        {"unknown.prf", "", ProfileStore::Problem::prUnknownModel, "1234"},
        // Models are named as people know them, not by the digits the radio stores.
        {"good.prf", "6680", ProfileStore::Problem::prWrongModel, "of model TQ6620, not of this radio's model TQ6680"},
        {"good.prf", "318", ProfileStore::Problem::prWrongModel, "of model TQ6620, not of this radio's model WN318"},
        {"good.prf", "5530", ProfileStore::Problem::prWrongModel, "of model TQ6620, not of this radio's model HJ5530"},
    };
    for (const Row &row : table) {
        const ProfileStore::LoadResult result = ProfileStore::Load(Path(row.file), row.model);
        EXPECT_FALSE(result.device) << row.file;
        EXPECT_EQ(result.problem, row.problem) << row.file << " " << row.model;
        EXPECT_TRUE(result.reason.contains(Path(row.file))) << result.reason.toStdString();
        EXPECT_TRUE(result.reason.contains(row.mentions)) << result.reason.toStdString();
    }
    // Lower-case, upper-case and CR-LF dumps are still the same profile.
    ASSERT_TRUE(Write(Path("upper.prf"), good.toUpper()));
    QByteArray crlf = good;
    crlf.replace("\n", "\r\n");
    ASSERT_TRUE(Write(Path("crlf.prf"), crlf));
    for (const char *name : {"good.prf", "upper.prf", "crlf.prf"}) {
        const ProfileStore::LoadResult result = ProfileStore::Load(Path(name), "6620");
        ASSERT_TRUE(result.device) << name << ": " << result.reason.toStdString();
        EXPECT_EQ(result.device->MacAddress(), radio->MacAddress()) << name;
    }
}

// A profile folder as a list shows it: every profile of the model, the unusable ones with
// what is wrong; other models' profiles, other files, folders and pipes left out.
TEST_F(ProfileStoreTest, ListingNamesEveryProfileOfTheModelWithItsProblem)
{
    std::unique_ptr<MirelDevice> radio = Radio("6620TQ0200R0101");
    std::unique_ptr<MirelDevice> peer = Radio("6680TQ0200R0101");
    ASSERT_TRUE(radio && peer);
    const QByteArray good = DumpOf(*radio);
    QByteArray padded; // blanks after every row and a tab before the text column
    for (const QByteArray &row : good.split('\n')) {
        if (!row.isEmpty())
            padded += row.left(47) + '\t' + row.mid(52) + "   \n";
    }
    QByteArray damaged = good;
    damaged.remove(good.indexOf('\n') - 4 - 16 - 3, 3);
    QByteArray unknown = good; // the part number "1234TQ...", which no model claims
    ASSERT_GE(unknown.indexOf("36 36 32 30"), 0);
    unknown.replace(unknown.indexOf("36 36 32 30"), 11, "31 32 33 34");
    ASSERT_TRUE(Write(Path("good.prf"), good));
    ASSERT_TRUE(Write(Path("Padded.PRF"), padded));
    ASSERT_TRUE(Write(Path("damaged.prf"), damaged));
    ASSERT_TRUE(Write(Path("large.prf"), QByteArray(64 * 1024, 'a')));
    ASSERT_TRUE(Write(Path("words.prf"), "not a profile\n"));
    ASSERT_TRUE(Write(Path("unknown.prf"), unknown));
    ASSERT_TRUE(Write(Path("peer.prf"), DumpOf(*peer)));
    ASSERT_TRUE(Write(Path("notes.txt"), good));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.prf"));
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.prf")).constData(), 0600), 0);

    struct Row
    {
        const char *file;
        ProfileStore::Problem problem;
        const char *mentions; // in the detail
    };
    const Row expected[] = {
        {"damaged.prf", ProfileStore::Problem::prMalformed, "16 rows of 16 hexadecimal pairs"},
        {"good.prf", ProfileStore::Problem::prNone, ""},
        {"large.prf", ProfileStore::Problem::prTooLarge, "too large"},
        {"Padded.PRF", ProfileStore::Problem::prNone, ""},
        {"unknown.prf", ProfileStore::Problem::prUnknownModel, "not of a known radio model"},
        {"words.prf", ProfileStore::Problem::prMalformed, "malformed"},
    };
    const QList<ProfileStore::Listing> listing = ProfileStore::List(dir.path(), "6620");
    ASSERT_EQ(listing.size(), int(std::size(expected)));
    for (int i = 0; i < listing.size(); ++i) {
        const Row &row = expected[i];
        const ProfileStore::Listing &entry = listing[i];
        EXPECT_EQ(entry.name, row.file);
        EXPECT_EQ(entry.problem, row.problem) << row.file;
        EXPECT_EQ(entry.Usable(), row.problem == ProfileStore::Problem::prNone) << row.file;
        EXPECT_TRUE(entry.detail.contains(row.mentions)) << row.file << ": " << entry.detail.toStdString();
        // The list shows the name once; the detail does not repeat the path.
        EXPECT_FALSE(entry.detail.contains(dir.path())) << entry.detail.toStdString();
    }
    // Without a model every profile is listed, the peer's included.
    QStringList all;
    for (const ProfileStore::Listing &entry : ProfileStore::List(dir.path()))
        all << entry.name;
    EXPECT_EQ(all, QStringList(
                       {"damaged.prf", "good.prf", "large.prf", "Padded.PRF", "peer.prf", "unknown.prf", "words.prf"}));
    EXPECT_TRUE(ProfileStore::List(Path("no-such-folder")).isEmpty());
    EXPECT_TRUE(ProfileStore::List(QString()).isEmpty());
}

TEST_F(ProfileStoreTest, ModelFoldersLieBelowTheUsersFolderAndNowhereElse)
{
    const QString users = ProfileStore::UsersFolder();
    EXPECT_TRUE(users.endsWith("/Configuration/Users"));
    EXPECT_TRUE(users.startsWith(QString::fromLocal8Bit(qgetenv("TUNEWRIGHT_DATA_DIR"))));
    EXPECT_TRUE(QFileInfo(users).isDir());
    EXPECT_EQ(ProfileStore::ModelFolder("6620"), users + "/6620");
    EXPECT_TRUE(QFileInfo(users + "/6620").isDir());
    // TQ6620 and PK6620 radios share a folder because both report the model 6620.
    std::unique_ptr<MirelDevice> tq = Radio("6620TQ0200R0101");
    std::unique_ptr<MirelDevice> pk = Radio("6620PK0200R0101");
    ASSERT_TRUE(tq && pk);
    EXPECT_EQ(ProfileStore::ModelFolder(QString::fromStdString(tq->Model())),
              ProfileStore::ModelFolder(QString::fromStdString(pk->Model())));
    // The model text comes from a radio's memory: it never leads out of the users' folder.
    for (const char *model : {"", "..", "../x", "a/b", "66 0", "6.20"}) {
        EXPECT_FALSE(ProfileStore::IsSafeModel(model)) << model;
        EXPECT_EQ(ProfileStore::ModelFolder(model), QString()) << model;
    }
}

TEST_F(ProfileStoreTest, FileNamesAndTargets)
{
    const std::vector<char> mac = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    EXPECT_EQ(ProfileStore::FileNameFor("", mac).toLower(), "001a2b3c4d5e.prf");
    EXPECT_EQ(ProfileStore::FileNameFor("bench", mac), "bench.prf");
    EXPECT_EQ(ProfileStore::FileNameFor("bench.prf", mac), "bench.prf");
    EXPECT_EQ(ProfileStore::FileNameFor("bench.v2", mac), "bench.v2.prf");
    for (const char *name : {"", " ", ".", "..", "../up.prf", "a/b.prf", "a\\b.prf"})
        EXPECT_FALSE(ProfileStore::IsSafeFileName(name)) << name;
    EXPECT_TRUE(ProfileStore::IsSafeFileName("bench 1.prf"));

    QString error;
    ASSERT_TRUE(Write(Path("there.prf"), "x"));
    EXPECT_TRUE(ProfileStore::CheckTarget(Path("new.prf"), false, error));
    EXPECT_FALSE(ProfileStore::CheckTarget(Path("there.prf"), false, error));
    EXPECT_TRUE(error.contains("there.prf"));
    EXPECT_TRUE(ProfileStore::CheckTarget(Path("there.prf"), true, error));
    EXPECT_FALSE(ProfileStore::CheckTarget(Path("no/such/x.prf"), true, error));
    EXPECT_TRUE(error.contains("folder"));
}

TEST_F(ProfileStoreTest, AFailedWriteLeavesTheFormerProfileWhole)
{
    std::unique_ptr<MirelDevice> first = Radio("6620TQ0200R0101", 0x01);
    std::unique_ptr<MirelDevice> second = Radio("6620TQ0200R0101", 0x02);
    ASSERT_TRUE(first && second);
    QString error;
    ASSERT_TRUE(ProfileStore::Save(*first, Path("p.prf"), error));
    const QByteArray before = Read(Path("p.prf"));

    // A disk that fills up half-way through the new profile (a file size limit stands in for it):
    // the old profile stays as it was and no temporary file is left behind.
    const bool written = WithDiskFullAfter(100, [&] { return ProfileStore::Save(*second, Path("p.prf"), error); });
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains("p.prf")) << error.toStdString();
    EXPECT_EQ(Read(Path("p.prf")), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.prf"});

    // A successful save replaces it whole.
    ASSERT_TRUE(ProfileStore::Save(*second, Path("p.prf"), error)) << error.toStdString();
    EXPECT_EQ(Read(Path("p.prf")), DumpOf(*second));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.prf"});
}

} // namespace
