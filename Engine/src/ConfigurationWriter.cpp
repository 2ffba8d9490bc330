// SPDX-License-Identifier: GPL-3.0-or-later
#include <tunewright/engine/ConfigurationWriter.h>

#include "KeyMask.h"
#include <tunewright/engine/LedgerWriteRecorder.h>
#include <tunewright/engine/EngineLog.h>
#include "MirelDevice.h"
#include "MirelEvent.h"
#include <tunewright/engine/PortProblem.h>
#include "Preferences.h"
#include <tunewright/engine/ProfileStore.h>
#include "QueryDevice.h"
#include "SafeFile.h"
#include <tunewright/engine/SearchManager.h>
#include "Utilities.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMutex>

#include <algorithm>
#include <sstream>

namespace {
// Writes a new configuration to one radio and proves that it arrived. Begin saves a snapshot, then
// the steps follow one another through the search manager's signals: check the MAC address, write
// the blocks, reset and find the radio again if baud rate or parity changed, read the memory back
// and compare. The current step and a watchdog guard the chain, and each reply handler ignores
// what is not for its step. Every run ends idle with an outcome; radios left in doubt are
// remembered by MAC address with their first snapshot.
std::string Hex(const std::vector<char> &bytes)
{
    return Utilities::ConvertToString(bytes, 0, 0xFFFFFFFFu, true);
}

std::vector<char> ResponseBytes(const CommandSet &command)
{
    return command.RadioResponse().Data();
}

// Every model keeps its MAC address at the same place of the image.
constexpr size_t macOffset = 0x80;
// The address takes bytes 0x80 to 0x85, so an image needs at least 134 bytes to hold it.
constexpr size_t macSize = 6;
// A read reply starts with CC, the address and the count.
constexpr size_t readHeader = 3;

// Empty until a folder is set; SnapshotFolder then falls back to the Backups folder.
QString g_snapshotFolder;
// Snapshot paths of radios a failed write left unsure, by MAC address. Writers on a
// station's thread and on the window's share it.
QMap<QByteArray, QString> g_pendingRecovery;
// Held for each access to the map above; the functions here lock it themselves, so callers must
// not.
QMutex g_pendingMutex;

// Copies the bytes into a type QMap can order; the key does not depend on the vector's lifetime.
QByteArray MacKey(const std::vector<char> &mac)
{
    return QByteArray(mac.data(), static_cast<int>(mac.size()));
}

// The first snapshot of an unsure radio holds its settings from before any attempt.
void RememberUnsure(const std::vector<char> &mac, const QString &snapshot)
{
    const QMutexLocker lock(&g_pendingMutex);
    if (!g_pendingRecovery.contains(MacKey(mac)))
        g_pendingRecovery.insert(MacKey(mac), snapshot);
}

// Called once a write is verified: the next trouble with this radio then starts with a new
// snapshot.
void ForgetUnsure(const std::vector<char> &mac)
{
    const QMutexLocker lock(&g_pendingMutex);
    g_pendingRecovery.remove(MacKey(mac));
}

// Wraps one batch as a list of one, so the manager answers with a single response for it.
BatchList ListOf(const Batch &batch)
{
    BatchList list;
    list.push(batch);
    return list;
}

// Goes by the name's first five letters, so "WriteBlockEE@16" counts and "ExitAT" does not. The
// count of blocks and of acknowledgements both rest on this.
bool IsWrite(const CommandSet &command)
{
    return command.Name().compare(0, 5, "Write") == 0;
}

// All commands of a batch list, as one batch: one reply to judge.
Batch Joined(BatchList list)
{
    Batch joined;
    for (; !list.empty(); list.pop())
        for (Batch &b = list.front(); !b.empty(); b.pop())
            joined.push(b.front());
    return joined;
}
} // namespace

ConfigurationWriter::ConfigurationWriter(SearchManager *manager, QObject *parent)
    : QObject(parent), m_manager(manager), m_recorder(new LedgerWriteRecorder(this))
{
    // One shot per step: EnterStep arms it anew, and a step that ends in time stops it.
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &ConfigurationWriter::StepTimedOut);
}

ConfigurationWriter::~ConfigurationWriter()
{
    DisconnectReplies();
}

// With a reply timeout of 500 ms a command may take 1500 ms, and the whole step 7 × 1500 + 5500 =
// 16000 ms.
int ConfigurationWriter::DefaultStepTimeout()
{
    // Up to seven commands, each waiting for its reply timeout (the preference plus the
    // engine's air delay), and two half images at the slowest rate.
    const int perCommand = Preferences::Instance().CommTimeout() + 1000;
    return 7 * perCommand + 2500 + 3000;
}

// With a reply timeout of 500 ms this gives 18 × 1500 + 5000 = 32000 ms. Too short a bound would
// report a radio as lost while the search is still walking the rates.
int ConfigurationWriter::DefaultRefindTimeout()
{
    // The re-find may walk the whole baud list once after the ping at the new settings.
    const int perAttempt = Preferences::Instance().CommTimeout() + 1000;
    return 2 * 9 * perAttempt + 5000;
}

int ConfigurationWriter::StepTimeout() const
{
    // Zero or less means not set, and the default is worked out at each call, so a changed
    // preference counts at once.
    return m_stepTimeout > 0 ? m_stepTimeout : DefaultStepTimeout();
}

int ConfigurationWriter::RefindTimeout() const
{
    return m_refindTimeout > 0 ? m_refindTimeout : DefaultRefindTimeout();
}

// Follows the device pointer. Once that is cleared the result is the unset port, so code that
// still needs the name must take it first.
std::string ConfigurationWriter::Port() const
{
    return m_device ? m_device->SerialSets().PortName() : std::string(SerialSettings::unsetPort);
}

QString ConfigurationWriter::LineText(const SerialSettings &settings)
{
    return QStringLiteral("%1 baud, %2")
        .arg(settings.Baud())
        .arg(settings.Parity() == QSerialPort::MarkParity ? QStringLiteral("mark parity")
                                                          : QStringLiteral("no parity"));
}

