// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class MirelDevice;

// Profile files: the hex dump of a radio's memory image (".prf"), kept in one
// folder per model below the users' profile folder. Reads a profile with the
// checks that keep a damaged or foreign file off a radio, naming the reason, and
// replaces a profile only whole. Stateless; used by the wizard's back-up and
// restore pages and by portwise, so both read and write one format.
class ProfileStore
{
public:
    // Why a profile was refused.
    enum class Problem {
        prNone = 0,     // the profile is usable
        prMissing,      // no file at the path
        prUnreadable,   // not a file, or it cannot be opened
        prTooLarge,     // far larger than any dump
        prMalformed,    // not 16 rows of 16 hexadecimal pairs
        prUnknownModel, // the part number is of no model we know
        prWrongModel,   // a known model, but not the one asked for
    };

    // A profile read from a file: the device made of it, or the problem and a reason for people.
    struct LoadResult
    {
        std::unique_ptr<MirelDevice> device;
        Problem problem = Problem::prNone;
        QString reason; // names the file and what is wrong with it; empty when usable
        QString detail; // what is wrong, without the file's name; empty when usable
    };

    // One file of a profile folder as a list shows it: usable, or refused with the reason.
    struct Listing
    {
        QString name; // the file name, no folder
        Problem problem = Problem::prNone;
        QString detail; // what is wrong with it, for people; empty when usable
        bool Usable() const { return problem == Problem::prNone; }
    };

    static const QString Extension; // "prf"

    // The users' profile folder (created when missing).
    static QString UsersFolder();
    // A model text usable as a folder name: letters and digits only (it comes from a radio's memory).
    static bool IsSafeModel(const QString &model);
    // The users' folder of one model (created when missing); empty for a model that is not safe.
    static QString ModelFolder(const QString &model);
    // A name for a profile file in a folder: no folder parts, not empty, not "." or "..".
    static bool IsSafeFileName(const QString &name);
    // The file name a back-up uses: `name` (".prf" added unless already there), or the
    // MAC address in hexadecimal without blanks when `name` is empty.
    static QString FileNameFor(const QString &name, const std::vector<char> &mac);

    // Reads the profile at `path`; with `model` not empty, a profile of another model is refused.
    static LoadResult Load(const QString &path, const QString &model = QString());
    // One file as a profile list judges it: usable, unusable and why, or of another model
    // than `model` (when `model` is not empty).
    static Listing Examine(const QString &path, const QString &model = QString());
    // Every profile file (".prf") of `folder` in name order, each with what Load finds; with
    // `model` not empty, profiles of another model are left out (they belong in another folder).
    static QList<Listing> List(const QString &folder, const QString &model = QString());
    // Whether `path` may be written: its folder exists, it is not a folder, and unless
    // `overwrite` no file is there.
    static bool CheckTarget(const QString &path, bool overwrite, QString &error);
    // Writes the device's image as a profile through a temporary file renamed over the
    // old one, so a failed write leaves the former profile intact.
    static bool Save(MirelDevice &device, const QString &path, QString &error);
};
