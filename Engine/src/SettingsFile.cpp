// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/SettingsFile.h>

#include "MirelDevice.h"
#include <tunewright/engine/ProfileStore.h>
#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <yaml-cpp/yaml.h>

#include <map>

// Reads settings from YAML text or from a radio into one Content shape, and writes a radio's
// settings back out as YAML. Read checks the file on disk and passes its bytes to Parse, which
// stops at the first problem and returns a located error without entries. ReadAny loads a profile
// as a device and sends it through FromRadio, so callers handle both kinds of file alike. Text and
// Save go the other way, using the same RadioSettings lists as FromRadio.
const QString SettingsFile::Extension = QStringLiteral("yaml");

namespace {
// Shared by Parse and Text, so the section that is written is the one that is looked for.
const char *const settingsKey = "settings";

// A value as a YAML scalar: plain when it is a simple word, else double-quoted with escapes,
// so text from a radio's memory can never add a key or a line of its own.
std::string Scalar(const QString &value)
{
    // The first character must be a letter or digit. So 38400 and 00:50:C2:AA:00:0A stay plain,
    // while an empty value, one starting with '-' or one with a space inside is quoted.
    static const QRegularExpression plain("^[A-Za-z0-9][A-Za-z0-9._:+/-]*$");
    if (plain.match(value).hasMatch() && !value.contains(QLatin1String(": ")))
        return value.toStdString();
    YAML::Emitter emitter;
    emitter << YAML::DoubleQuoted << value.toUtf8().toStdString();
    // c_str points into the emitter's own buffer; the returned string is a copy made before the
    // emitter is destroyed.
    return emitter.c_str();
}

// One line of a comment: no line breaks or other control characters.
QString CommentText(const QString &text)
{
    // Each control character becomes one '?', so "a", a line break and "b" give "a?b" and the
    // length is kept.
    QString clean;
    for (const QChar c : text)
        clean += c.unicode() < 0x20 || c.unicode() == 0x7F ? QChar('?') : c;
    return clean;
}

int LineOf(const YAML::Node &node, const YAML::Node &fallback)
{
    const YAML::Mark mark = node.Mark();
    if (!mark.is_null() && mark.line >= 0)
        return mark.line + 1;
    const YAML::Mark other = fallback.Mark();
    return other.is_null() ? 1 : other.line + 1;
}

// The result completes the "not ..." part of Parse's messages, as in "a key must be a name, not a
// list".
QString TypeName(const YAML::Node &node)
{
    switch (node.Type()) {
    case YAML::NodeType::Sequence:
        return QStringLiteral("a list");
    case YAML::NodeType::Map:
        return QStringLiteral("a group of keys");
    case YAML::NodeType::Null:
        return QStringLiteral("empty");
    default:
        return QStringLiteral("not a value");
    }
}
} // namespace

// A missing key gives a null string, and since a key may also hold an empty value, isEmpty cannot
// tell the two apart.
QString SettingsFile::Content::Header(const QString &name) const
{
    for (const Entry &e : header) {
        if (e.name == name)
            return e.value;
    }
    return QString();
}

// Null means the setting was not given, which is different from an empty value. The pointer refers
// into the settings vector, so it is valid only while this Content lives and its vector is
// unchanged.
const SettingsFile::Entry *SettingsFile::Content::Setting(const QString &name) const
{
    for (const Entry &e : settings) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

QString SettingsFile::Located(const QString &path, int line, const QString &message)
{
    return QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(message);
}

// Goes by the part of the name after the last dot, in either case, and never opens the file.
bool SettingsFile::IsProfile(const QString &path)
{
    return QFileInfo(path).suffix().compare(ProfileStore::Extension, Qt::CaseInsensitive) == 0;
}

SettingsFile::Content SettingsFile::Read(const QString &path)
{
    Content content;
    content.path = path;
    const QFileInfo info(path);
    if (!info.exists()) {
        content.error = QStringLiteral("%1: no such file").arg(path);
        return content;
    }
    QFile file(path);
    // Only regular files: a FIFO or a device would block or never end.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        content.error = QStringLiteral("%1: cannot be read").arg(path);
        return content;
    }
    // Tested before reading, so a huge file is not loaded just to be refused. The read below asks
    // for one byte over the limit, which is enough for Parse's own size test to notice.
    if (info.size() > maxSize) {
        content.error = Located(path, 1, QStringLiteral("larger than 64 KiB; not a settings file"));
        return content;
    }
    // A file grown since it was looked at is refused by the parse.
    return Parse(file.read(maxSize + 1), path);
}