// The first status that is not a match decides; an empty batch counts as matched. Works on a copy,
// since a queue can only be read by taking from it.
tagResponseStatus ConfigurationWriter::BatchOutcome(const std::queue<CommandSet> &batch)
{
    std::queue<CommandSet> copy = batch;
    while (!copy.empty()) {
        if (copy.front().status != rsMatched)
            return copy.front().status;
        copy.pop();
    }
    return rsMatched;
}

// Compares the start of each name; a name shorter than the prefix does not match.
bool ConfigurationWriter::Contains(const std::queue<CommandSet> &batch, const std::string &prefix)
{
    std::queue<CommandSet> copy = batch;
    while (!copy.empty()) {
        if (copy.front().Name().compare(0, prefix.size(), prefix) == 0)
            return true;
        copy.pop();
    }
    return false;
}

// A batch that failed on entering command mode comes back with that one command, so it cannot be
// told by the names of its reads or writes. The handlers accept it as the failure of their own
// step.
bool ConfigurationWriter::EndedAtEnterAT(const std::queue<CommandSet> &batch)
{
    return batch.size() == 1 && batch.front().Name() == "EnterAT" && batch.front().status != rsMatched;
}

// Strips the three header bytes: a MAC reply of nine bytes gives the six of the address. A missing
// command and a reply without payload both give an empty vector, which callers must expect.
std::vector<char> ConfigurationWriter::ReplyOf(const std::queue<CommandSet> &batch, const std::string &name)
{
    std::queue<CommandSet> copy = batch;
    while (!copy.empty()) {
        if (copy.front().Name() == name) {
            const std::vector<char> reply = ResponseBytes(copy.front());
            if (reply.size() <= readHeader)
                return {};
            return std::vector<char>(reply.begin() + readHeader, reply.end());
        }
        copy.pop();
    }
    return {};
}

// ---- snapshots and comparison ----

QString ConfigurationWriter::SnapshotFolder()
{
    return g_snapshotFolder.isEmpty() ? Utilities::FindWritable(QStringLiteral("Backups")) : g_snapshotFolder;
}

void ConfigurationWriter::SnapshotFolder(const QString &folder)
{
    g_snapshotFolder = folder;
}

