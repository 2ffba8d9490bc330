// SPDX-License-Identifier: GPL-3.0-or-later
#include "Preferences.h"

#include "UtilitiesLog.h"

#include <QSettings>
#include <QVariant>

namespace {
// Names of the values in the store. Reload reads and the storing setters write under the same
// constant, so renaming one cuts users off from what they saved and brings the default back.
const char *keyAdvanced = "AdvancedFeatures";
const char *keyHide = "HideSettings";
const char *keyTrace = "Trace";
const char *keyIgnored = "IgnoredPorts";
const char *keyTimeout = "CommTimeout";
const char *keyFactor = "CommTimeoutFactor";
const char *keyExtra = "ExtraPorts";
const char *keyRemember = "RememberLineSettings";
const char *keySequential = "SequentialSearch";
const char *keyStation = "StationName";
const char *keyLedger = "Ledger";

// Logged as an error, so the line is written even when the event and trace levels are switched
// off.
void Malformed(const char *key, const QVariant &value)
{
    TW_LOG(lcPrefs, logError,
           "Preferences: malformed value '" << value.toString().toStdString() << "' for " << key
                                            << ", using the default");
}

// One sentence for the user: the key, the value as stored, where, why, and what is used instead.
QString Refused(const QSettings &s, const char *key, const QString &why, const QString &fallback)
{
    // The five texts go in with one arg call, which replaces all places in a single pass; with
    // chained calls a "%2" inside a stored value would be taken for a place to fill.
    return QStringLiteral("preference %1=%2 in %3 %4; the default %5 is used")
        .arg(QLatin1String(key), s.value(key).toString(), s.fileName(), why, fallback);
}

// An absent key gives the fallback silently; a value that is present but unreadable gives it too,
// with a log line and an entry in problems. Case and outer blanks do not count: " Yes " reads as
// true, "2" is refused.
bool ReadBool(QSettings &s, const char *key, bool fallback, QStringList &problems)
{
    if (!s.contains(key))
        return fallback;
    QVariant v = s.value(key);
    QString text = v.toString().trimmed().toLower();
    if (text == "true" || text == "1" || text == "yes" || text == "on")
        return true;
    if (text == "false" || text == "0" || text == "no" || text == "off")
        return false;
    Malformed(key, v);
    problems << Refused(s, key, QStringLiteral("is neither true nor false"),
                        fallback ? QStringLiteral("true") : QStringLiteral("false"));
    return fallback;
}

QStringList ReadList(QSettings &s, const char *key)
{
    if (!s.contains(key))
        return {};
    QVariant v = s.value(key);
    // QSettings hands back a list or a plain string depending on how the entry was written, so
    // both forms are taken.
    QStringList list =
        v.type() == QVariant::StringList ? v.toStringList() : v.toString().split(',', Qt::SkipEmptyParts);
    QStringList out;
    // Keeps the first of equal items and their order: "a, b,,a" becomes a, b.
    for (const QString &item : list)
        if (!item.trimmed().isEmpty() && !out.contains(item.trimmed()))
            out << item.trimmed();
    return out;
}
} // namespace

Preferences &Preferences::Instance()
{
    static Preferences instance;
    return instance;
}

// Loads at once, so the first caller of Instance() already sees the stored values.
Preferences::Preferences()
{
    Reload();
}

Preferences::~Preferences() = default;

// Opens a fresh store for each use. The environment variable, when set and not empty, names an INI
// file that replaces the user's normal settings, for reading and writing alike.
std::unique_ptr<QSettings> Preferences::OpenStore() const
{
    QString file = qEnvironmentVariable("TUNEWRIGHT_SETTINGS_FILE");
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>("Tarsen", "Tunewright");
}

