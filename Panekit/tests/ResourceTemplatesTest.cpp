// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpResources.h"
#include "PanekitTestMain.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

namespace {

QString Root()
{
    // The build must define this macro as a string literal. Paths based on it do not depend on the
    // directory the tests are started from.
    return QStringLiteral(TUNEWRIGHT_SOURCE_DIR);
}

// An unreadable file and an empty one both give an empty string, so callers test isEmpty() before
// they look at the content.
QString Read(const QString &relative)
{
    QFile file(QDir(Root()).filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The file is opened without the Text flag, so line endings arrive exactly as stored. The
    // exact match in peerRoleRowCanBeRemoved() depends on that.
    return QString::fromUtf8(file.readAll());
}

} // namespace

// The pages fill these templates by text replacement; a template that loses a
// placeholder silently drops a value from the screen.
class ResourceTemplatesTest : public QObject
{
    Q_OBJECT

private slots:
    void placeholders_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("placeholders");

        const QStringList radio{"%PARTTITLE%", "%MAC%", "%BAUD%"};
        // The peer templates further down are checked against the shorter list, because they are
        // not required to show a role.
        const QStringList radioWithRole = radio + QStringList{"%ROLE%"};
        QTest::newRow("finder button") << "html/DeviceFoundButton.html"
                                       << QStringList{"%PARTTITLE%", "%FULLPART%", "%COMPORT%", "%MAC%", "%FW%"};
        QTest::newRow("finder compact") << "html/DeviceFoundButtonShrink.html"
                                        << QStringList{"%PARTTITLE%", "%STATE%", "%COMPORT%"};
        QTest::newRow("status success") << "html/ConfigStatusSuccess.html" << radioWithRole;
        QTest::newRow("status read") << "html/ReadStatus.html" << radioWithRole;
        // The row name doubles as the file name: "EndDevice" leads to html/EndDevice.html.
        for (const char *name : {"EndDevice", "ControlDevice", "BackupDevice", "RestoreDevice", "CloneCopySourceDevice",
                                 "CloneComplementSourceDevice"})
            QTest::newRow(name) << QString("html/%1.html").arg(name) << radioWithRole;
        for (const char *name : {"EndDevicePeer", "ControlDevicePeer"})
            QTest::newRow(name) << QString("html/%1.html").arg(name) << radio;
        // No state row: nothing fills it for a real radio, so a customer's summary would show the raw name.
        QTest::newRow("radio block") << "html/PointToPointServerConfirmContent.html"
                                     << (radioWithRole + QStringList{"%SYSTEMID%", "%CHANNELID%", "%PARITY%",
                                                                     "%BROADCAST%", "%AUTODESTINATION%",
                                                                     "<!--START OPTIONAL VALUES -->",
                                                                     "<!--END OPTIONAL VALUES-->"});
        QTest::newRow("summary") << "html/ConfigSummary.html"
                                 << QStringList{"%DATE%", "%NETWORKTYPE%", "%TOTAL%", "%CONTENT%"};
        QTest::newRow("model mismatch") << "html/ScanSummary-DiffRadioSameMdl.html" << QStringList{"%RADIO%"};
        QTest::newRow("eeprom") << "html/eepromCompare.html" << QStringList{"%LEFTDEVICE%", "%RIGHTDEVICE%"};
    }