// Saves the radio's present settings under its MAC address and the time, then thins out older
// snapshots of the same radio. An empty result means nothing was saved and the error says why;
// Begin then refuses to write.
QString ConfigurationWriter::SaveSnapshot(MirelDevice &device, QString &error)
{
    const QString folder = SnapshotFolder();
    if (!SafeFile::MakeFolder(folder, error))
        return QString();
    // An address of any other length would make a misleading name, so such snapshots share the
    // stem "unknown".
    const std::vector<char> macBytes = device.MacAddress();
    const QString mac = macBytes.size() == macSize
                            ? QString::fromLatin1(QByteArray(macBytes.data(), static_cast<int>(macSize)).toHex())
                            : QStringLiteral("unknown");
    const QString stem =
        mac + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QDir dir(folder);
    QString path = dir.filePath(stem + QStringLiteral(".prf"));
    // Two writes within one second keep both snapshots. A link at the name is no snapshot of
    // ours: the save below refuses it rather than stepping round it.
    for (int n = 2; QFileInfo::exists(path) && !SafeFile::IsLink(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.prf").arg(stem).arg(n));

    if (!ProfileStore::Save(device, path, error))
        return QString();

    // Newest first; the name breaks ties within one timestamp.
    QFileInfoList kept = dir.entryInfoList({mac + QStringLiteral("-*.prf")}, QDir::Files);
    // Sorts by time, newest first. Files with equal times fall back to the name in descending
    // order, so the order is the same on each run.
    std::sort(kept.begin(), kept.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        return ta != tb ? ta > tb : a.fileName() > b.fileName();
    });
    const QString saved = QFileInfo(path).absoluteFilePath();
    // The first snapshotsKept files stay. The one just saved is spared even if it sorts late, as
    // it can when the clock was set back.
    for (int i = snapshotsKept; i < kept.size(); ++i) {
        if (kept[i].absoluteFilePath() != saved)
            QFile::remove(kept[i].absoluteFilePath());
    }
    return path;
}

// Goes byte by byte over what was written. A byte that was not read back counts as -1: written 01
// 02 against read 01 gives one difference at address 1. Extra bytes read are not looked at.
std::vector<ConfigurationWriter::Difference> ConfigurationWriter::Compare(const std::vector<char> &written,
                                                                          const std::vector<char> &read)
{
    std::vector<Difference> differences;
    for (size_t i = 0; i < written.size(); ++i) {
        const int w = static_cast<unsigned char>(written[i]);
        const int r = i < read.size() ? static_cast<unsigned char>(read[i]) : -1;
        if (w != r)
            differences.push_back(Difference{static_cast<int>(i), w, r});
    }
    return differences;
}

// Names the first differences in hex and counts the rest: 12 differences with a limit of 8 end in
// "and 4 more".
QString ConfigurationWriter::Describe(const std::vector<Difference> &differences, int limit)
{
    QStringList parts;
    for (size_t i = 0; i < differences.size() && static_cast<int>(i) < limit; ++i) {
        const Difference &d = differences[i];
        const QString read =
            d.read < 0 ? QStringLiteral("nothing") : QStringLiteral("%1").arg(d.read, 2, 16, QLatin1Char('0'));
        parts << QStringLiteral("0x%1 written %2, read %3")
                     .arg(d.address, 2, 16, QLatin1Char('0'))
                     .arg(d.written, 2, 16, QLatin1Char('0'))
                     .arg(read);
    }
    QString text = parts.join(QStringLiteral("; "));
    if (static_cast<int>(differences.size()) > limit)
        text += QStringLiteral("; and %1 more").arg(static_cast<int>(differences.size()) - limit);
    return text;
}

// ---- the sequence ----

bool ConfigurationWriter::Start(MirelDevice *device, const std::vector<char> &image, bool changedOnly)
{
    if (Busy())
        return Begin(device, ParametersList()); // refuses, naming the running write
    m_startError.clear();
    // Refuses an image of another size or with another MAC address. The size tests come first
    // because the comparison reads up to byte 134. Without a device the test is skipped and Begin
    // reports the missing radio.
    if (device && (image.size() != device->Memory().size() || image.size() < macOffset + macSize ||
                   !std::equal(image.begin() + macOffset, image.begin() + macOffset + macSize,
                               device->Memory().begin() + macOffset))) {
        m_startError = QStringLiteral("the new settings are not for this radio; nothing written");
        return false;
    }
    // Set only after the running write was ruled out above, because that write still uses these
    // members.
    m_image = image;
    m_useImage = true;
    m_changedOnly = changedOnly;
    const bool started = Begin(device, ParametersList());
    if (!started) {
        // A refused start leaves no image behind for a later write that brings a parameters list.
        m_useImage = false;
        m_changedOnly = false;
    }
    return started;
}

bool ConfigurationWriter::Start(MirelDevice *device, const ParametersList &list)
{
    // A running write keeps its own image.
    if (!Busy()) {
        m_useImage = false;
        m_changedOnly = false;
    }
    return Begin(device, list);
}

// Shared by both ways to start. A false result is explained by the start error and comes without
// the Failed signal; after true, the end is told by signals alone.
bool ConfigurationWriter::Begin(MirelDevice *device, const ParametersList &list)
{
    m_startError.clear();
    if (Busy() || !m_manager) {
        m_startError =
            Busy() ? QStringLiteral("a write is already running") : QStringLiteral("there is no search manager");
        return false;
    }
    // Stands for the refusals below; it turns to None once the checks have passed and a write is
    // under way.
    m_result = Outcome::NothingWritten;
    m_blocks = 0;
    m_acknowledged = 0;
    if (!device) {
        TW_LOG(lcWrite, logError,
               "Issuing a RadioWrite : "
                   << "There is no configured Device to write.");
        m_startError = QStringLiteral("there is no radio to write");
        return false;
    }
    // Kept as a local: CheckMac clears the device when it fails, and the message further down
    // still needs the port.
    const std::string port = device->SerialSets().PortName();
    const QString qport = QString::fromStdString(port);
    if (!PortProblem::IsSet(port) || !m_manager->FindQueryDevice(qport)) {
        m_startError = QStringLiteral("the port %1 has no query").arg(qport);
        return false;
    }
    // A port lost since the radio was found is searched again below; one that is not
    // there at all can only be plugged in again.
    const bool reachable = m_manager->Reachable(qport);
    if (!reachable && !SerialSettings::IsPortAvailable(qport)) {
        m_startError = QStringLiteral("the port %1 is not there; nothing written").arg(qport);
        return false;
    }

    // Clears what the last run left. The verdict at the end reads these flags and settings, so a
    // stale value could turn a good write into a failure.
    m_baudChanged = false;
    m_parityChanged = false;
    m_wasReset = false;
    m_refindSettings = SerialSettings::Invalid;
    m_refoundSettings = SerialSettings::Invalid;
    m_accepted = false;
    m_result = Outcome::None;
    m_written.clear();
    m_differences.clear();
    m_snapshotPath.clear();

    // Nothing is written unless the settings it replaces are safe on disk.
    QString error;
    // Must come before the model takes the new image, or the snapshot would hold the new settings
    // instead of the old ones.
    const QString snapshot = SaveSnapshot(*device, error);
    if (snapshot.isEmpty()) {
        m_result = Outcome::NothingWritten;
        m_startError =
            QStringLiteral("the radio's settings could not be saved before the write (%1); nothing written").arg(error);
        return false;
    }
    m_snapshotPath = snapshot;
    emit SnapshotSaved(snapshot);
    m_recorder->Begin(device, qport, snapshot);

    m_device = device;
    m_list = list;
    m_expectedMac = device->MacAddress();
    // The image and line settings to go back to if the write fails; also the base ChangedBlocks
    // compares with.
    m_before = device->Memory();
    m_beforeSettings = device->SerialSets();

    // A radio pulled from its port ends the step at once instead of at its bound.
    connect(m_manager, QOverload<SerialSettings>::of(&SearchManager::DeviceError), this,
            &ConfigurationWriter::PortFailed, Qt::UniqueConnection);
    if (!reachable) {
        // The query gave the port up when it went away: the same search as a scan of
        // that one port finds the radio again, and the write goes on from there.
        TW_LOG(lcWrite, logDevice, "ConfigurationWriter: " << port << ": searching the port again before the write");
        connect(m_manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), this,
                &ConfigurationWriter::Reopened, Qt::UniqueConnection);
        connect(m_manager,
                QOverload<std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds>::of(
                    &SearchManager::DeviceNotFound),
                this, &ConfigurationWriter::ReopenNotFound, Qt::UniqueConnection);
        // The step is set before the search starts, because the handlers ignore a result that
        // arrives in any other step.
        EnterStep(WriteStep::Reopen, RefindTimeout());
        m_manager->SearchSpecific(qport);
        return true;
    }
    EnterConfigure();
    // A failure here is still within the start call, so it is told by the return value and the
    // recorder is closed by hand.
    if (!CheckMac()) {
        m_startError = QStringLiteral("the port %1 has no query").arg(qport);
        m_recorder->End(m_startError + QStringLiteral("; nothing written"));
        return false;
    }
    return true;
}

void ConfigurationWriter::LedgerOperation(const QString &operation)
{
    m_recorder->Operation(operation);
}

void ConfigurationWriter::RecordInto(Ledger *ledger)
{
    m_recorder->Into(ledger);
}

// Listens first, then asks the radio for its address. If the manager takes no command, all is
// undone and the writer is idle again; no signal is sent, and the caller has to report it.
bool ConfigurationWriter::CheckMac()
{
    connect(m_manager, &SearchManager::BatchResponse, this, &ConfigurationWriter::ReadMacAddressCompleted,
            Qt::UniqueConnection);
    EnterStep(WriteStep::MacCheck, StepTimeout());
    if (!m_manager->IssueCommand(QString::fromStdString(Port()), m_device->ReadMacAddress())) {
        DisconnectReplies();
        m_watchdog.stop();
        // Must run while the device is still set: it takes the port name from there.
        LeaveConfigure();
        m_step = WriteStep::Idle;
        m_device = nullptr;
        m_result = Outcome::NothingWritten;
        return false;
    }
    return true;
}