// Replaces every value that comes from the store or the environment, falling back to defaults for
// absent keys. Changes made only in memory to those values are lost, while m_dynamic and the
// session's extra ports are left as they are.
void Preferences::Reload()
{
    auto store = OpenStore();
    QSettings &s = *store;
    // Held to the end, so that other threads see either the old set of values or the new one,
    // never a mixture.
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList problems;
    m_advanced = ReadBool(s, keyAdvanced, false, problems);
    m_hideSettings = ReadBool(s, keyHide, false, problems);
    m_trace = ReadBool(s, keyTrace, false, problems);
    m_ignored = ReadList(s, keyIgnored);
    m_extraStored = ReadList(s, keyExtra);
    m_rememberLineSettings = ReadBool(s, keyRemember, true, problems);
    m_sequentialSearch = ReadBool(s, keySequential, false, problems);
    m_stationName = s.value(keyStation).toString().trimmed();
    m_ledger = s.value(keyLedger).toString().trimmed();

    // A reply takes some time however fast the line: a timeout below that fails every search.
    m_commTimeout = defaultCommTimeout;
    if (s.contains(keyTimeout)) {
        bool ok = false;
        // Read through text, so a number and a string holding one are treated alike. The ok flag
        // later picks the reason given: "abc" is not a whole number, while a number beyond the
        // limits is out of range.
        int v = s.value(keyTimeout).toString().trimmed().toInt(&ok);
        if (ok && v >= minCommTimeout && v <= maxCommTimeout) {
            m_commTimeout = v;
        } else {
            Malformed(keyTimeout, s.value(keyTimeout));
            problems << Refused(
                s, keyTimeout,
                ok ? QStringLiteral("is out of range (%1 to %2 milliseconds)").arg(minCommTimeout).arg(maxCommTimeout)
                   : QStringLiteral("is not a whole number of milliseconds"),
                QString::number(defaultCommTimeout));
        }
    }
    m_commTimeoutFactor = defaultCommTimeoutFactor;
    if (s.contains(keyFactor)) {
        bool ok = false;
        float v = s.value(keyFactor).toString().trimmed().toFloat(&ok);
        // Zero is refused and 100 is still accepted; a refused value leaves the default set above.
        if (ok && v > 0.0f && v <= 100.0f) {
            m_commTimeoutFactor = v;
        } else {
            Malformed(keyFactor, s.value(keyFactor));
            problems << Refused(s, keyFactor,
                                ok ? QStringLiteral("is out of range (above 0, at most 100)")
                                   : QStringLiteral("is not a number"),
                                QString::number(double(defaultCommTimeoutFactor)));
        }
    }
    // Replaced as a whole, so a complaint disappears once its setting is corrected and reloaded.
    m_problems = problems;
    m_extraEnv.clear();
    // Split at colons, with empty parts dropped: "/dev/a::/dev/b:/dev/a" gives /dev/a and /dev/b.
    // Unlike the stored lists, the entries are not trimmed.
    for (const QString &p : qEnvironmentVariable("TUNEWRIGHT_EXTRA_PORTS").split(':', Qt::SkipEmptyParts))
        if (!m_extraEnv.contains(p))
            m_extraEnv << p;
}

// Touches no member and takes no lock; the setters call it after releasing m_mutex, so readers do
// not wait for the disk.
void Preferences::Store(const char *key, const QVariant &value)
{
    auto store = OpenStore();
    store->setValue(key, value);
    // Writes the change out now, so that a store opened afterwards finds it.
    store->sync();
}

// The sentences collected by the last Reload; the setters neither add nor remove any.
QStringList Preferences::Problems() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_problems;
}

bool Preferences::AdvancedFeatures() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_advanced;
}
// Set for this run (the "advanced" option); the stored value is the start-up default.
void Preferences::AdvancedFeatures(bool on)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_advanced = on;
}

bool Preferences::HideSettings() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_hideSettings;
}
// Changes memory only: the stored value returns with the next Reload or start.
void Preferences::HideSettings(bool on)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_hideSettings = on;
}

bool Preferences::DynamicPreferences() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_dynamic;
}
// Neither read from the store nor written to it, so the choice outlasts a Reload but not the
// program.
void Preferences::DynamicPreferences(bool on)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_dynamic = on;
}

bool Preferences::Trace() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_trace;
}
// Remembers the choice for later runs too. It does not switch the log itself; that is done by
// LogRoute::Trace.
void Preferences::Trace(bool on)
{
    {
        // The inner block ends the lock before Store runs.
        std::lock_guard<std::mutex> l(m_mutex);
        m_trace = on;
    }
    Store(keyTrace, on);
}

QStringList Preferences::IgnoredPorts() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_ignored;
}
// Takes the list as given; blank and repeated entries are dropped only when Reload reads it back.
void Preferences::IgnoredPorts(const QStringList &ports)
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_ignored = ports;
    }
    Store(keyIgnored, ports);
}

int Preferences::CommTimeout() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_commTimeout;
}
void Preferences::CommTimeout(int ms)
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_commTimeout = ms;
    }
    Store(keyTimeout, ms);
}

float Preferences::CommTimeoutFactor() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_commTimeoutFactor;
}
void Preferences::CommTimeoutFactor(float factor)
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_commTimeoutFactor = factor;
    }
    Store(keyFactor, factor);
}

bool Preferences::RememberLineSettings() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_rememberLineSettings;
}
// For this run only; nothing is stored.
void Preferences::RememberLineSettings(bool on)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_rememberLineSettings = on;
}

bool Preferences::SequentialSearch() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_sequentialSearch;
}
// For this run only, like RememberLineSettings.
void Preferences::SequentialSearch(bool on)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_sequentialSearch = on;
}
// Empty when the key is absent or blank; only Reload sets it.
QString Preferences::StationName() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_stationName;
}
QString Preferences::Ledger() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_ledger;
}

// Joins three sources in a fixed order: environment, stored, then added in this session. A port
// named by several appears once, at its first place: environment a, stored b and a, session c give
// a, b, c.
QStringList Preferences::ExtraPorts() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    QStringList out = m_extraEnv;
    for (const QStringList *list : {&m_extraStored, &m_extraSession})
        for (const QString &p : *list)
            if (!out.contains(p))
                out << p;
    return out;
}

// Replaces the stored part alone, so ports from the environment or the session still appear in
// ExtraPorts() even when the new list is empty.
void Preferences::ExtraPorts(const QStringList &ports)
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_extraStored = ports;
    }
    Store(keyExtra, ports);
}

// Lasts until the program ends: it is not written to the store, and Reload does not clear it.
void Preferences::AddExtraPort(const QString &port)
{
    std::lock_guard<std::mutex> l(m_mutex);
    if (!m_extraSession.contains(port))
        m_extraSession << port;
}
