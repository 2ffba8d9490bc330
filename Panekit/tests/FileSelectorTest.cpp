// SPDX-License-Identifier: GPL-3.0-or-later
#include "Comparator.h"
#include "DeviceComparator.h"
#include "FileSelector.h"
#include "PanekitTestMain.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

#include <string>

// Tests the file selector and its comparators on a real temporary folder. The helpers build a
// radio image in memory, turn it into the text form of a profile and write it to disk.
// initTestCase() fills the folder once, and the tests then list it through different comparators
// and check the names, the refusals and the signals. Choices are made on the selector's own list
// and name field, found by object name.
Q_DECLARE_METATYPE(std::string)

namespace {

// A 256-byte image with the part-number text at 0x90, as a radio holds it.
QByteArray Image(const QByteArray &partNumber)
{
    QByteArray image(256, '\xff');
    // Overwrites the whole array. The values wrap at 256, so index 37 gives 259, stored as 3. As 7
    // is odd, each byte value occurs exactly once, printable or not, before the part number goes
    // in.
    for (int i = 0; i < 256; ++i)
        image[i] = static_cast<char>(i * 7);
    // Replaces as many bytes as it inserts, so the image stays 256 bytes long. Ten characters fill
    // 144 to 153.
    image.replace(0x90, partNumber.size(), partNumber);
    return image;
}

// The profile text form: 16 hex pairs each followed by a blank, four blanks, the bytes as text.
QByteArray Dump(const QByteArray &image, int rows = 16)
{
    QByteArray text;
    for (int row = 0; row < rows; ++row) {
        // Row 8 starts at byte 128. A full row is 48 characters of hex, 4 blanks, 16 of text and
        // the line break, 69 in all.
        const QByteArray chunk = image.mid(row * 16, 16);
        for (char c : chunk)
            text += QByteArray(1, c).toHex() + ' ';
        text += "    ";
        // Each byte takes one character, with a dot for an unprintable one, so the text column
        // keeps its width.
        for (char c : chunk)
            text += (c >= 0x20 && c <= 0x7e) ? c : '.';
        text += '\n';
    }
    return text;
}

// A failed check here marks the running test as failed but returns only from this helper; the
// caller goes on.
void Write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Refuses the files whose name holds "short" or "garbage", leaves out "notes.txt", offers the rest.
class ReasonComparator : public Comparator
{
public:
    // Goes by the name alone and never opens the file, so even the empty file is offered.
    Verdict Judge(const QString &path) const override
    {
        Verdict verdict;
        const QString name = QFileInfo(path).fileName();
        if (name == "notes.txt")
            verdict.kind = Verdict::vkLeaveOut;
        else if (name.contains("short") || name.contains("garbage"))
            verdict = Verdict{Verdict::vkRefuse, "is damaged"};
        else
            verdict.kind = Verdict::vkOffer;
        return verdict;
    }
    // The copy belongs to the caller.
    Comparator *Clone() const override { return new ReasonComparator(*this); }
};

} // namespace

