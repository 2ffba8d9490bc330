/*
 * Finds, checks, loads and saves radio profiles, which are hexadecimal text dumps of a radio's
 * memory kept in folders by model. Listing and loading both bound the file size before decoding.
 * Load then runs its checks from cheap to costly and reports the first that fails, so a device is
 * handed out only when all of them pass. CheckTarget judges a path before saving; Save does not
 * repeat those checks, so its caller makes them first.
 */
#include "ProfileStore.h"

#include "DeviceFactory.h"
#include "MirelDevice.h"
#include "Utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
// A dump of 256 bytes is 16 rows of about 70 characters; anything far larger is not one.
constexpr qint64 maxProfileSize = 16 * 1024;
constexpr int rowBytes = 16;
constexpr int partNumber = 0x90;
constexpr int minimumIdentifiedSize = 155;

// The model text of an image as MirelDevice::Model() gives it for an identified radio.
QString ModelOfImage(const std::vector<char> &image)
{
    // The part number takes bytes 144 to 149, so this floor of 155 bytes also keeps both iterators
    // below inside the image.
    if (static_cast<int>(image.size()) < minimumIdentifiedSize)
        return QString();
    const std::string six(image.begin() + partNumber, image.begin() + partNumber + 6);
    // A part number such as AB3184 gives 318, while AB4490 gives AB44. Going through c_str() ends
    // the text at the first zero byte, so padding does not become part of the model.
    if (six.find("318") != std::string::npos)
        return QString::fromLatin1(six.substr(2, 3).c_str());
    return QString::fromLatin1(six.substr(0, 4).c_str());
}
} // namespace

const QString ProfileStore::Extension = QStringLiteral("prf");

QString ProfileStore::UsersFolder()
{
    return Utilities::FindWritable("Configuration/Users");
}

bool ProfileStore::IsSafeModel(const QString &model)
{
    // The model becomes a folder name, so only letters and digits pass; separators and dots would
    // lead to another folder. An empty model fails too, since one character is required.
    static const QRegularExpression safe("^[A-Za-z0-9]+$");
    return safe.match(model).hasMatch();
}

QString ProfileStore::ModelFolder(const QString &model)
{
    if (!IsSafeModel(model))
        return QString();
    return Utilities::FindWritable("Configuration/Users/" + model);
}

bool ProfileStore::IsSafeFileName(const QString &name)
{
    // An accepted name stays a single entry of the folder it is joined to: blanks alone, the two
    // dot names, both kinds of separator and a zero character are refused.
    return !name.trimmed().isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\')
        && !name.contains(QChar(0));
}

QString ProfileStore::FileNameFor(const QString &name, const std::vector<char> &mac)
{
    if (name.isEmpty())
        return QString::fromStdString(Utilities::ConvertToString(mac, 0, 0xFFFFFFFF, true)).remove(' ') + "."
            + Extension;
    // The comparison takes everything after the first dot and minds the case: site.prf stays as it
    // is, site becomes site.prf and site.v2 becomes site.v2.prf.
    if (QFileInfo(name).completeSuffix() == Extension)
        return name;
    return name + "." + Extension;
}

QString ProfileStore::ModelOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxProfileSize)
        return QString();
    return ModelOfImage(FileToMirelDeviceMemory(path));
}

QStringList ProfileStore::Profiles(const QString &folder, const QString &model)
{
    QStringList names;
    // A file that is too large or too short has an empty model text, which would equal an empty
    // request, so that request is answered with no names first.
    if (model.isEmpty())
        return names;
    const QFileInfoList files = QDir(folder).entryInfoList({"*." + Extension}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        if (ModelOf(file.filePath()).compare(model, Qt::CaseInsensitive) == 0)
            names << file.fileName();
    }
    return names;
}

ProfileStore::LoadResult ProfileStore::Load(const QString &path, const QString &model)
{
    LoadResult result;
    // Each refusal hands over the result with its device still unset, because the device is stored
    // only after the last check.
    auto refuse = [&](_Problem problem, const QString &why) {
        result.problem = problem;
        result.reason = QStringLiteral("profile %1 %2").arg(path, why);
        return std::move(result);
    };

    const QFileInfo info(path);
    if (!info.exists())
        return refuse(prMissing, "does not exist");
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return refuse(prUnreadable, "cannot be read");
    if (file.size() > maxProfileSize)
        return refuse(prTooLarge, "is not a profile (too large)");
    QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    file.close();
    // Only blank lines at the end are forgiven; one between the rows fails the pattern below.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // Fifteen pairs each need a space after them; the sixteenth needs a space or the line's end,
    // with or without a carriage return. Whatever follows that last space is not looked at, so a
    // text column may stand there.
    static const QRegularExpression row("^([0-9a-fA-F]{2} ){15}[0-9a-fA-F]{2}( |\\r?$)");
    bool rowsOk = lines.size() == MirelDevice::MemorySize / rowBytes;
    for (int i = 0; rowsOk && i < lines.size(); ++i)
        rowsOk = row.match(lines[i]).hasMatch();
    const std::vector<char> image = rowsOk ? FileToMirelDeviceMemory(path) : std::vector<char>();
    if (static_cast<int>(image.size()) != MirelDevice::MemorySize)
        return refuse(prMalformed, "is malformed (expected 16 rows of 16 hexadecimal pairs)");

    // The smart pointer owns the device while the checks run, so each early return below frees it.
    std::unique_ptr<Device> device(DeviceFactory::Get().CreateDevice(image));
    auto *mirel = dynamic_cast<MirelDevice *>(device.get());
    if (!mirel) {
        return refuse(prUnknownModel, QStringLiteral("is not of a known radio model (part number '%1')")
                                          .arg(QString::fromStdString(MirelDevice::Family(image))));
    }
    const QString found = QString::fromStdString(mirel->Model());
    if (!model.isEmpty() && found.compare(model, Qt::CaseInsensitive) != 0) {
        return refuse(prWrongModel, QStringLiteral("is of model %1, not of this radio's model %2").arg(found, model));
    }
    // Ownership moves from the base pointer to the result in two steps; releasing first leaves one
    // owner, where two would delete the device twice.
    device.release();
    result.device.reset(mirel);
    return result;
}

bool ProfileStore::CheckTarget(const QString &path, bool overwrite, QString &error)
{
    const QFileInfo info(path);
    // Something that exists but is not a file is refused even when overwriting is allowed.
    if (info.exists() && !info.isFile()) {
        error = QStringLiteral("%1 is not a file").arg(path);
        return false;
    }
    if (info.exists() && !overwrite) {
        error = QStringLiteral("%1 exists; give --force to overwrite it").arg(path);
        return false;
    }
    if (!info.absoluteDir().exists()) {
        error = QStringLiteral("folder %1 does not exist").arg(info.absolutePath());
        return false;
    }
    return true;
}

bool ProfileStore::Save(MirelDevice &device, const QString &path, QString &error)
{
    QSaveFile file(path);
    // Unbuffered: a buffered QSaveFile renames a file cut short by a full disk, because the
    // error of the final flush does not reach commit().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray text = static_cast<QString>(device).toLatin1();
    // Latin-1 gives one byte for each character, and a short count is treated like an error, so a
    // partly written profile never replaces the old one.
    if (file.write(text) != text.size()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        file.commit(); // removes the temporary file; the old profile stays
        return false;
    }
    if (!file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