    void placeholders()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, placeholders);
        const QString text = Read(file);
        // Checked first so that an unreadable template is reported by its file name and not as a
        // missing placeholder.
        QVERIFY2(!text.isEmpty(), qPrintable(file));
        // The match is exact and case-sensitive. This matters for the optional-values markers too:
        // the start marker has a space before its closing dashes and the end marker has none, and
        // a template must keep both as they are.
        for (const QString &placeholder : placeholders)
            QVERIFY2(text.contains(placeholder), qPrintable(file + " lacks " + placeholder));
    }

    // A profile of a peer radio has its role row cut out of the device panel by
    // exact text; the panel must still carry that text, and be whole without it.
    void peerRoleRowCanBeRemoved()
    {
        // The row is matched character for character, comments and line feeds included.
        // Re-indenting it in the template, or saving the file with CRLF endings, makes the match
        // fail.
        const QString roleRow =
            "<tr bgcolor=\"#B1E0F2\">\n"
            "<td><p class=\"property\">Role</p></td>\n"
            "<td><p class=\"value\">%ROLE%</p></td>\n"
            "<!-- The following rowspan must equal the total number of rows -->\n"
            "<!--<td rowspan=\"7\" bgcolor=\"#FFF\"><img src=\"./HTML/img/labeldiagramserver.png\"></td>-->\n"
            "</tr>\n";
        QString panel = Read("html/EndDevice.html");
        QVERIFY(panel.contains(roleRow));
        // remove() cuts out the matching text wherever it occurs. The next check then proves that
        // no other %ROLE% is left in the panel.
        panel.remove(roleRow);
        QVERIFY(!panel.contains("%ROLE%"));
        QVERIFY(panel.contains("%MAC%"));
        // Parsing the shortened panel and reading it back as plain text shows that the MAC address
        // label still reaches the screen after the cut.
        QTextDocument document;
        document.setHtml(panel);
        QVERIFY(document.toPlainText().contains("MAC Address"));
    }

    void helpFilesExplainEveryParameter_data()
    {
        QTest::addColumn<QString>("file");
        // These are base names: "ParityHelp" becomes Help/ParityHelp.txt. A new parameter's help
        // file is checked only once its name is added here.
        for (const char *name :
             {"BaudRateHelp", "SystemIdHelp", "RfChannelHelp", "ParityHelp", "PartNumberHelp", "MacAddressHelp",
              "RoleHelp", "DestinationHelp", "BroadcastHelp", "AutoDestinationHelp", "FlowControlHelp"})
            QTest::newRow(name) << QString("Help/%1.txt").arg(name);
    }

    void helpFilesExplainEveryParameter()
    {
        QFETCH(QString, file);
        HelpResources help;
        QVERIFY2(help.InsertTextResource("Title:", QDir(Root()).filePath(file)), qPrintable(file));
        QCOMPARE(help.Title(), QString("Title:"));
        // Trimming first means that blank lines cannot make up the length; a file needs more than
        // 100 characters of real text.
        QVERIFY(help.Text().trimmed().size() > 100);
        // Help bodies are plain text: markup characters must reach the pane escaped.
        QVERIFY(!help.Html().contains("<script"));
    }

    void helpTextIsEscaped()
    {
        HelpResources help;
        // Both title and body contain markup characters. The two line feeds that open the body
        // come out as a single line break after the title.
        help.InsertText("Run <Count>:", "\n\nA & B <b>not bold</b>");
        // The round trip through a document shows what a reader would see. Without escaping, the
        // parser would swallow <Count> and turn the <b> tags into formatting, and the plain text
        // would differ.
        QTextDocument document;
        document.setHtml(help.Html());
        QCOMPARE(document.toPlainText(), QString("Run <Count>:\nA & B <b>not bold</b>"));
        // A failed load still sets the title, so the pane is headed by the new subject and not the
        // previous one.
        QVERIFY(!help.InsertTextResource("Other", QDir(Root()).filePath("Help/NoSuchHelp.txt")));
        QCOMPARE(help.Title(), QString("Other"));
    }

    void styleSheetsParse()
    {
        for (const char *file : {"html/QPushButton.txt", "html/HtmlActionButtonNormal.txt"}) {
            const QString sheet = Read(file);
            QVERIFY2(!sheet.isEmpty(), file);
            // Comparing brace counts catches a sheet cut off inside a rule, which would leave one
            // more opening brace than closing ones.
            QCOMPARE(sheet.count('{'), sheet.count('}'));
        }
    }
};

PANEKIT_TEST_MAIN(ResourceTemplatesTest)
#include "ResourceTemplatesTest.moc"
