#include "ProfileFile.h"

#include "MirelDevice.h"
#include "ProfileStore.h"

// The wizard's profile store reads and writes the files, so both faces share one
// format, one set of checks and one whole-file writer.

std::unique_ptr<MirelDevice> ProfileFile::Load(const QString &path, QString &error)
{
    ProfileStore::LoadResult loaded = ProfileStore::Load(path);
    if (!loaded.device)
        error = loaded.reason;
    return std::move(loaded.device);
}

bool ProfileFile::CheckTarget(const QString &path, bool overwrite, QString &error)
{
    return ProfileStore::CheckTarget(path, overwrite, error);
}

bool ProfileFile::Save(MirelDevice &device, const QString &path, QString &error)
{
    return ProfileStore::Save(device, path, error);
}