// Goes on with a write that found its port lost: takes over the settings the radio was found at,
// enters configuration and continues with the MAC check as a normal start does.
void ConfigurationWriter::Reopened(QueryDevice *device)
{
    if (m_step != WriteStep::Reopen || !device || device->PortName() != Port())
        return;
    // The same signal later serves the search after a reset, which has its own handler.
    disconnect(m_manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), this,
               &ConfigurationWriter::Reopened);
    disconnect(m_manager,
               QOverload<std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds>::of(
                   &SearchManager::DeviceNotFound),
               this, &ConfigurationWriter::ReopenNotFound);
    m_watchdog.stop();
    const SerialSettings found = device->FoundSettings();
    TW_LOG(lcWrite, logDevice, "ConfigurationWriter: " << Port() << ": the radio answers again @ " << found);
    if (found != SerialSettings::Invalid) {
        m_device->SerialSets(found);
        // Also the settings to fall back to: after a failure the model must show the rate the
        // radio answers at now, not the one before the port was lost.
        m_beforeSettings = found;
    }
    // Taken before CheckMac, which clears the device on failure and with it the name Port gives.
    const QString port = QString::fromStdString(Port());
    m_manager->Activate(Port(), MirelEvent(std::queue<CommandSet>(), evBeginConfigure, 0));
    if (!CheckMac())
        Fail(Outcome::NothingWritten, QStringLiteral("the port %1 has no query; nothing written").arg(port));
}

void ConfigurationWriter::ReopenNotFound(std::string port)
{
    // The search reports other ports through the same signal; only this writer's port and step
    // count.
    if (m_step != WriteStep::Reopen || port != Port())
        return;
    Fail(Outcome::NothingWritten,
         QStringLiteral("no radio answered on %1 at any rate; nothing written").arg(QString::fromStdString(port)));
}

void ConfigurationWriter::Cancel()
{
    // The record is closed first, while the step and the device still describe the write being
    // stopped.
    m_recorder->End(QStringLiteral("cancelled"));
    DisconnectReplies();
    m_watchdog.stop();
    // Stopped once the first block may have gone out: the radio is unsure from here on.
    if (m_step == WriteStep::Write || m_step == WriteStep::HardReset || m_step == WriteStep::Refind ||
        m_step == WriteStep::Verify)
        RememberUnsure(m_expectedMac, m_snapshotPath);
    // Cancelling an idle writer keeps the outcome of the last run.
    if (m_step != WriteStep::Idle) {
        m_result = Outcome::Cancelled;
        LeaveConfigure();
    }
    m_step = WriteStep::Idle;
    m_device = nullptr;
}

void ConfigurationWriter::EnterConfigure()
{
    // Only a found radio enters; a query already configuring takes no second entry.
    if (m_manager->StateName(QString::fromStdString(Port())) == QLatin1String("Found"))
        m_manager->Activate(Port(), MirelEvent(std::queue<CommandSet>(), evBeginConfigure, 0));
}

void ConfigurationWriter::LeaveConfigure()
{
    // A radio whose port was lost, or that is being found again, has no configuration to leave.
    if (m_device && m_manager->StateName(QString::fromStdString(Port())) == QLatin1String("MirelConfigure"))
        m_manager->Activate(Port(), MirelEvent(std::queue<CommandSet>(), evFinished, 0));
}

// Arming a running timer restarts it, so each step gets its full time no matter how long the one
// before took.
void ConfigurationWriter::EnterStep(WriteStep step, int timeoutMs)
{
    m_step = step;
    m_watchdog.start(timeoutMs);
}

// Takes off each handler the steps may have connected. The null slot drops every batch handler at
// once; the other signals are named with their handler, since two of them share DeviceFound. Doing
// this with nothing connected is harmless.
void ConfigurationWriter::DisconnectReplies()
{
    if (!m_manager)
        return;
    disconnect(m_manager, &SearchManager::BatchResponse, this, nullptr);
    disconnect(m_manager, QOverload<std::string>::of(&SearchManager::DeviceReset), this,
               &ConfigurationWriter::HardResetCompleted);
    disconnect(m_manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), this,
               &ConfigurationWriter::DeviceRefound);
    disconnect(m_manager, QOverload<SerialSettings>::of(&SearchManager::DeviceError), this,
               &ConfigurationWriter::PortFailed);
    disconnect(m_manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), this,
               &ConfigurationWriter::Reopened);
    disconnect(m_manager,
               QOverload<std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds>::of(
                   &SearchManager::DeviceNotFound),
               this, &ConfigurationWriter::ReopenNotFound);
}

// Treats a dead port like a step that ran out of time, so the outcome follows from the step:
// during the MAC check nothing was written, during the write the radio may hold part of the new
// settings.
void ConfigurationWriter::PortFailed(SerialSettings settings)
{
    if (m_step == WriteStep::Idle || settings.PortName() != Port())
        return;
    // Only a port that is gone or cannot be used; line errors during a re-find at other
    // settings are part of the search.
    switch (settings.Status()) {
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
    case QSerialPort::ResourceError:
        TW_LOG(lcWrite, logError,
               "ConfigurationWriter: " << Port() << ": the port failed (" << int(settings.Status()) << ")");
        StepTimedOut();
        break;
    default:
        break;
    }
}

void ConfigurationWriter::RestoreModel()
{
    // The radio did not take the new image: the model shows what the radio still holds.
    if (m_device && !m_accepted && !m_before.empty()) {
        m_device->Memory(m_before);
        m_device->SerialSets(m_beforeSettings);
    }
}

// Needed when a batch stopped halfway, before its own command to leave command mode. The reply is
// not waited for.
void ConfigurationWriter::LeaveCommandMode()
{
    if (m_device)
        m_manager->IssueCommand(QString::fromStdString(Port()), m_device->Abort());
}

QString ConfigurationWriter::SnapshotNote() const
{
    return QStringLiteral("the previous settings are in %1").arg(m_snapshotPath);
}

QString ConfigurationWriter::NotConfirmedText(const QString &what) const
{
    return QStringLiteral("the radio accepted the new settings but %1; it may need a power cycle; %2")
        .arg(what, SnapshotNote());
}