// Checks the structure and the names, not whether a value suits its setting. The header keys may
// be left out without an error, but the settings key must be there, even if nothing stands below
// it. Entries keep the order of the file.
SettingsFile::Content SettingsFile::Parse(const QByteArray &text, const QString &path)
{
    Content content;
    content.path = path;
    // Clears what was collected so far, so a Content with an error never carries half of a file.
    auto fail = [&](int line, const QString &message) {
        content.error = Located(path, line, message);
        content.header.clear();
        content.settings.clear();
        return content;
    };
    if (text.size() > maxSize)
        return fail(1, QStringLiteral("larger than 64 KiB; not a settings file"));
    if (text.contains('\0'))
        return fail(1 + text.left(text.indexOf('\0')).count('\n'), QStringLiteral("not a YAML file (binary data)"));

    std::vector<YAML::Node> documents;
    try {
        documents = YAML::LoadAll(text.toStdString());
    } catch (const YAML::Exception &e) {
        const int line = e.mark.is_null() ? 1 : e.mark.line + 1;
        return fail(line, QStringLiteral("not a YAML file: %1").arg(QString::fromStdString(e.msg)));
    }
    if (documents.size() > 1)
        return fail(LineOf(documents[1], documents[1]), QStringLiteral("more than one YAML document"));
    // Covers both a text with no document at all and one whose only document is null.
    if (documents.empty() || documents.front().IsNull())
        return fail(1, QStringLiteral("empty; expected model, identity, firmware, mac and settings"));
    const YAML::Node root = documents.front();
    if (!root.IsMap())
        return fail(LineOf(root, root),
                    QStringLiteral("not a settings file: expected keys such as model and settings"));

    // Walking the nodes can throw as well as loading them, so this part has a handler of its own.
    try {
        // Maps each key to the line where it first stood. yaml-cpp does not reject a repeated key,
        // so it is caught here, and the message can name both places.
        std::map<QString, int> seen;
        YAML::Node settings;
        // Zero means that no settings key was seen, since real lines start at 1. This tells a
        // missing section from one that is present but empty.
        int settingsLine = 0;
        for (auto it = root.begin(); it != root.end(); ++it) {
            const YAML::Node key = it->first;
            const YAML::Node value = it->second;
            const int keyLine = LineOf(key, root);
            if (!key.IsScalar())
                return fail(keyLine, QStringLiteral("a key must be a name, not %1").arg(TypeName(key)));
            const QString name = QString::fromStdString(key.Scalar());
            if (seen.count(name))
                return fail(keyLine, QStringLiteral("duplicate key '%1' (first on line %2)").arg(name).arg(seen[name]));
            seen[name] = keyLine;
            if (name == settingsKey) {
                // Null is let through: "settings:" with nothing below it is a valid, empty
                // section.
                if (!value.IsMap() && !value.IsNull())
                    return fail(LineOf(value, key),
                                QStringLiteral("settings must be a group of keys, not %1").arg(TypeName(value)));
                // Kept for a second pass, so the section may stand before or after the header
                // keys. It also means that a mistake in a header key is reported ahead of one
                // inside the section, even if it stands further down.
                settings = value;
                settingsLine = keyLine;
                continue;
            }
            if (!RadioSettings::HeaderNames().contains(name)) {
                // A setting name at the top level is often just missing its indentation, so the
                // message then says where it belongs.
                QString hint;
                if (RadioSettings::Known(name))
                    hint = QStringLiteral("; settings go below 'settings:'");
                return fail(keyLine, QStringLiteral("unknown key '%1' (expected %2 or settings)%3")
                                         .arg(name, RadioSettings::HeaderNames().join(", "), hint));
            }
            // A key with nothing after it is null, not a scalar, so "model:" alone is refused as
            // empty.
            if (!value.IsScalar())
                return fail(LineOf(value, key),
                            QStringLiteral("%1 must be a single value, not %2").arg(name, TypeName(value)));
            content.header.push_back({name, QString::fromStdString(value.Scalar()).trimmed(), LineOf(value, key)});
        }
        if (settingsLine == 0)
            return fail(1, QStringLiteral("no 'settings:' section"));

        // Counted apart from the top-level keys, as a name has to be unique only within its own
        // group.
        std::map<QString, int> seenSettings;
        if (settings.IsMap()) {
            for (auto it = settings.begin(); it != settings.end(); ++it) {
                const YAML::Node key = it->first;
                const YAML::Node value = it->second;
                const int keyLine = LineOf(key, settings);
                if (!key.IsScalar())
                    return fail(keyLine, QStringLiteral("a key must be a name, not %1").arg(TypeName(key)));
                const QString name = QString::fromStdString(key.Scalar());
                if (seenSettings.count(name))
                    return fail(
                        keyLine,
                        QStringLiteral("duplicate key '%1' (first on line %2)").arg(name).arg(seenSettings[name]));
                seenSettings[name] = keyLine;
                if (!RadioSettings::Known(name))
                    return fail(keyLine, QStringLiteral("unknown setting '%1'").arg(name));
                // A blank value has no text of its own to point at, so the error names the line of
                // the key.
                if (!value.IsScalar())
                    return fail(
                        value.IsNull() ? keyLine : LineOf(value, key),
                        QStringLiteral("wrong type: %1 must be a single value, not %2").arg(name, TypeName(value)));
                content.settings.push_back(
                    {name, QString::fromStdString(value.Scalar()).trimmed(), LineOf(value, key)});
            }
        }
    } catch (const YAML::Exception &e) {
        const int line = e.mark.is_null() ? 1 : e.mark.line + 1;
        return fail(line, QStringLiteral("not a settings file: %1").arg(QString::fromStdString(e.msg)));
    }
    return content;
}

