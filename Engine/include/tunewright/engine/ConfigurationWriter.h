// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandSet.h"
#include "ParametersList.h"
#include "SerialSettings.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <queue>
#include <string>
#include <vector>

class Ledger;
class LedgerWriteRecorder;
class MirelDevice;
class QueryDevice;
class SearchManager;

// Writes a new configuration into one found radio so that the radio cannot be lost:
// saves the image the search read as a snapshot profile, checks the MAC address, then
// writes the whole image in one command-mode session that reads the MAC address again
// right before the first block (quarters when the radio's parity mode was on, halves
// otherwise); when the baud rate or parity mode changed it hard-resets the radio and
// finds it again at its new settings; finally it reads the image back and compares it
// with what was written. Every step has a bound, so a radio that goes quiet ends the
// sequence with Failed(). Owned by the configuration page or tool that uses it.
//
// How to drive it (a page or a tool):
//   ConfigurationWriter writer(manager);
//   connect: SnapshotSaved(path), WriteStarted, HardResetStarted, VerifyStarted for progress;
//            exactly one of RadioWritten (written and verified), MacMismatch or Failed(reason)
//            ends every started sequence.
//   if (!writer.Start(device, list)) -> nothing was written; StartError() says why.
//   Afterwards: Result() (Outcome::Verified, Outcome::WrongRadio, ...), Accepted() (the radio took the
//   image), SnapshotPath() (the settings before the write, for "restore"), Differences()
//   (bytes read back unlike those written). `device` then holds the image written, or
//   its old image and line settings when the radio did not take the new one. The writer
//   takes the radio's query into its configuration state when it starts and back to its
//   found state at every ending (a query that lost its port stays where the loss left it).
//   Cancel() ends a sequence without any of the end signals.
class ConfigurationWriter : public QObject
{
    Q_OBJECT

public:
    // Reopen: the radio's port was lost since it was found; it is searched again first.
    enum class WriteStep { Idle, MacCheck, Write, HardReset, Refind, Verify, Reopen };
    enum class Outcome {
        None,           // running, or never started
        Verified,       // written and read back unchanged
        WrongRadio,     // another MAC address answered; see Accepted() for whether it was written
        NothingWritten, // failed before the first block was sent
        WriteFailed,    // the write itself failed; the radio may hold part of the new image
        NotConfirmed,   // the radio accepted the image, then was not found again or not read back
        VerifyMismatch, // the image read back differs from the one written
        Cancelled
    };
    // One byte read back unlike the one written; `read` is -1 when the reply was short.
    struct Difference
    {
        int address = 0;
        int written = 0;
        int read = -1;
        bool operator==(const Difference &o) const
        {
            return address == o.address && written == o.written && read == o.read;
        }
    };

    // Snapshots kept per radio in the snapshot folder; older ones are removed.
    static constexpr int snapshotsKept = 20;

    explicit ConfigurationWriter(SearchManager *manager, QObject *parent = nullptr);
    ~ConfigurationWriter() override;

    // Saves the snapshot of `device` (not owned; it must outlive the sequence) and starts
    // the MAC check; remembers `list` for the write. False when nothing could start: no
    // device, its port "NotSet", no query for the port, the snapshot could not be saved,
    // or a sequence already running. Nothing is written to the radio then.
    bool Start(MirelDevice *device, const ParametersList &list);
    // The same for a whole new image of the same radio (a settings plan's): with
    // `changedOnly` only the runs of bytes that differ from the radio's image are sent.
    bool Start(MirelDevice *device, const std::vector<char> &image, bool changedOnly);
    // Ends a running sequence without a result; late replies are then ignored.
    void Cancel();
    // What the ledger calls the next writes (Ledger::opWrite, Ledger::opRestore, ...).
    void LedgerOperation(const QString &operation);
    // The ledger the next writes are recorded into (not owned; used on this writer's
    // thread); null, the default: Ledger::Default().
    void RecordInto(Ledger *ledger);

    WriteStep Step() const { return m_step; }
    bool Busy() const { return m_step != WriteStep::Idle; }
    bool BaudChanged() const { return m_baudChanged; }
    bool ParityChanged() const { return m_parityChanged; }
    // Whether the last write ended with a hard reset and a re-find.
    bool WasReset() const { return m_wasReset; }
    // The line settings the radio answered at after its reset (Invalid before a re-find).
    SerialSettings RefoundSettings() const { return m_refoundSettings; }
    // "57600 baud, no parity" or "9600 baud, mark parity", for people.
    static QString LineText(const SerialSettings &settings);
    Outcome Result() const { return m_result; }
    // Whether the radio acknowledged every block of the last write.
    bool Accepted() const { return m_accepted; }
    // The profile holding the radio's settings before the last write; empty before Start.
    QString SnapshotPath() const { return m_snapshotPath; }
    // Why the last Start returned false.
    QString StartError() const { return m_startError; }
    // Bytes of the last read-back that differ from the image written.
    const std::vector<Difference> &Differences() const { return m_differences; }
    // What the radio holds after the last sequence, in one line for people: "Settings
    // saved", "The radio was not written", "The radio was partly written", ...
    QString Headline() const;
    // Whether the last sequence may have left the radio with other settings than before
    // without confirming the new ones (a failed write after its first block was sent).
    bool LeftUnsure() const;

    // The snapshot of the radio with this MAC address taken before a write that left it
    // unsure; it stays until a later write to that radio is verified. Empty otherwise.
    static QString PendingRecovery(const std::vector<char> &mac);

