// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <tunewright/engine/RadioSettings.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

class MirelDevice;

// A radio's configuration as a YAML text file: the read-only facts as a header and the
// named settings below "settings:". Writes a radio's settings (the key redacted unless
// asked for), and reads a file with checks that name the line of every fault: not YAML,
// unknown key, wrong type, duplicate key, larger than 64 KiB. Also reads a ".prf" profile
// into the same shape, so any two configurations compare alike. Stateless.
class SettingsFile
{
public:
    static constexpr qint64 maxSize = 64 * 1024;
    static const QString Extension; // "yaml"

    struct Entry
    {
        QString name;
        QString value;
        int line = 0; // 1-based line of the value in its file; 0 for a radio or a profile
    };

    // What a file (or a radio, or a profile) holds.
    struct Content
    {
        QString path;                // empty for a radio
        std::vector<Entry> header;   // model, identity, firmware, mac, as present
        std::vector<Entry> settings; // in the file's order
        QString error;               // "FILE:LINE: message"; empty when the file was usable
        bool complete = false;       // every setting of the model (a radio, a profile); a file may leave some out

        bool Ok() const { return error.isEmpty(); }
        // The header value or setting `name`; empty when absent.
        QString Header(const QString &name) const;
        const Entry *Setting(const QString &name) const;
    };

    // Reads and checks a settings file.
    static Content Read(const QString &path);
    // The same for text already read; `path` names it in messages.
    static Content Parse(const QByteArray &text, const QString &path);
    // A ".prf" profile or a settings file, chosen by the file's name; a profile's every setting.
    static Content ReadAny(const QString &path);
    // Every setting and fact of a radio (the key as Redacted unless `withSecrets`).
    static Content FromRadio(MirelDevice &device, bool withSecrets);
    static bool IsProfile(const QString &path);

    // The file's text: a comment naming `source` and `when`, the header, the settings.
    static QByteArray Text(MirelDevice &device, const QString &source, const QDateTime &when, bool withSecrets);
    // Writes Text() to `path` through a temporary file renamed over it; a file holding a
    // secret is readable by its owner only. False with `error` for people.
    static bool Save(MirelDevice &device, const QString &path, const QString &source, bool withSecrets, QString &error);

private:
    static QString Located(const QString &path, int line, const QString &message);
};
