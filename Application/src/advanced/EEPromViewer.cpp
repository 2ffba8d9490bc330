// SPDX-License-Identifier: GPL-3.0-or-later
#include "advanced/EEPromViewer.h"

#include "ActionButton.h"
#include "frame/HtmlFile.h"
#include "LoggerTS.h"
#include "PanekitLog.h"
#include "SafeFile.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QTextStream>
#include <QVBoxLayout>

#include <vector>

namespace {

// One dump row: 16 hex pairs with their blanks, 4 blanks, 16 characters, a line break.
constexpr int kRowChars = 69;
// Tied to kRowChars: 16 * 3 + 4 + 16 + 1 = 69. Highlight() uses both to turn a byte index into a
// dump position, so they must change together with the dump format.
constexpr int kBytesPerRow = 16;

QString LogFile(const QString &name)
{
    return QString::fromStdString(LoggerTS::Instance().LogPath()) + QLatin1Char('/') + name;
}

// A file that cannot be written is skipped: the views still show the dumps.
void WriteFile(const QString &path, const QString &text)
{
    // SafeFile reports the reason here; it is logged and not passed on, so callers cannot tell
    // that a write failed.
    QString error;
    if (!SafeFile::Write(path, (text + QLatin1Char('\n')).toUtf8(), error))
        TW_LOG(lcGui, logError, "EEPROM page not written: " << error.toStdString());
}

QTextEdit *MakeView(const char *name, QWidget *parent)
{
    auto *view = new QTextEdit(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setReadOnly(true);
    view->setFont(QFont(QStringLiteral("Courier"), 8));
    // Wrapping would break a dump row over several lines and spoil the column alignment.
    view->setLineWrapMode(QTextEdit::NoWrap);
    return view;
}

} // namespace

EEPromViewer::EEPromViewer(QWidget *parent) : QFrame(parent)
{
    CreateForm();
    // Only the right view shows at first. Redraw() fills the left one even while hidden, so
    // ShowLeftView(true) needs no redraw.
    m_leftView->hide();
}

void EEPromViewer::CreateForm()
{
    setObjectName(QStringLiteral("EEPromViewer"));
    resize(400, 300);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *eeFrame = new QFrame(this);
    eeFrame->setObjectName(QStringLiteral("eeFrame"));
    auto *horizontal = new QHBoxLayout(eeFrame);
    horizontal->setObjectName(QStringLiteral("horizontalLayout"));

    auto *leftContainer = new QFrame(eeFrame);
    leftContainer->setObjectName(QStringLiteral("eeLeftConatiner"));
    auto *leftLayout = new QVBoxLayout(leftContainer);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_leftView = MakeView("eeLeftView", leftContainer);
    leftLayout->addWidget(m_leftView);

    auto *rightContainer = new QFrame(eeFrame);
    rightContainer->setObjectName(QStringLiteral("eeRightContainer"));
    auto *rightLayout = new QVBoxLayout(rightContainer);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_rightView = MakeView("eeRightView", rightContainer);
    rightLayout->addWidget(m_rightView);

    horizontal->addWidget(leftContainer);
    horizontal->addWidget(rightContainer);
    outer->addWidget(eeFrame, 1);

    auto *frame2 = new QFrame(this);
    frame2->setObjectName(QStringLiteral("frame_2"));
    auto *grid = new QGridLayout(frame2);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_dummy = new ActionButton(frame2);
    m_dummy->setObjectName(QStringLiteral("dummyBtn"));
    m_dummy->setText(QStringLiteral("Dummy"));
    grid->addWidget(m_dummy, 0, 0);
    outer->addWidget(frame2);
}

void EEPromViewer::ShowLeftView(bool show)
{
    m_leftView->setVisible(show);
}

void EEPromViewer::ShowRightView(bool show)
{
    m_rightView->setVisible(show);
}

// Collects the runs of differing bytes in ascending order. Both devices must be set, as they are
// dereferenced unchecked; Redraw() sees to that.
void EEPromViewer::Compare()
{
    m_differences.clear();
    const std::vector<char> &left = m_left->Memory();
    const std::vector<char> &right = m_right->Memory();
    // Bytes beyond the shorter image have no counterpart and are not marked as different.
    const size_t common = std::min(left.size(), right.size());
    bool previousDiffered = false;
    for (size_t i = 0; i < common; ++i) {
        const bool differs = left[i] != right[i];
        if (differs) {
            // A run never crosses into the next dump row.
            if (!previousDiffered || i % kBytesPerRow == 0)
                m_differences.append(Run(qint32(i), 0));
            // The list cannot be empty here: the first differing byte always opens a run. If bytes
            // 14 to 17 differ, the runs are (14, 2) and (16, 2), split at the row boundary.
            ++m_differences.last().second;
        }
        previousDiffered = differs;
    }
}

// Works in two passes: it first notes which tags belong before which dump character, then copies
// the dump while inserting them. Relies on m_differences being up to date for this pair of
// devices.
QString EEPromViewer::Highlight(const QString &dump, bool left) const
{
    // Tags go before characters of the plain dump; the characters themselves
    // are escaped one by one, so positions in the dump stay valid.
    const int size = dump.size();
    // The extra slot holds tags that fall after the last character.
    std::vector<QString> before(size_t(size) + 1);
    for (int k = m_differences.size() - 1; k >= 0; --k) {
        const Run &run = m_differences.at(k);
        // Each byte takes three characters, two digits and a blank. Run (18, 2) lies in row 1,
        // column 2, so it starts at 69 + 6 = 75 and ends at 81. Only the hex part is coloured, not
        // the character column.
        const int position = (run.first / kBytesPerRow) * kRowChars + (run.first % kBytesPerRow) * 3;
        const int end = position + run.second * 3;
        // A run starting beyond the end of the dump has no slot, so it is dropped.
        if (position > size)
            continue;
        // The end is clamped to the dump's length so a truncated dump still gets its closing tag.
        // Prepending closings and appending openings puts a closing tag first where two runs meet.
        before[size_t(std::min(end, size))].prepend(QStringLiteral("</span>"));
        before[size_t(position)].append(QStringLiteral("<span style=\"color:red\">"));
    }

    QString html = QStringLiteral("<table class=\"eeCompare\" style=\"font-family:Courier\">\n<tr><td>");
    for (int i = 0; i < size; ++i) {
        // A line break in the dump closes the table cell. Since runs end within their row's hex
        // part, no span is left open across cells.
        html += before[size_t(i)];
        const QChar c = dump.at(i);
        if (c == QLatin1Char('<'))
            html += QLatin1Char('.');
        else if (c == QLatin1Char('\n'))
            html += QStringLiteral("</td></tr>\n<tr><td>");
        else if (c == QLatin1Char('&'))
            html += QStringLiteral("&amp;");
        else if (c == QLatin1Char('>'))
            html += QStringLiteral("&gt;");
        else if (c == QLatin1Char('"'))
            html += QStringLiteral("&quot;");
        else if (c == QLatin1Char('\''))
            html += QStringLiteral("&#39;");
        else
            html += c;
    }
    // Without this, a span ending exactly at the end of the dump would stay open.
    html += before[size_t(size)];
    html += QStringLiteral("</td></tr>\n</table>");

    WriteFile(LogFile(left ? QStringLiteral("EEPromDiffLeft.html") : QStringLiteral("EEPromDiffRight.html")), html);
    return html;
}

// Fills the template with both rendered sides. If the template cannot be read no page is written,
// though Highlight() has already written the side files.
void EEPromViewer::WriteComparison(const QString &leftHtml, const QString &rightHtml) const
{
    QString page;
    if (!HtmlFile::Read(HtmlFile::Path("eepromCompare.html"), page))
        return;
    // Both placeholders are found in the template before either is filled, so
    // a dump cannot introduce a placeholder of its own.
    const QString leftMark = QStringLiteral("%LEFTDEVICE%");
    const QString rightMark = QStringLiteral("%RIGHTDEVICE%");
    QString filled;
    int from = 0;
    while (true) {
        // indexOf() gives -1 for a mark that is absent from the rest of the page; the loop ends
        // when both are.
        const int l = page.indexOf(leftMark, from);
        const int r = page.indexOf(rightMark, from);
        if (l < 0 && r < 0)
            break;
        // Takes whichever mark comes first. With l = -1 and r = 40 the right side is inserted;
        // with l = 10 and r = 40, the left.
        const bool isLeft = l >= 0 && (r < 0 || l < r);
        const int at = isLeft ? l : r;
        filled += page.midRef(from, at - from);
        filled += isLeft ? leftHtml : rightHtml;
        // Moves past the mark just replaced, so each pass advances and the loop terminates. Marks
        // may come in either order or repeat.
        from = at + (isLeft ? leftMark.size() : rightMark.size());
    }
    // Copies the text after the last mark, or the whole template if it has no marks.
    filled += page.midRef(from);
    WriteFile(LogFile(QStringLiteral("EEPromDiff.html")), filled);
}

void EEPromViewer::SetLeftDevice(DevicePtr device)
{
    // Both sides are redrawn, because a new device on one side changes the red runs on the other.
    m_left = device;
    Redraw();
}

void EEPromViewer::SetRightDevice(DevicePtr device)
{
    m_right = device;
    Redraw();
}

void EEPromViewer::Redraw()
{
    // Cleared here as well as in Compare(), which is skipped when a device is missing; otherwise
    // old runs would colour the remaining side.
    m_differences.clear();
    if (m_left && m_right)
        Compare();
    // Each side is rendered once: its view, its side file and the comparison page share the text.
    QString leftHtml;
    QString rightHtml;
    if (m_left) {
        // The device's QString conversion supplies the plain dump. Compare() has to run before
        // this, since Highlight() reads its runs.
        leftHtml = Highlight(QString(*m_left), true);
        m_leftView->setHtml(leftHtml);
    }
    if (m_right) {
        rightHtml = Highlight(QString(*m_right), false);
        m_rightView->setHtml(rightHtml);
    }
    // The comparison page needs both sides; with one device only that side's view and file are
    // updated.
    if (m_left && m_right)
        WriteComparison(leftHtml, rightHtml);
}
