// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class MirelDevice;

// The named settings of a radio ("channel", "baud_rate", ...): which model has which,
// each one's range on that model, its value as a word ("on", "client", "9600") and how
// a word is put back into the radio's image through the model's setters. The one
// vocabulary of settings files, `portwise` and the wizard's comparisons. Stateless.
class RadioSettings
{
public:
    // A setting and its value as text, in the order settings are listed.
    using Value = std::pair<QString, QString>;

    // The word a settings file holds instead of a secret: "leave as it is".
    static const QString Redacted;

    // Every setting a technician sets, in file order.
    static const QStringList &Names();
    // The read-only facts written above the settings: model, identity, firmware, mac.
    static const QStringList &HeaderNames();
    static bool Known(const QString &name);
    // Whether the value is a secret that no log, summary or shared file may show.
    static bool IsSecret(const QString &name);

    // The model name of a radio as people know it ("TQ6620", also for a PK6620).
    static QString ModelName(const MirelDevice &device);
    // Whether the radio's model has the setting.
    static bool Has(const MirelDevice &device, const QString &name);
    // The setting's value as a word; empty when the model does not have it.
    static QString Text(const MirelDevice &device, const QString &name);
    // The values the model takes, for messages ("16 to 47", "on or off").
    static QString Range(const MirelDevice &device, const QString &name);
    // Puts `text` into the device's image; false with `error` naming the setting and what
    // it takes. Redacted for a secret changes nothing and succeeds.
    static bool Set(MirelDevice &device, const QString &name, const QString &text, QString &error);
    // The value in its canonical form ("ON" -> "on", "0050c2aa0001" -> "00:50:C2:AA:00:01"),
    // or `text` as it is when it is not a value of the setting; for comparing files.
    static QString Normalized(const QString &name, const QString &text);

    // Every setting the radio has, the secret as Redacted unless `withSecrets`.
    static std::vector<Value> All(const MirelDevice &device, bool withSecrets);
    // The header facts of a radio (model, identity, firmware, mac).
    static std::vector<Value> Header(MirelDevice &device);

    // "00:50:C2:AA:00:01".
    static QString Address(const std::vector<char> &bytes);
    // Twelve (six bytes) or fourteen (seven) hexadecimal digits, with or without
    // separators; false when `text` is not one.
    static bool ParseBytes(const QString &text, int count, std::vector<char> &bytes);

    // A new object of the same model holding a copy of the device's image and line settings.
    static std::unique_ptr<MirelDevice> Copy(const MirelDevice &device);
};