// Logs a reply batch and returns its first failure, or a match if there was none. The batch comes
// by value, so the caller's queue stays whole for ReplyOf.
tagResponseStatus ConfigurationWriter::WalkBatch(std::queue<CommandSet> batch, const char *what)
{
    if (batch.empty()) {
        TW_LOG(lcWrite, logError, "BaseConfigContent: " << Port() << " tried to pop an empty queue.");
        return rsMatched;
    }
    tagResponseStatus outcome = rsMatched;
    while (!batch.empty()) {
        const CommandSet &command = batch.front();
        TW_LOG(lcWrite, logTrace,
               "BaseConfigContent: received "
                   << command.Name() << ": status = " << GetStringResponseStatus(command.status)
                   << " rep: " << KeyMask::Hex(command.CommandObj().Data(), ResponseBytes(command)));
        // Leaves the failed command at the front, so that the loop below logs it together with
        // whatever follows it.
        if (command.status != rsMatched) {
            outcome = command.status;
            break;
        }
        batch.pop();
    }
    if (outcome != rsMatched) {
        while (!batch.empty()) {
            const CommandSet &command = batch.front();
            TW_LOG(lcWrite, logTrace, command.Name() << " with status " << GetStringResponseStatus(command.status));
            TW_LOG(lcWrite, logError, what << command.Name() << " " << static_cast<int>(command.status));
            batch.pop();
        }
    }
    return outcome;
}

void ConfigurationWriter::ReadMacAddressCompleted(std::queue<CommandSet> batch)
{
    // The manager passes on the answers of every batch; only a MAC read concerns this step.
    if (m_step != WriteStep::MacCheck || !(Contains(batch, "ReadMacAddress") || EndedAtEnterAT(batch)))
        return;
    // The write batch carries a MAC read too, and its answer must go to the write's own handler.
    disconnect(m_manager, &SearchManager::BatchResponse, this, &ConfigurationWriter::ReadMacAddressCompleted);
    m_watchdog.stop();

    const tagResponseStatus outcome = WalkBatch(batch, "The ReadMacAddress:");
    if (outcome != rsMatched) {
        Fail(Outcome::NothingWritten, QStringLiteral("reading the MAC address failed: %1; nothing written")
                                          .arg(QString::fromStdString(GetStringResponseStatus(outcome))));
        return;
    }
    // Only safe to read after the outcome was a match: a failed read would give an empty address
    // and look like another radio.
    const std::vector<char> mac = ReplyOf(batch, "ReadMacAddress");
    TW_LOG(lcWrite, logDevice, "ConfigurationWriter: " << Port() << ": connected MAC " << Hex(mac));

    if (mac != m_expectedMac) {
        // No block has gone out and the model still holds its old image, so there is nothing to
        // restore. The writer is idle before the signal, which takes the place of Failed for this
        // outcome.
        LeaveConfigure();
        m_step = WriteStep::Idle;
        m_device = nullptr;
        m_result = Outcome::WrongRadio;
        emit MacMismatch(m_expectedMac, mac);
        return;
    }
    emit MacConfirmed(mac);
    Write();
}

// Puts the new image into the model, builds one batch of enter, MAC check, blocks and exit, and
// sends it. The old parity and rate are noted first, because the radio keeps talking the old way
// until its reset.
void ConfigurationWriter::Write()
{
    MirelDevice &d = *m_device;
    TW_LOG(lcWrite, logDevice, "ConfigurationWriter: " << Port() << ": writing to MAC " << Hex(d.MacAddress()));

    const bool parityBefore = d.ParityMode();
    const std::string baudBefore = d.BaudRate();
    // The rate the radio answers at now: the new image moves the model's line settings on.
    const int lineBaud = d.SerialSets().Baud();
    TakeNewImage();
    const std::string newBaud = d.BaudRate();
    // Stays true when the rate text is no number, so doubt leads to a reset. The line rate counts
    // beside the model's: a radio found at 19200 whose old and new image both say 9600 is reset as
    // well.
    bool numberDiffers = true;
    try {
        numberDiffers = std::stoi(newBaud) != lineBaud;
    } catch (const std::exception &) {
        numberDiffers = true;
    }
    if (newBaud != baudBefore || numberDiffers) {
        TW_LOG(lcWrite, logDevice,
               "ConfigurationWriter: " << Port() << ": the baud rate changes; a hard reset follows");
        m_baudChanged = true;
    }
    if (parityBefore != d.ParityMode()) {
        m_parityChanged = true;
        TW_LOG(lcWrite, logDevice,
               "ConfigurationWriter: " << Port() << ": the parity mode changes; a hard reset follows");
    }

    // The reference for the read-back, and the bytes ChangedBlocks takes as new; it must be set
    // before the batch is built.
    m_written = d.Memory();

    // The MAC address is read again inside the write's own command-mode session, right
    // before the first block: a reply from any other radio stops the batch there.
    CommandSet guard;
    // Picks the bare read out of the command list, leaving behind its own steps into and out of
    // command mode.
    for (Batch b = Joined(d.ReadMacAddress()); !b.empty(); b.pop()) {
        if (b.front().Name() == "ReadMacAddress")
            guard = b.front();
    }
    const std::vector<char> &request = guard.CommandObj().Data();
    // Bytes 2 and 3 of the request are used below, and the address must be whole for the expected
    // reply to mean anything.
    if (request.size() < 4 || m_expectedMac.size() != macSize) {
        Fail(Outcome::NothingWritten,
             QStringLiteral("the MAC address cannot be checked before the write; nothing written"));
        return;
    }
    // The exact reply this radio must give: CC, two bytes repeated from the request and the six
    // address bytes, nine in all.
    std::vector<char> expected{static_cast<char>(0xCC), request[2], request[3]};
    expected.reserve(expected.size() + m_expectedMac.size());
    expected.insert(expected.end(), m_expectedMac.begin(), m_expectedMac.end());
    const CommandSet macCheck(guard.Name(), guard.CommandObj(), static_cast<unsigned>(expected.size()),
                              ExpectedResponse(expected, __FILE__, __LINE__), __FILE__, __LINE__);

    Batch batch;
    m_blocks = 0;
    // Built for the old parity mode, which is still in force on the line while the blocks go out.
    Batch whole = Joined(d.WriteRadioEE(parityBefore));
    // An empty full batch is left empty, so an image the model cannot write is refused by the
    // count below.
    if (m_useImage && m_changedOnly && !whole.empty()) {
        // The same session, carrying only the blocks that change something.
        Batch changed;
        changed.push(d.CommandDefinitions().value("EnterAT"));
        for (const CommandSet &block : ChangedBlocks(parityBefore ? 0x40 : 0x80))
            changed.push(block);
        changed.push(d.CommandDefinitions().value("ExitAT"));
        whole = changed;
    }
    for (Batch b = whole; !b.empty(); b.pop()) {
        batch.push(b.front());
        // The check needs command mode and must precede the first block, so this is the one place
        // for it.
        if (b.front().Name() == "EnterAT")
            batch.push(macCheck);
        // WriteRadioCompleted holds the acknowledgements against this number.
        if (IsWrite(b.front()))
            ++m_blocks;
    }
    if (m_blocks == 0) {
        Fail(Outcome::NothingWritten, QStringLiteral("the new image is incomplete; nothing written"));
        return;
    }

    connect(m_manager, &SearchManager::BatchResponse, this, &ConfigurationWriter::WriteRadioCompleted,
            Qt::UniqueConnection);
    EnterStep(WriteStep::Write, StepTimeout());
    emit WriteStarted(parityBefore);
    // No command went out, so Fail can put the model back to the old image.
    if (!m_manager->IssueCommand(QString::fromStdString(Port()), ListOf(batch)))
        Fail(Outcome::NothingWritten,
             QStringLiteral("the port %1 has no query; nothing written").arg(QString::fromStdString(Port())));
}

