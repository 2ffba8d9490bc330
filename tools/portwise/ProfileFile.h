#pragma once

#include <QString>

#include <memory>

class MirelDevice;

// Reading and writing profile files (the hex dump of a radio's memory image) for
// portwise: a file that is not a complete dump of a known model is refused with a
// reason, and a written file is replaced only whole. A thin face on the engine's
// ProfileStore, which the wizard's back-up and restore pages use too. Stateless.
class ProfileFile
{
public:
    // The device made from the profile at `path`, or null with `error` naming the problem.
    static std::unique_ptr<MirelDevice> Load(const QString &path, QString &error);
    // Whether `path` may be written: its folder exists and, unless `overwrite`, no file is there.
    static bool CheckTarget(const QString &path, bool overwrite, QString &error);
    // Writes the device's image as a profile; the old file stays intact on failure.
    static bool Save(MirelDevice &device, const QString &path, QString &error);
};