SettingsFile::Content SettingsFile::FromRadio(MirelDevice &device, bool withSecrets)
{
    Content content;
    content.complete = true;
    for (const RadioSettings::Value &v : RadioSettings::Header(device))
        content.header.push_back({v.first, v.second, 0});
    for (const RadioSettings::Value &v : RadioSettings::All(device, withSecrets))
        content.settings.push_back({v.first, v.second, 0});
    return content;
}

// A profile that does not load gives a Content with only the path and the reason, the same shape
// as a failed Read.
SettingsFile::Content SettingsFile::ReadAny(const QString &path)
{
    if (!IsProfile(path))
        return Read(path);
    ProfileStore::LoadResult loaded = ProfileStore::Load(path);
    if (!loaded.device) {
        Content content;
        content.path = path;
        content.error = loaded.reason;
        return content;
    }
    // Secrets are included, since SettingsComparison skips a redacted key and could not say
    // whether two keys differ.
    Content content = FromRadio(*loaded.device, true);
    content.path = path;
    return content;
}

// The source is cleaned because a line break in it would end the comment and turn the rest into
// YAML. The time is written in UTC, whatever zone the caller's value has.
QByteArray SettingsFile::Text(MirelDevice &device, const QString &source, const QDateTime &when, bool withSecrets)
{
    std::string text = QStringLiteral("# exported from %1 on %2\n")
                           .arg(CommentText(source), when.toUTC().toString(Qt::ISODate))
                           .toStdString();
    for (const RadioSettings::Value &v : RadioSettings::Header(device))
        text += v.first.toStdString() + ": " + Scalar(v.second) + "\n";
    text += std::string(settingsKey) + ":\n";
    // The two leading spaces place each setting inside the settings group; without them Parse
    // would take it for a top-level key.
    for (const RadioSettings::Value &v : RadioSettings::All(device, withSecrets))
        text += "  " + v.first.toStdString() + ": " + Scalar(v.second) + "\n";
    return QByteArray::fromStdString(text);
}

bool SettingsFile::Save(MirelDevice &device, const QString &path, const QString &source, bool withSecrets,
                        QString &error)
{
    const QFileInfo info(path);
    // A path that does not exist yet passes, as Save may create it; a directory is turned down
    // with a clear message.
    if (info.exists() && !info.isFile()) {
        error = QStringLiteral("%1 is not a file").arg(path);
        return false;
    }
    // Private (0600) from its first byte, replaced whole, never written through a link.
    return SafeFile::Write(path, Text(device, source, QDateTime::currentDateTimeUtc(), withSecrets), error);
}