// Brings the model to the new settings either from the whole image or by importing the parameters
// list. An image also needs the line settings moved by hand, which is done below.
void ConfigurationWriter::TakeNewImage()
{
    MirelDevice &d = *m_device;
    if (!m_useImage) {
        d.Import(m_list);
        return;
    }
    d.Memory(m_image);
    // As the baud-rate setter would: the radio answers at its new rate after the reset.
    const SerialSettings old = d.SerialSets();
    // A rate that cannot be read as a number leaves the old one in place.
    int baud = old.Baud();
    try {
        baud = std::stoi(d.BaudRate());
    } catch (const std::exception &) {
        baud = old.Baud();
    }
    // Only the rate moves here. The parity stays as it was, and HardResetCompleted sets it for the
    // search.
    d.SerialSets(SerialSettings(old.PortName(), baud, old.DataBits(), old.Parity(), old.StopBits(), old.FlowControl()));
}

// Turns the differences between the old and the new image into as few write blocks as is
// worthwhile. Each block starts and ends on a changed byte and stays inside one stretch of
// blockSize bytes.
std::vector<CommandSet> ConfigurationWriter::ChangedBlocks(unsigned blockSize) const
{
    std::vector<CommandSet> blocks;
    const std::vector<char> &now = m_written;
    const size_t size = std::min(now.size(), m_before.size());
    // Bytes a little apart go in one block: a block costs more than a few unchanged bytes.
    constexpr size_t joinGap = 4;
    size_t i = 0;
    while (i < size) {
        if (now[i] == m_before[i]) {
            ++i;
            continue;
        }
        const size_t start = i;
        // The next multiple of the block size ends the run: with 64, a run from byte 60 stops
        // before 64 and one from 130 before 192.
        const size_t limit = std::min(size, (start / blockSize + 1) * blockSize);
        size_t end = i + 1; // one past the last changed byte of the run
        // The window moves with each changed byte. Changes at 10 and 14 make one block of five
        // bytes; at 10 and 15 there are four unchanged bytes between them, and two blocks result.
        for (size_t j = i + 1; j < limit && j < end + joinGap; ++j) {
            if (now[j] != m_before[j])
                end = j + 1;
        }
        const unsigned count = static_cast<unsigned>(end - start);
        // The model holds the new image: its block is these bytes.
        const CommandSet block =
            m_device->WriteBlock("WriteBlockEE@" + std::to_string(start), static_cast<unsigned>(start), count);
        if (block.Empty())
            return {}; // the image lacks these bytes: the write is refused as incomplete
        blocks.push_back(block);
        // Goes on after the last changed byte, so the unchanged bytes looked at beyond it are
        // scanned again.
        i = end;
    }
    return blocks;
}

// Works out how far the write got, and with it what the radio now holds: nothing new, perhaps a
// part, or everything. The order of the tests matters, from another radio answering down to a
// complete write.
void ConfigurationWriter::WriteRadioCompleted(std::queue<CommandSet> batch)
{
    if (m_step != WriteStep::Write ||
        !(Contains(batch, "Write") || Contains(batch, "ReadMacAddress") || EndedAtEnterAT(batch)))
        return;
    disconnect(m_manager, &SearchManager::BatchResponse, this, &ConfigurationWriter::WriteRadioCompleted);
    m_watchdog.stop();

    // The engine stops a batch at its first failed command: what came back tells how far it got.
    int acknowledged = 0;
    bool blockSent = false;
    bool macRefused = false;
    for (std::queue<CommandSet> walk = batch; !walk.empty(); walk.pop()) {
        const CommandSet &command = walk.front();
        if (IsWrite(command)) {
            // A block counts as sent even if its reply failed, because the radio may have stored
            // it all the same.
            blockSent = true;
            acknowledged += command.status == rsMatched ? 1 : 0;
        } else if (command.Name() == "ReadMacAddress" && command.status == rsMismatch) {
            macRefused = true;
        }
    }
    m_acknowledged = acknowledged;
    const tagResponseStatus outcome = WalkBatch(batch, "The WriteRadio:");
    const QString status = QString::fromStdString(GetStringResponseStatus(outcome));

    if (macRefused) {
        // Another radio answered; it waits in command mode, untouched.
        const std::vector<char> found = ReplyOf(batch, "ReadMacAddress");
        // Sent before the configuration is left and the device cleared, since both the port and
        // the command come from the device.
        LeaveCommandMode();
        RestoreModel();
        LeaveConfigure();
        m_step = WriteStep::Idle;
        m_device = nullptr;
        m_result = Outcome::WrongRadio;
        emit MacMismatch(m_expectedMac, found);
        return;
    }
    if (!blockSent) {
        Fail(
            Outcome::NothingWritten,
            QStringLiteral("writing the configuration failed before the first block: %1; nothing written").arg(status));
        return;
    }
    // With three of four blocks acknowledged the radio may hold a mix of old and new. The user is
    // pointed to the snapshot.
    if (acknowledged < m_blocks) {
        Fail(Outcome::WriteFailed,
             QStringLiteral("writing the configuration failed: %1; the radio may hold part of the new settings; %2")
                 .arg(status, SnapshotNote()));
        return;
    }

    // Every block was acknowledged: the radio holds the new image from here on.
    m_accepted = true;
    emit WriteAccepted();
    // All blocks are in, so a failure here can only be about leaving command mode; the model keeps
    // the new image.
    if (outcome != rsMatched) {
        Fail(Outcome::NotConfirmed, NotConfirmedText(QStringLiteral("did not leave command mode (%1)").arg(status)));
        return;
    }

    // The radio takes up a new rate or parity only with a reset; without either change the
    // read-back can follow at once.
    if (m_baudChanged || m_parityChanged) {
        if (m_parityChanged)
            m_manager->IgnoreParityError(Port(), m_device->ParityMode());
        connect(m_manager, QOverload<std::string>::of(&SearchManager::DeviceReset), this,
                &ConfigurationWriter::HardResetCompleted, Qt::UniqueConnection);
        EnterStep(WriteStep::HardReset, StepTimeout());
        emit HardResetStarted();
        m_manager->Activate(Port(), MirelEvent(std::queue<CommandSet>(), evHardReset, 0));
        return;
    }
    ReadBack();
}

