// SPDX-License-Identifier: GPL-3.0-or-later
// The one file writer: modes, whole-file replacement, and refusals of links, of folders
// that are links or open to other users, with the path named in the reason.
#include "SafeFile.h"
#include "TestEnvironment.h"
#include "Utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, so a link reports its own mode and not its target's. The mask drops the file type
// but keeps the setuid, setgid and sticky bits with the permissions. A path that can't be examined
// gives 0, which matches none of the modes expected here.
mode_t Mode(const QString &path)
{
    struct stat st
    {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// The marker text tells a file that can't be opened from one that is empty.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes with plain QFile, not SafeFile, to set up what SafeFile will meet. The mode of a new file
// depends on the umask, so tests that care about it call chmod afterwards. The file is closed, and
// so flushed, on return.
void Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A data folder of its own and, beside it, a place that must never change.
class SafeFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(top.isValid());
        before = qgetenv("TUNEWRIGHT_DATA_DIR");
        // Only the path is set. The folder is left unmade, so that a test can see with which mode
        // the program creates it.
        data = top.path() + "/data";
        outside = top.path() + "/outside";
        ASSERT_TRUE(QDir().mkpath(outside));
        qputenv("TUNEWRIGHT_DATA_DIR", data.toUtf8());
        Put(outside + "/victim", "precious\n");
    }
    // Puts back the shared data folder for the tests that run after this one.
    void TearDown() override { qputenv("TUNEWRIGHT_DATA_DIR", before); }

    void ExpectOutsideUntouched()
    {
        EXPECT_EQ(Read(outside + "/victim"), QByteArray("precious\n"));
        // Hidden entries are listed too, so a temporary file with a leading dot would also show up
        // as a change.
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"victim"});
    }

    // Each test has its own fixture object, so the tree is new for each and is deleted along with
    // it.
    QTemporaryDir top;
    QByteArray before;
    QString data;
    QString outside;
};

TEST_F(SafeFileTest, FoldersAre0700AndFiles0600)
{
    // One call creates three levels: the data folder, Configuration and Users. Each is checked,
    // because a parent made in passing could get a wider mode than the last one.
    const QString folder = Utilities::FindWritable("Configuration/Users");
    EXPECT_EQ(Mode(data), 0700u);
    EXPECT_EQ(Mode(data + "/Configuration"), 0700u);
    EXPECT_EQ(Mode(folder), 0700u);
    QString error;
    ASSERT_TRUE(SafeFile::Write(folder + "/a.prf", "image\n", error)) << error.toStdString();
    EXPECT_EQ(Mode(folder + "/a.prf"), 0600u);
    // The descriptor belongs to the caller, who must close it. A negative value means failure,
    // with the reason in error.
    const int fd = SafeFile::CreateNew(folder + "/b.txt", error);
    ASSERT_GE(fd, 0) << error.toStdString();
    ::close(fd);
    EXPECT_EQ(Mode(folder + "/b.txt"), 0600u);
    const int log = SafeFile::OpenAppend(folder + "/c.log", error);
    ASSERT_GE(log, 0) << error.toStdString();
    ::close(log);
    EXPECT_EQ(Mode(folder + "/c.log"), 0600u);
}

TEST_F(SafeFileTest, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile)
{
    const QString folder = Utilities::FindWritable("Backups");
    QString error;
    // The old text is 16 bytes and the new one 4, so writing over it in place would leave a tail
    // for the content check to find.
    Put(folder + "/p.prf", "old old old old\n");
    // Starts from 0644 so that 0600 at the end proves the old file's mode is not carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "/p.prf").constData(), 0644), 0);
    ASSERT_TRUE(SafeFile::Write(folder + "/p.prf", "new\n", error)) << error.toStdString();
    EXPECT_EQ(Read(folder + "/p.prf"), QByteArray("new\n"));
    EXPECT_EQ(Mode(folder + "/p.prf"), 0600u);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"p.prf"});
}

// Every way of planting a link: at the file (dangling or to an existing file), and at the
// folder (the folder itself, or a folder above it inside the data folder).
TEST_F(SafeFileTest, NothingIsWrittenThroughALink)
{
    struct Case
    {
        const char *what;
        const char *file;
        // The link, file and refused paths are relative to the data folder, while target is
        // appended to the outside folder. In the Logs row data/Logs points at outside itself, so a
        // followed link would put x.log beside the victim.
        const char *link;
        const char *target;
        const char *refused;
    };
    const Case cases[] = {
        {"dangling link at the file", "Backups/x.prf", "Backups/x.prf", "/new", "Backups/x.prf"},
        {"link at the file to a file", "Backups/x.prf", "Backups/x.prf", "/victim", "Backups/x.prf"},
        {"the folder is a link", "Logs/x.log", "Logs", "", "Logs"},
        {"a folder above is a link", "Configuration/System/WN318/x.prf", "Configuration", "", "Configuration"},
    };
    for (const Case &c : cases) {
        // Clears the link of the round before; the removal deletes a link itself and not what it
        // points to. The data folder is then made again, empty.
        QDir(data).removeRecursively();
        Utilities::FindWritable(".");
        const QString link = data + "/" + c.link;
        // Makes only the folder that holds the link. The link's own name must stay free, or
        // creating the link fails.
        QDir().mkpath(QFileInfo(link).path());
        ASSERT_TRUE(QFile::link(outside + c.target, link)) << c.what;
        const QString path = data + "/" + c.file;

        QString error;
        EXPECT_FALSE(SafeFile::Write(path, "secret key\n", error)) << c.what;
        EXPECT_TRUE(error.contains(data + "/" + c.refused)) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(error.contains("link")) << c.what << ": " << error.toStdString();
        // Cleared before each call, so that the next check can't pass on the message of the call
        // before.
        error.clear();
        EXPECT_LT(SafeFile::CreateNew(path, error), 0) << c.what;
        EXPECT_TRUE(error.contains(data + "/" + c.refused)) << c.what << ": " << error.toStdString();
        error.clear();
        EXPECT_LT(SafeFile::OpenAppend(path, error), 0) << c.what;
        EXPECT_TRUE(error.contains(data + "/" + c.refused)) << c.what << ": " << error.toStdString();
        // Folders are not made through the link either.
        Utilities::FindWritable(QFileInfo(c.file).path());
        ExpectOutsideUntouched();
    }
}