    // Folder of the snapshots: "Backups" in the data folder, unless set (tests).
    static QString SnapshotFolder();
    static void SnapshotFolder(const QString &folder);
    // Saves `device`'s image as "<mac>-<yyyyMMdd-HHmmss>.prf" in the snapshot folder and
    // keeps the newest `snapshotsKept` of that radio; the path, or empty with `error`.
    static QString SaveSnapshot(MirelDevice &device, QString &error);
    // Byte-by-byte comparison of the image written with the image read back.
    static std::vector<Difference> Compare(const std::vector<char> &written, const std::vector<char> &read);
    // "0x40 written 21, read 14; ..." for people (the first `limit` differences).
    static QString Describe(const std::vector<Difference> &differences, int limit = 8);

    // Bounds in milliseconds; 0 (the default) derives them from the preferences.
    void StepTimeout(int ms) { m_stepTimeout = ms; }
    int StepTimeout() const;
    void RefindTimeout(int ms) { m_refindTimeout = ms; }
    int RefindTimeout() const;
    // The longest a whole sequence may take: every step at its bound.
    int SequenceBound() const { return 4 * StepTimeout() + 2 * RefindTimeout(); }
    static int DefaultStepTimeout();
    static int DefaultRefindTimeout();

    // The outcome of a reply batch: the status of its first command that did not
    // match, or rsMatched when all did (also for an empty batch).
    static tagResponseStatus BatchOutcome(const std::queue<CommandSet> &batch);

signals:
    // The radio's image before the write was saved to `path`.
    void SnapshotSaved(QString path);
    // The radio answered with the expected MAC address; the write follows.
    void MacConfirmed(std::vector<char> mac);
    // The radio on the port answers with another MAC address. Before the write nothing
    // was written; after a re-find (Accepted()) the write went to the radio that was there.
    void MacMismatch(std::vector<char> expected, std::vector<char> found);
    void WriteStarted(bool inQuarters);
    // The radio acknowledged every block of the image.
    void WriteAccepted();
    void HardResetStarted();
    void VerifyStarted();
    // The radio holds the new configuration: written and read back unchanged.
    void RadioWritten();
    // The radio was found again after its hard reset.
    void Refound(QueryDevice *device);
    // A step failed (reply missing, wrong or late); `reason` names it for people and,
    // once a write was attempted, names the snapshot with the previous settings.
    void Failed(QString reason);

public slots:
    void ReadMacAddressCompleted(std::queue<CommandSet> batch);
    void WriteRadioCompleted(std::queue<CommandSet> batch);
    void HardResetCompleted(std::string port);
    void DeviceRefound(QueryDevice *device);
    void ReadBackCompleted(std::queue<CommandSet> batch);
    void Reopened(QueryDevice *device);
    void ReopenNotFound(std::string port);

private slots:
    void StepTimedOut();
    void PortFailed(SerialSettings settings);

private:
    // Both Starts: saves the snapshot and starts the MAC check with the image already chosen.
    bool Begin(MirelDevice *device, const ParametersList &list);
    // Reads the MAC address to check the radio; false when the port has no query.
    bool CheckMac();
    void Write();
    // Puts the new image into the model: the list imported, or the image given.
    void TakeNewImage();
    // Write commands for the bytes of the new image that differ from the old, in blocks
    // of at most `blockSize` bytes that never cross a block boundary of the whole-image write.
    std::vector<CommandSet> ChangedBlocks(unsigned blockSize) const;
    void ReadBack();
    void Fail(Outcome result, const QString &reason);
    void Finish();
    void EnterStep(WriteStep step, int timeoutMs);
    void DisconnectReplies();
    // Puts the image and line settings from before the write back into the model.
    void RestoreModel();
    // Leaves command mode after a batch that stopped inside it.
    void LeaveCommandMode();
    // The query of the radio's port into its configuration state, where failed replies
    // reach the writer too, and back to its found state.
    void EnterConfigure();
    void LeaveConfigure();
    // The failure text after an accepted write, naming the snapshot.
    QString NotConfirmedText(const QString &what) const;
    QString SnapshotNote() const;
    // Logs each command up to the first unmatched one; returns the outcome.
    tagResponseStatus WalkBatch(std::queue<CommandSet> batch, const char *what);
    static bool Contains(const std::queue<CommandSet> &batch, const std::string &prefix);
    // A failed batch that ended at its EnterAT (no answer at all) carries no other name.
    static bool EndedAtEnterAT(const std::queue<CommandSet> &batch);
    static std::vector<char> ReplyOf(const std::queue<CommandSet> &batch, const std::string &name);
    std::string Port() const;

    SearchManager *m_manager = nullptr;
    MirelDevice *m_device = nullptr;
    ParametersList m_list;
    std::vector<char> m_image; // the image to write when not importing a list
    bool m_useImage = false;
    bool m_changedOnly = false;
    WriteStep m_step = WriteStep::Idle;
    Outcome m_result = Outcome::None;
    bool m_baudChanged = false;
    bool m_parityChanged = false;
    bool m_wasReset = false;
    bool m_accepted = false;
    int m_blocks = 0;
    int m_acknowledged = 0;
    std::vector<char> m_expectedMac;
    std::vector<char> m_written;
    std::vector<char> m_before;
    SerialSettings m_beforeSettings;
    // What the radio should answer at after its reset, and what it did answer at.
    SerialSettings m_refindSettings;
    SerialSettings m_refoundSettings;
    std::vector<Difference> m_differences;
    QString m_snapshotPath;
    QString m_startError;
    int m_stepTimeout = 0;
    int m_refindTimeout = 0;
    QTimer m_watchdog;
    LedgerWriteRecorder *m_recorder = nullptr;
};