// After the reset, sends the query to the line settings the radio should now use and waits for it
// to be found there.
void ConfigurationWriter::HardResetCompleted(std::string port)
{
    if (m_step != WriteStep::HardReset || port != Port())
        return;
    disconnect(m_manager, QOverload<std::string>::of(&SearchManager::DeviceReset), this,
               &ConfigurationWriter::HardResetCompleted);
    connect(m_manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), this,
            &ConfigurationWriter::DeviceRefound, Qt::UniqueConnection);

    // The import already moved the device's settings to the new baud rate.
    SerialSettings settings = m_device->SerialSets();
    // Changes a local copy only; the model gets its settings from the search once the radio is
    // found.
    if (m_parityChanged)
        settings.Parity(m_device->ParityMode() ? QSerialPort::MarkParity : QSerialPort::NoParity);
    // The changes are dealt with; from here on m_wasReset tells the final check that a search took
    // place.
    m_baudChanged = false;
    m_parityChanged = false;
    m_wasReset = true;
    // Kept to compare with where the radio is really found, since the search may turn it up at
    // another rate.
    m_refindSettings = settings;
    EnterStep(WriteStep::Refind, RefindTimeout());
    m_manager->Activate(Port(), MirelEvent(settings, evChangeSettings, 0));
}

void ConfigurationWriter::DeviceRefound(QueryDevice *device)
{
    if (m_step != WriteStep::Refind || !device || device->PortName() != Port())
        return;
    TW_LOG(lcWrite, logDevice,
           "Refound " << m_device->Identity() << "(" << Hex(device->MacAddress()) << ") @ " << device->FoundSettings());
    disconnect(m_manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), this,
               &ConfigurationWriter::DeviceRefound);
    // The device now answers under the settings it was found with.
    const SerialSettings found = device->FoundSettings();
    // An invalid result leaves the model at the settings the write gave it.
    if (found != SerialSettings::Invalid)
        m_device->SerialSets(found);
    m_refoundSettings = found;
    TW_LOG(lcWrite, logDevice,
           "ConfigurationWriter: " << Port() << " found again at " << LineText(found).toStdString());
    emit Refound(device);
    // The query finishes the re-find first; the read-back goes through its configure state,
    // where failed replies are passed on too.
    m_manager->Activate(Port(), MirelEvent(std::queue<CommandSet>(), evBeginConfigure, 0));
    ReadBack();
}

// Reads the whole memory once more. Only this comparison, not the acknowledgements, makes a write
// count as verified.
void ConfigurationWriter::ReadBack()
{
    connect(m_manager, &SearchManager::BatchResponse, this, &ConfigurationWriter::ReadBackCompleted,
            Qt::UniqueConnection);
    EnterStep(WriteStep::Verify, StepTimeout());
    emit VerifyStarted();
    // Joined into one batch so that both halves of the memory arrive in a single response.
    if (!m_manager->IssueCommand(QString::fromStdString(Port()), ListOf(Joined(m_device->Ident()))))
        Fail(Outcome::NotConfirmed, NotConfirmedText(QStringLiteral("its port has no query to read it back")));
}

// The last step's judgement: the MAC address first, then the bytes, then the rate and parity the
// radio came back with. Only a radio that passes all three reaches Finish.
void ConfigurationWriter::ReadBackCompleted(std::queue<CommandSet> batch)
{
    if (m_step != WriteStep::Verify ||
        !(Contains(batch, "ReadFirstHalfEE") || Contains(batch, "ReadSecondHalfEE") || EndedAtEnterAT(batch)))
        return;
    disconnect(m_manager, &SearchManager::BatchResponse, this, &ConfigurationWriter::ReadBackCompleted);
    m_watchdog.stop();

    const tagResponseStatus outcome = WalkBatch(batch, "The ReadBack:");
    if (outcome != rsMatched) {
        Fail(Outcome::NotConfirmed,
             NotConfirmedText(QStringLiteral("did not answer when its memory was read back (%1)")
                                  .arg(QString::fromStdString(GetStringResponseStatus(outcome)))));
        return;
    }
    // The halves are put together in address order, so that an index in the result is an address
    // in the image.
    std::vector<char> image = ReplyOf(batch, "ReadFirstHalfEE");
    const std::vector<char> second = ReplyOf(batch, "ReadSecondHalfEE");
    image.insert(image.end(), second.begin(), second.end());

    // The size test guards the iterators; a shorter image gives an empty address, which cannot
    // equal the expected one.
    const std::vector<char> mac =
        image.size() >= macOffset + macSize
            ? std::vector<char>(image.begin() + macOffset, image.begin() + macOffset + macSize)
            : std::vector<char>();
    if (mac != m_expectedMac) {
        LeaveConfigure();
        m_step = WriteStep::Idle;
        m_device = nullptr;
        m_result = Outcome::WrongRadio;
        emit MacMismatch(m_expectedMac, mac);
        return;
    }
    // Compared only after the MAC address matched: the memory of another radio would differ for
    // reasons that say nothing about this write.
    m_differences = Compare(m_written, image);
    if (!m_differences.empty()) {
        Fail(Outcome::VerifyMismatch, QStringLiteral("the radio holds other bytes than were written: %1; %2")
                                          .arg(Describe(m_differences), SnapshotNote()));
        return;
    }
    // Asked only after a reset and with known settings. The bytes can be right while the radio
    // answers at 9600 though 19200 was written, and that counts as not confirmed.
    if (m_wasReset && m_refoundSettings != SerialSettings::Invalid &&
        (m_refoundSettings.Baud() != m_refindSettings.Baud() ||
         m_refoundSettings.Parity() != m_refindSettings.Parity())) {
        // It holds the new image yet restarted elsewhere: it was found, but not as written.
        Fail(Outcome::NotConfirmed,
             NotConfirmedText(QStringLiteral("answers at %1, not at %2 as written")
                                  .arg(LineText(m_refoundSettings), LineText(m_refindSettings))));
        return;
    }
    Finish();
}

