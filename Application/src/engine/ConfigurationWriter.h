#pragma once

#include "CommandSet.h"
#include "ParametersList.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <queue>
#include <string>
#include <vector>

class MirelDevice;
class QueryDevice;
class SearchManager;

// Writes a new configuration into one found radio: reads the radio's MAC address to
// make sure it is still the radio that was found, imports the parameters into the
// device object and writes the whole image (quarters when the radio's parity mode
// was on, halves otherwise); when the baud rate or parity mode changed it hard-resets
// the radio and finds it again at its new settings. Driven by the search manager's
// signals; owned by the configuration page or tool that uses it. Every step has a
// bound, so a radio that goes quiet ends the sequence with Failed().
class ConfigurationWriter : public QObject
{
    Q_OBJECT

public:
    enum _Step : int { stIdle = 0, stMacCheck, stWrite, stHardReset, stRefind };

    explicit ConfigurationWriter(SearchManager *manager, QObject *parent = nullptr);
    ~ConfigurationWriter() override;

    // Starts the MAC check for `device` (not owned; it must outlive the sequence) and
    // remembers `list` for the write. False when nothing could start: no device, its
    // port "NotSet", no query for the port, or a sequence already running.
    bool Start(MirelDevice *device, const ParametersList &list);
    // Ends a running sequence without a result; late replies are then ignored.
    void Cancel();

    _Step Step() const { return m_step; }
    bool Busy() const { return m_step != stIdle; }
    bool BaudChanged() const { return m_baudChanged; }
    bool ParityChanged() const { return m_parityChanged; }
    // Whether the last write ended with a hard reset and a re-find.
    bool WasReset() const { return m_wasReset; }
    // The MAC address read from the radio by the last check.
    std::vector<char> ConnectedMac() const { return m_connectedMac; }

    // Bounds in milliseconds; 0 (the default) derives them from the preferences.
    void StepTimeout(int ms) { m_stepTimeout = ms; }
    int StepTimeout() const;
    void RefindTimeout(int ms) { m_refindTimeout = ms; }
    int RefindTimeout() const;
    static int DefaultStepTimeout();
    static int DefaultRefindTimeout();

    // The outcome of a reply batch: the status of its first command that did not
    // match, or rsMatched when all did (also for an empty batch).
    static tagResponseStatus BatchOutcome(const std::queue<CommandSet> &batch);

signals:
    // The radio answered with the expected MAC address; the write follows.
    void MacConfirmed(std::vector<char> mac);
    // The radio on the port answers with another MAC address; nothing was written.
    void MacMismatch(std::vector<char> expected, std::vector<char> found);
    void WriteStarted(bool inQuarters);
    void HardResetStarted();
    // The radio holds the new configuration (after the write, or after the re-find).
    void RadioWritten();
    // The radio was found again after its hard reset.
    void Refound(QueryDevice *device);
    // A step failed (reply missing, wrong or late); `reason` names it for people.
    void Failed(QString reason);

public slots:
    void ReadMacAddressCompleted(std::queue<CommandSet> batch);
    void WriteRadioCompleted(std::queue<CommandSet> batch);
    void HardResetCompleted(std::string port);
    void DeviceRefound(QueryDevice *device);

private slots:
    void StepTimedOut();

private:
    void Write();
    void Fail(const QString &reason);
    void Finish();
    void EnterStep(_Step step, int timeoutMs);
    void DisconnectReplies();
    // Logs each command up to the first unmatched one; returns the outcome.
    tagResponseStatus WalkBatch(std::queue<CommandSet> batch, const char *what);
    static bool Contains(const std::queue<CommandSet> &batch, const std::string &prefix);
    std::string Port() const;

    SearchManager *m_manager = nullptr;
    MirelDevice *m_device = nullptr;
    ParametersList m_list;
    _Step m_step = stIdle;
    bool m_baudChanged = false;
    bool m_parityChanged = false;
    bool m_wasReset = false;
    std::vector<char> m_connectedMac;
    int m_stepTimeout = 0;
    int m_refindTimeout = 0;
    QTimer m_watchdog;
};