// The tests share one folder and compare exact listings, so a file added to it for one test
// changes what the others must expect.
class FileSelectorTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<std::string>("std::string");
        QVERIFY(m_dir.isValid());
        Write(m_dir.filePath("tq6620.prf"), Dump(Image("6620TQ8810")));
        // The upper-case ending checks that the extension is matched whatever its case.
        Write(m_dir.filePath("pk6620.PRF"), Dump(Image("6620PK1234")));
        Write(m_dir.filePath("tq6680.prf"), Dump(Image("6680TQ0001")));
        Write(m_dir.filePath("wn318.prf"), Dump(Image("WN3180123")));
        Write(m_dir.filePath("hj7750.prf"), Dump(Image("7750HJ0001")));
        // Holds the same bytes as tq6620.prf, so only its name can keep it out of the 6620 list.
        Write(m_dir.filePath("notes.txt"), Dump(Image("6620TQ8810")));
        // Eight rows hold bytes 0 to 127 and end before the part number at 144.
        Write(m_dir.filePath("short.prf"), Dump(Image("6620TQ8810"), 8));
        Write(m_dir.filePath("garbage.prf"), "6620 this is not a dump\n");
        Write(m_dir.filePath("empty.prf"), QByteArray());
        QVERIFY(QDir(m_dir.path()).mkdir("6620.prf")); // a folder never qualifies
    }

    void modelOfImage_data()
    {
        QTest::addColumn<QByteArray>("partNumber");
        QTest::addColumn<QString>("model");
        // The model digits lead in some part numbers and follow two letters in others: "6620TQ"
        // gives 6620, "WN3180" gives 318.
        QTest::newRow("TQ6620") << QByteArray("6620TQ") << "6620";
        QTest::newRow("PK6680") << QByteArray("6680PK") << "6680";
        QTest::newRow("WN318") << QByteArray("WN3180") << "318";
        QTest::newRow("PK318") << QByteArray("PK3181") << "318";
        QTest::newRow("HJ5530") << QByteArray("5530HJ") << "5530";
    }

    void modelOfImage()
    {
        QFETCH(QByteArray, partNumber);
        const QByteArray image = Image(partNumber);
        // The dump must turn back into the very same bytes, so the text column may not be read as
        // data.
        QCOMPARE(DeviceComparator::ImageFromDump(Dump(image)), image);
        QTEST(DeviceComparator::ModelOfImage(image), "model");
        // 154 bytes still hold the whole six-character part number (144 to 149), yet no model is
        // expected: an image cut short is not judged.
        QCOMPARE(DeviceComparator::ModelOfImage(image.left(154)), QString());
    }

    void listsOnlyAcceptedFiles_data()
    {
        QTest::addColumn<QString>("model"); // "*" for the accept-all comparator, "-" for none
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("6620") << "6620" << QStringList{"pk6620.PRF", "tq6620.prf"};
        QTest::newRow("6680") << "6680" << QStringList{"tq6680.prf"};
        QTest::newRow("318") << "318" << QStringList{"wn318.prf"};
        // No file in the folder holds this model, so the list is empty.
        QTest::newRow("5530 none") << "5530" << QStringList{};
        // An empty model matches nothing, rather than everything.
        QTest::newRow("empty model") << "" << QStringList{};
        // With no comparator all nine files are listed, whatever they hold; the folder 6620.prf is
        // still missing.
        QTest::newRow("no comparator") << "-" << QStringList{"empty.prf",  "garbage.prf", "hj7750.prf",
                                                             "notes.txt",  "pk6620.PRF",  "short.prf",
                                                             "tq6620.prf", "tq6680.prf",  "wn318.prf"};
    }

    void listsOnlyAcceptedFiles()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, expected);

        // A null comparator means no filtering.
        Comparator *comparator = model == "-" ? nullptr : new DeviceComparator(model);
        FileSelector selector(comparator, false);
        selector.FullPath(m_dir.path());
        QCOMPARE(selector.FullPath(), m_dir.path());
        QCOMPARE(selector.Files(), expected);
    }

    void comparatorSwapNeedsProcessFolder()
    {
        FileSelector selector(new Comparator, false);
        selector.FullPath(m_dir.path().toStdString());
        const int all = selector.Files().size();
        selector.SelectorComparator(new DeviceComparator("318"));
        // Swapping the comparator leaves the old list standing until the folder is processed
        // again.
        QCOMPARE(selector.Files().size(), all);
        selector.ProcessFolder();
        QCOMPARE(selector.Files(), QStringList{"wn318.prf"});

        // The clone must carry the model along: it accepts the 318 file and rejects the 6620 one.
        std::unique_ptr<Comparator> copy(selector.SelectorComparator()->Clone());
        QVERIFY(copy->Compare(m_dir.filePath("wn318.prf")));
        QVERIFY(!copy->Compare(m_dir.filePath("tq6620.prf")));
    }

    void missingFolderListsNothing()
    {
        FileSelector selector(nullptr, false);
        // A path that does not exist gives an empty list, not an error.
        selector.FullPath(m_dir.filePath("no/such/folder"));
        QVERIFY(selector.Files().isEmpty());
    }

    void choosingAFileReportsItsName()
    {
        FileSelector selector(new DeviceComparator("6620"), false);
        selector.FullPath(m_dir.path());
        QSignalSpy changed(&selector, &FileSelector::FileChanged);
        QSignalSpy profile(&selector, &FileSelector::ProfileSelectionChanged);
        auto *list = selector.findChild<QListWidget *>("fileList");
        QVERIFY(list);
        // The list is sorted and holds pk6620.PRF and tq6620.prf, so row 1 is the second of them.
        list->setCurrentRow(1);
        QCOMPARE(changed.count(), 1);
        // The signals carry the bare file name, without the folder.
        QCOMPARE(changed.at(0).at(0).value<std::string>(), std::string("tq6620.prf"));
        QCOMPARE(profile.at(0).at(0).toString(), QString("tq6620.prf"));
        QCOMPARE(selector.SelectedFile(), QString("tq6620.prf"));

        // Relisting drops the choice quietly; the page that relisted knows.
        selector.ProcessFolder();
        QCOMPARE(selector.SelectedFile(), QString());
        QCOMPARE(changed.count(), 1);
    }

    void refusedFilesAreListedGreyedWithTheirReason()
    {
        FileSelector selector(new ReasonComparator, false);
        selector.FullPath(m_dir.path());
        // Only notes.txt is left out. Refused files keep their sorted place among the offered
        // ones.
        QCOMPARE(selector.Files(), (QStringList{"empty.prf", "garbage.prf", "hj7750.prf", "pk6620.PRF", "short.prf",
                                                "tq6620.prf", "tq6680.prf", "wn318.prf"}));
        QCOMPARE(selector.RefusedFiles(), (QStringList{"garbage.prf", "short.prf"}));
        QCOMPARE(selector.RefusalOf("short.prf"), QString("is damaged"));
        // An empty reason means that the file is not refused.
        QCOMPARE(selector.RefusalOf("tq6620.prf"), QString());

        auto *list = selector.findChild<QListWidget *>("fileList");
        QVERIFY(list);
        // Files() and the list widget share one order, so an index in the one is a row in the
        // other; short.prf is at 4.
        const int refused = selector.Files().indexOf("short.prf");
        const QListWidgetItem *item = list->item(refused);
        QVERIFY(!(item->flags() & Qt::ItemIsEnabled));
        QVERIFY(!(item->flags() & Qt::ItemIsSelectable));
        QVERIFY2(item->text().contains("short.prf") && item->text().contains("is damaged"), qPrintable(item->text()));
        QCOMPARE(item->toolTip(), QString("is damaged"));
        QVERIFY(list->item(selector.Files().indexOf("tq6620.prf"))->flags() & Qt::ItemIsEnabled);

        // Made current from outside, a refused entry still chooses nothing.
        QSignalSpy changed(&selector, &FileSelector::ProfileSelectionChanged);
        // Qt lets code make a disabled item current, so the flags alone do not stop this and the
        // selector has to check for itself.
        list->setCurrentRow(refused);
        QCOMPARE(selector.SelectedFile(), QString());
        QCOMPARE(changed.count(), 0);
        list->setCurrentRow(selector.Files().indexOf("tq6620.prf"));
        QCOMPARE(selector.SelectedFile(), QString("tq6620.prf"));
    }

    void typedNameStaysInFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        // The blanks around the name are trimmed. No such file exists in the folder, as a typed
        // name may be that of a new profile.
        QTest::newRow("new profile") << "  client1.prf "
                                     << "client1.prf";
        QTest::newRow("parent folder") << "../evil.prf"
                                       << "";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "";
        // Refused on every platform, also where a backslash is an ordinary character in a file
        // name.
        QTest::newRow("backslash") << "..\\x.prf"
                                   << "";
        QTest::newRow("dot dot") << ".."
                                 << "";
    }

    void typedNameStaysInFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        // The second argument makes the name field editable, which the check below confirms.
        FileSelector selector(nullptr, true);
        selector.FullPath(m_dir.path());
        QSignalSpy changed(&selector, &FileSelector::FileChanged);
        auto *name = selector.findChild<QLineEdit *>("fileName");
        QVERIFY(name && !name->isReadOnly());
        name->setText(typed);
        // setText() does not send editingFinished, so the end of typing is signalled by hand.
        emit name->editingFinished();
        QCOMPARE(selector.SelectedFile(), chosen);
        // A refused name leaves the selection empty and sends no signal; an accepted one is
        // reported once.
        QCOMPARE(changed.count(), chosen.isEmpty() ? 0 : 1);
    }
};

PANEKIT_TEST_MAIN(FileSelectorTest)
#include "FileSelectorTest.moc"