void ConfigurationWriter::Finish()
{
    // A verified radio is no longer in doubt, even if an earlier attempt had left it so.
    ForgetUnsure(m_expectedMac);
    m_watchdog.stop();
    LeaveConfigure();
    // All state is settled before the signal, so a receiver may start the next write from it.
    m_step = WriteStep::Idle;
    m_device = nullptr;
    m_result = Outcome::Verified;
    emit RadioWritten();
}

// Turns a step without an answer into the outcome that fits it. The watchdog calls it, and so does
// PortFailed when the port dies.
void ConfigurationWriter::StepTimedOut()
{
    // Indexed by the number of the step, so the texts must keep the order of WriteStep; a step
    // added there needs its text here.
    static const char *names[] = {"",
                                  "reading the MAC address",
                                  "writing the configuration",
                                  "the hard reset",
                                  "finding the radio again",
                                  "reading the memory back",
                                  "searching its port again"};
    const WriteStep step = m_step;
    // A late call after the run has ended must not touch its outcome.
    if (step == WriteStep::Idle)
        return;
    TW_LOG(lcWrite, logError,
           "ConfigurationWriter: " << Port() << ": no answer while " << names[static_cast<int>(step)]);
    m_watchdog.stop();
    switch (step) {
    case WriteStep::MacCheck:
        Fail(Outcome::NothingWritten,
             QStringLiteral("no answer from the radio while reading the MAC address; nothing written"));
        break;
    case WriteStep::Write:
        Fail(Outcome::WriteFailed,
             QStringLiteral("no answer from the radio while writing the configuration; the radio may "
                            "hold part of the new settings; %1")
                 .arg(SnapshotNote()));
        break;
    case WriteStep::HardReset:
        Fail(Outcome::NotConfirmed, NotConfirmedText(QStringLiteral("did not confirm its reset")));
        break;
    case WriteStep::Refind: {
        // Read before Fail, which clears the device.
        const SerialSettings s = m_device->SerialSets();
        const bool mark = m_device->ParityMode();
        Fail(Outcome::NotConfirmed, NotConfirmedText(QStringLiteral("was not found again at %1 baud%2")
                                                         .arg(s.Baud())
                                                         .arg(mark ? QStringLiteral(" with mark parity") : QString())));
        break;
    }
    case WriteStep::Verify:
        Fail(Outcome::NotConfirmed, NotConfirmedText(QStringLiteral("did not answer when its memory was read back")));
        break;
    case WriteStep::Reopen:
        Fail(
            Outcome::NothingWritten,
            QStringLiteral("the radio was not found again on %1; nothing written").arg(QString::fromStdString(Port())));
        break;
    default:
        break;
    }
}

// The common end of failed writes. The order counts: the outcome is set before LeftUnsure looks at
// it, the configuration is left while the device is still known, and the signal comes last, when
// the writer is idle again.
void ConfigurationWriter::Fail(Outcome result, const QString &reason)
{
    // Only where the radio did not take the whole image; in the other cases the model stays with
    // the new settings.
    if (result == Outcome::NothingWritten || result == Outcome::WriteFailed)
        RestoreModel();
    m_result = result;
    if (LeftUnsure())
        RememberUnsure(m_expectedMac, m_snapshotPath);
    DisconnectReplies();
    m_watchdog.stop();
    LeaveConfigure();
    m_step = WriteStep::Idle;
    m_device = nullptr;
    emit Failed(reason);
}

// Gives the path of the oldest snapshot since the radio came into doubt, or an empty string for a
// radio that is not.
QString ConfigurationWriter::PendingRecovery(const std::vector<char> &mac)
{
    const QMutexLocker lock(&g_pendingMutex);
    return g_pendingRecovery.value(MacKey(mac));
}

// The outcomes after which the radio's memory or line settings are not known for sure. A cancelled
// write is handled in Cancel, which goes by the step instead.
bool ConfigurationWriter::LeftUnsure() const
{
    return m_result == Outcome::WriteFailed || m_result == Outcome::NotConfirmed || m_result == Outcome::VerifyMismatch;
}

QString ConfigurationWriter::Headline() const
{
    switch (m_result) {
    case Outcome::Verified:
        return QStringLiteral("Settings saved");
    case Outcome::WrongRadio:
        // The same outcome arises before and after the write; whether the blocks were all
        // acknowledged tells the two apart.
        return m_accepted ? QStringLiteral("Another radio answered after the write")
                          : QStringLiteral("Another radio answered; nothing was written");
    case Outcome::WriteFailed:
        // One acknowledged block proves a partial write; with none, a block may still have been
        // stored without its answer arriving.
        return m_acknowledged > 0 ? QStringLiteral("The radio was partly written")
                                  : QStringLiteral("The radio may be partly written");
    case Outcome::NotConfirmed:
        return QStringLiteral("The radio took the new settings but did not confirm them");
    case Outcome::VerifyMismatch:
        return QStringLiteral("The radio holds other settings than were written");
    case Outcome::Cancelled:
        return QStringLiteral("The write was stopped");
    case Outcome::NothingWritten:
    default:
        return QStringLiteral("The radio was not written");
    }
}
