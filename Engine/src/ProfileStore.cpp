// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/ProfileStore.h>

#include "DeviceFactory.h"
#include "MirelDevice.h"
#include "SafeFile.h"
#include "Utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// A dump of 256 bytes is 16 rows of about 70 characters; anything far larger is not one.
constexpr qint64 maxProfileSize = 16 * 1024;
} // namespace

const QString ProfileStore::Extension = QStringLiteral("prf");

QString ProfileStore::UsersFolder()
{
    return Utilities::FindWritable("Configuration/Users");
}

// The model becomes a folder name in ModelFolder, so a slash, a dot or an empty name must fail
// here: "6620TQ" passes, "../x" does not.
bool ProfileStore::IsSafeModel(const QString &model)
{
    static const QRegularExpression safe("^[A-Za-z0-9]+$");
    return safe.match(model).hasMatch();
}

// A refused model gives an empty path, which List answers with an empty list.
QString ProfileStore::ModelFolder(const QString &model)
{
    if (!IsSafeModel(model))
        return QString();
    return Utilities::FindWritable("Configuration/Users/" + model);
}

// The name must stay a single entry of its folder: both kinds of slash are refused, as are "." and
// "..". A null character would end the name early in system calls.
bool ProfileStore::IsSafeFileName(const QString &name)
{
    return !name.trimmed().isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
           !name.contains(QChar(0));
}

// An empty name falls back to the radio's address without its spaces. Otherwise "site" becomes
// "site.prf", "site.prf" stays, and "site.txt" becomes "site.txt.prf".
QString ProfileStore::FileNameFor(const QString &name, const std::vector<char> &mac)
{
    if (name.isEmpty())
        return QString::fromStdString(Device::MacText(mac)).remove(' ') + "." + Extension;
    if (QFileInfo(name).completeSuffix() == Extension)
        return name;
    return name + "." + Extension;
}

// Tests run from cheap to costly, so the content is parsed only once the path is known to be a
// readable file of fitting size. The result holds either a device or a problem with its texts. An
// empty `model` accepts a profile of any known model.
ProfileStore::LoadResult ProfileStore::Load(const QString &path, const QString &model)
{
    LoadResult result;
    // Moves `result` out, so each call must be returned at once. `reason` names the path for a
    // message that stands alone; `detail` leaves it out for listings that show the file name
    // beside it.
    auto refuse = [&](Problem problem, const QString &why) {
        result.problem = problem;
        result.reason = QStringLiteral("profile %1 %2").arg(path, why);
        result.detail = why;
        return std::move(result);
    };

    const QFileInfo info(path);
    if (!info.exists())
        return refuse(Problem::prMissing, "does not exist");
    QFile file(path);
    // isFile is tested first, so a pipe or a folder is never opened. The open only proves that the
    // file can be read; the dump reader below gets the path, not this handle.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return refuse(Problem::prUnreadable, "cannot be read");
    file.close();
    if (info.size() > maxProfileSize)
        return refuse(Problem::prTooLarge, "is not a profile (too large)");
    // The dump reader refuses anything but 16 rows of 16 hexadecimal pairs.
    const std::vector<char> image = FileToMirelDeviceMemory(path);
    if (static_cast<int>(image.size()) != MirelDevice::MemorySize)
        return refuse(Problem::prMalformed, "is malformed (expected 16 rows of 16 hexadecimal pairs)");

    std::unique_ptr<Device> device(DeviceFactory::Get().CreateDevice(image));
    auto *mirel = dynamic_cast<MirelDevice *>(device.get());
    if (!mirel) {
        return refuse(Problem::prUnknownModel, QStringLiteral("is not of a known radio model (part number '%1')")
                                                   .arg(QString::fromStdString(MirelDevice::Family(image))));
    }
    const QString found = QString::fromStdString(mirel->Model());
    if (!model.isEmpty() && found.compare(model, Qt::CaseInsensitive) != 0) {
        return refuse(Problem::prWrongModel,
                      QStringLiteral("is of model %1, not of this radio's model %2")
                          .arg(QString::fromStdString(mirel->ModelName()),
                               QString::fromStdString(MirelDevice::ModelName(model.toStdString()))));
    }
    // `device` and `mirel` point to one object, so the first owner lets go before the result takes
    // over; otherwise it would be deleted twice.
    device.release();
    result.device.reset(mirel);
    return result;
}

// Loads the whole profile just to learn its state; the device made on the way is dropped on
// return.
ProfileStore::Listing ProfileStore::Examine(const QString &path, const QString &model)
{
    const LoadResult loaded = Load(path, model);
    return Listing{QFileInfo(path).fileName(), loaded.problem, loaded.detail};
}

QList<ProfileStore::Listing> ProfileStore::List(const QString &folder, const QString &model)
{
    QList<Listing> listing;
    if (folder.isEmpty())
        return listing;
    const QDir dir(folder);
    // Regular files only: a pipe or device named like a profile would block the reader.
    const QStringList names = dir.entryList({"*." + Extension}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const Listing entry = Examine(dir.filePath(name), model);
        // Profiles of other models are left out, but damaged or unreadable ones stay in the list
        // with their problem, so the user can see why they cannot be used.
        if (entry.problem != Problem::prWrongModel)
            listing.append(entry);
    }
    return listing;
}

// Tests the target before a save and changes nothing. `overwrite` lifts only the refusal of an
// existing plain file; links, folders and a missing parent folder are refused either way.
bool ProfileStore::CheckTarget(const QString &path, bool overwrite, QString &error)
{
    const QFileInfo info(path);
    // A dangling link "does not exist" to QFileInfo, yet a write would land where it points.
    if (info.isSymLink()) {
        error = QStringLiteral("%1 is a link; nothing is written through it").arg(path);
        return false;
    }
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

// Takes no overwrite flag: whether an existing file may be replaced is settled by CheckTarget
// beforehand.
bool ProfileStore::Save(MirelDevice &device, const QString &path, QString &error)
{
    // Replaced whole through a private temporary file: never through a link, never half a profile.
    return SafeFile::Write(path, static_cast<QString>(device).toLatin1(), error);
}
