// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeviceComparator.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace {
// A profile is 16 lines of about 70 characters; anything far larger is not one.
constexpr qint64 maxProfileBytes = 64 * 1024;
// Room for 16 pairs of hex digits with one separator each: 16 * 3 = 48 characters.
constexpr int hexColumnWidth = 48;
constexpr int partNumberOffset = 0x90;
// Larger than 0x90 + 6 = 150, so every character ModelOfImage reads lies inside an image of this
// size.
constexpr int minimumImageSize = 155;

QString Chars(const QByteArray &image, int offset, int count)
{
    return QString::fromLatin1(image.mid(offset, count));
}
} // namespace

DeviceComparator::DeviceComparator(const QString &model) : m_model(model.trimmed()) {}

bool DeviceComparator::Valid() const
{
    return !m_model.isEmpty();
}

// One bad pair makes the whole result empty, so a caller never gets a partly read image.
QByteArray DeviceComparator::ImageFromDump(const QByteArray &text)
{
    QByteArray image;
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray line : lines) {
        line = line.left(hexColumnWidth);
        // simplified() also strips a trailing carriage return. A blank line becomes one empty
        // pair, which is skipped below.
        const QList<QByteArray> pairs = line.simplified().split(' ');
        for (const QByteArray &pair : pairs) {
            if (pair.isEmpty())
                continue;
            bool ok = false;
            const uint value = pair.toUInt(&ok, 16);
            // The length test is needed because a lone "7" would parse as a number.
            if (!ok || pair.size() != 2 || value > 0xFF)
                return QByteArray();
            image.append(static_cast<char>(value));
        }
    }
    return image;
}

QString DeviceComparator::ModelOfImage(const QByteArray &image)
{
    if (image.size() < minimumImageSize)
        return QString();
    // The 318 series keeps a shorter model text two characters further in.
    if (Chars(image, partNumberOffset, 6).contains("318"))
        return Chars(image, partNumberOffset + 2, 3);
    // For example, the bytes 36 36 32 30 at 0x90 give "6620".
    return Chars(image, partNumberOffset, 4);
}

bool DeviceComparator::Compare(const QString &path) const
{
    if (!Valid())
        return false;
    const QFileInfo info(path);
    if (!info.isFile() || info.suffix().compare("prf", Qt::CaseInsensitive) != 0 || info.size() > maxProfileBytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray image = ImageFromDump(file.readAll());
    // A text that is no dump, or too short, has an empty model. That cannot match, because Valid()
    // has already ruled out an empty m_model.
    return ModelOfImage(image).compare(m_model, Qt::CaseInsensitive) == 0;
}