TEST_F(SafeFileTest, FolderOthersMayWriteToIsRefused)
{
    const QString folder = top.path() + "/shared";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Anyone may create files here, as in a shared temporary folder. The sticky bit stops others
    // from deleting them but must not make the folder acceptable.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    QString error;
    EXPECT_FALSE(SafeFile::Write(folder + "/summary.html", "<p/>", error));
    EXPECT_TRUE(error.contains(folder)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "/summary.html"));
    // Looks at hidden names as well: the refusal has to come before even a temporary file is made.
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(SafeFileTest, CreateNewNeverOpensAnExistingFile)
{
    const QString folder = Utilities::FindWritable("Logs");
    Put(folder + "/dump.txt", "first crash\n");
    QString error;
    EXPECT_LT(SafeFile::CreateNew(folder + "/dump.txt", error), 0);
    EXPECT_TRUE(error.contains(folder + "/dump.txt")) << error.toStdString();
    // The first content must survive whole, neither cut to nothing nor added to.
    EXPECT_EQ(Read(folder + "/dump.txt"), QByteArray("first crash\n"));
}

TEST_F(SafeFileTest, AppendRefusesOtherNamesAndTightensItsFile)
{
    const QString folder = Utilities::FindWritable("Logs");
    // A hard link (where the system allows one) is another name for someone's file.
    Put(folder + "/own.log", "line\n");
    // A file of one's own with too wide a mode is accepted and narrowed to 0600, not refused.
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "/own.log").constData(), 0644), 0);
    QString error;
    const int fd = SafeFile::OpenAppend(folder + "/own.log", error);
    ASSERT_GE(fd, 0) << error.toStdString();
    EXPECT_TRUE(SafeFile::WriteAll(fd, "more\n", 5));
    ::close(fd);
    EXPECT_EQ(Read(folder + "/own.log"), QByteArray("line\nmore\n"));
    EXPECT_EQ(Mode(folder + "/own.log"), 0600u);

    // The victim now has two names, so appending to hard.log would change the file outside. Where
    // the system won't make the link, this part is skipped.
    if (::link(QFile::encodeName(outside + "/victim").constData(),
               QFile::encodeName(folder + "/hard.log").constData()) == 0) {
        EXPECT_LT(SafeFile::OpenAppend(folder + "/hard.log", error), 0);
        EXPECT_TRUE(error.contains(folder + "/hard.log")) << error.toStdString();
    }
    // Opening a pipe for writing normally waits until someone reads it, and nobody does here. The
    // call must come back with a refusal; a test that hangs at this point is a failure too.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/pipe.log").constData(), 0600), 0);
    EXPECT_LT(SafeFile::OpenAppend(folder + "/pipe.log", error), 0);
    EXPECT_TRUE(error.contains(folder + "/pipe.log")) << error.toStdString();
    ExpectOutsideUntouched();
}

TEST_F(SafeFileTest, TightenMakesEverythingPrivateButLeavesLinksAlone)
{
    ASSERT_TRUE(QDir().mkpath(data + "/Backups/old"));
    ASSERT_EQ(::chmod(QFile::encodeName(data + "/Backups").constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(data + "/Backups/old").constData(), 0775), 0);
    Put(data + "/Backups/old/a.prf", "key\n");
    ASSERT_EQ(::chmod(QFile::encodeName(data + "/Backups/old/a.prf").constData(), 0664), 0);
    Put(data + "/Backups/b.prf", "key\n");
    // Already private, as is the data folder itself below. Neither may appear in the list of
    // changes.
    ASSERT_EQ(::chmod(QFile::encodeName(data + "/Backups/b.prf").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(outside + "/victim", data + "/Backups/link"));
    // Tighten would turn this into 0600 if it followed the link, so 0644 at the end shows that it
    // did not.
    ASSERT_EQ(::chmod(QFile::encodeName(outside + "/victim").constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0700), 0);

    QStringList changed = SafeFile::Tighten(data);
    // Sorted so that the check does not depend on the order in which the folders are walked.
    changed.sort();
    EXPECT_EQ(changed, (QStringList{data + "/Backups", data + "/Backups/old", data + "/Backups/old/a.prf"}));
    EXPECT_EQ(Mode(data + "/Backups"), 0700u);
    EXPECT_EQ(Mode(data + "/Backups/old"), 0700u);
    EXPECT_EQ(Mode(data + "/Backups/old/a.prf"), 0600u);
    EXPECT_EQ(Mode(outside + "/victim"), 0644u);
    // A second pass finds nothing left to change.
    EXPECT_TRUE(SafeFile::Tighten(data).isEmpty());
}

} // namespace
