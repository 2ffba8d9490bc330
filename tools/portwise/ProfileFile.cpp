#include "ProfileFile.h"

#include "DeviceFactory.h"
#include "MirelDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
// A dump of 256 bytes is 16 rows of about 70 characters; anything far larger is not one.
constexpr qint64 maxProfileSize = 16 * 1024;
} // namespace

std::unique_ptr<MirelDevice> ProfileFile::Load(const QString &path, QString &error)
{
    QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("profile %1 does not exist").arg(path);
        return nullptr;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("profile %1 cannot be read").arg(path);
        return nullptr;
    }
    if (file.size() > maxProfileSize) {
        error = QStringLiteral("profile %1 is not a profile (too large)").arg(path);
        return nullptr;
    }
    QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // Sixteen pairs; the blank after the last one is optional, as the image reader has it.
    static const QRegularExpression row("^([0-9a-fA-F]{2} ){15}[0-9a-fA-F]{2}(\\s|$)");
    bool rowsOk = lines.size() == MirelDevice::MemorySize / 16;
    for (int i = 0; rowsOk && i < lines.size(); ++i)
        rowsOk = row.match(lines[i]).hasMatch();
    if (!rowsOk) {
        error = QStringLiteral("profile %1 is malformed (expected 16 rows of 16 hexadecimal pairs)").arg(path);
        return nullptr;
    }

    const std::vector<char> image = FileToMirelDeviceMemory(path);
    if (static_cast<int>(image.size()) != MirelDevice::MemorySize) {
        error = QStringLiteral("profile %1 is malformed (%2 bytes instead of %3)")
                    .arg(path)
                    .arg(image.size())
                    .arg(MirelDevice::MemorySize);
        return nullptr;
    }
    std::unique_ptr<Device> device(DeviceFactory::Get().CreateDevice(image));
    auto *mirel = dynamic_cast<MirelDevice *>(device.get());
    if (!mirel) {
        error = QStringLiteral("profile %1 is not of a known radio model (part number '%2')")
                    .arg(path, QString::fromStdString(MirelDevice::Family(image)));
        return nullptr;
    }
    device.release();
    return std::unique_ptr<MirelDevice>(mirel);
}

bool ProfileFile::CheckTarget(const QString &path, bool overwrite, QString &error)
{
    QFileInfo info(path);
    if (info.exists() && !overwrite) {
        error = QStringLiteral("%1 exists; give --force to overwrite it").arg(path);
        return false;
    }
    if (info.exists() && !info.isFile()) {
        error = QStringLiteral("%1 is not a file").arg(path);
        return false;
    }
    if (!info.absoluteDir().exists()) {
        error = QStringLiteral("folder %1 does not exist").arg(info.absolutePath());
        return false;
    }
    return true;
}

bool ProfileFile::Save(MirelDevice &device, const QString &path, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    file.write(static_cast<QString>(device).toLatin1());
    if (!file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
