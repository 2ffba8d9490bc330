/*
 * Writes a parameter list into one radio as a chain of steps, each started by a command or event
 * given to the SearchManager and ended by one of its signals. Start reads the MAC address and, if
 * it is the expected one, the configuration is written; a changed baud rate or parity adds a hard
 * reset and a search for the radio. Each completion slot checks m_step, drops its own connection
 * and begins the next step, while one watchdog timer limits the waiting. m_device is set only
 * while the chain runs. It ends with RadioWritten, MacMismatch or Failed, or silently through
 * Cancel.
 */
#include "ConfigurationWriter.h"

#include "LoggerTS.h"
#include "MirelDevice.h"
#include "MirelEvent.h"
#include "Preferences.h"
#include "QueryDevice.h"
#include "SearchManager.h"
#include "Utilities.h"

#include <iostream>
#include <sstream>

namespace {
std::string Hex(const std::vector<char> &bytes)
{
    return Utilities::ConvertToString(bytes, 0, 0xFFFFFFFFu, true);
}

std::vector<char> ResponseBytes(const CommandSet &command)
{
    return command.RadioResponse().Data();
}
} // namespace

ConfigurationWriter::ConfigurationWriter(SearchManager *manager, QObject *parent)
    : QObject(parent), m_manager(manager)
{
    // The timer fires once per step, and EnterStep arms it again for the next one.
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &ConfigurationWriter::StepTimedOut);
}

ConfigurationWriter::~ConfigurationWriter()
{
    DisconnectReplies();
}

int ConfigurationWriter::DefaultStepTimeout()
{
    // Up to six commands, each waiting for its reply timeout (the preference plus the
    // engine's air delay), and two half images at the slowest rate.
    const int perCommand = Preferences::Instance().CommTimeout() + 1000;
    // In milliseconds: a preference of 500 makes perCommand 1500, so the limit is 6 * 1500 + 2500
    // + 3000 = 14500.
    return 6 * perCommand + 2500 + 3000;
}

int ConfigurationWriter::DefaultRefindTimeout()
{
    // The re-find may walk the whole baud list once after the ping at the new settings.
    const int perAttempt = Preferences::Instance().CommTimeout() + 1000;
    // With the same preference of 500 this is 2 * 9 * 1500 + 5000 = 32000 ms.
    return 2 * 9 * perAttempt + 5000;
}

int ConfigurationWriter::StepTimeout() const
{
    // Zero or a negative value means no override; the default is worked out at each call, so a
    // changed preference counts from the next step.
    return m_stepTimeout > 0 ? m_stepTimeout : DefaultStepTimeout();
}

int ConfigurationWriter::RefindTimeout() const
{
    return m_refindTimeout > 0 ? m_refindTimeout : DefaultRefindTimeout();
}

std::string ConfigurationWriter::Port() const
{
    // Start refuses the same "NotSet" text as a port name.
    return m_device ? m_device->SerialSets().PortName() : std::string("NotSet");
}

// The first command that did not match decides the result. An empty batch counts as matched.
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

bool ConfigurationWriter::Contains(const std::queue<CommandSet> &batch, const std::string &prefix)
{
    std::queue<CommandSet> copy = batch;
    while (!copy.empty()) {
        // A name shorter than the prefix compares unequal, and an empty prefix would match any
        // command.
        if (copy.front().Name().compare(0, prefix.size(), prefix) == 0)
            return true;
        copy.pop();
    }
    return false;
}

bool ConfigurationWriter::Start(MirelDevice *device, const ParametersList &list)
{
    // This refusal comes before any member is touched, so a running chain goes on undisturbed.
    if (Busy() || !m_manager)
        return false;
    if (!device) {
        TW_LOG(logError, "Issuing a RadioWrite : " << "There is no configured Device to write.");
        return false;
    }
    const std::string port = device->SerialSets().PortName();
    if (port == "NotSet")
        return false;

    // A run that failed may have left its change flags set, so each start clears them.
    m_device = device;
    m_list = list;
    m_baudChanged = false;
    m_parityChanged = false;
    m_wasReset = false;
    m_connectedMac.clear();

    // Connected before the command is issued, so that no answer can come before the slot listens.
    connect(m_manager, &SearchManager::BatchResponse, this, &ConfigurationWriter::ReadMacAddressCompleted,
            Qt::UniqueConnection);
    EnterStep(stMacCheck, StepTimeout());
    if (!m_manager->IssueCommand(QString::fromStdString(port), device->ReadMacAddress())) {
        // The caller learns of this from the return value; Failed is not emitted.
        DisconnectReplies();
        m_watchdog.stop();
        m_step = stIdle;
        m_device = nullptr;
        return false;
    }
    return true;
}

void ConfigurationWriter::Cancel()
{
    // Emits nothing and does not recall commands already handed to the manager; their answers
    // simply no longer reach this object.
    DisconnectReplies();
    m_watchdog.stop();
    m_step = stIdle;
    m_device = nullptr;
}

void ConfigurationWriter::EnterStep(_Step step, int timeoutMs)
{
    m_step = step;
    // Starting a running timer drops its remaining time, so each step gets its full limit.
    m_watchdog.start(timeoutMs);
}

void ConfigurationWriter::DisconnectReplies()
{
    if (!m_manager)
        return;
    // The null slot removes both batch handlers, the one for the MAC read and the one for the
    // write.
    disconnect(m_manager, &SearchManager::BatchResponse, this, nullptr);
    disconnect(m_manager, QOverload<std::string>::of(&SearchManager::DeviceReset), this,
               &ConfigurationWriter::HardResetCompleted);
    disconnect(m_manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), this, &ConfigurationWriter::DeviceRefound);
}

// The batch is taken by value, so popping leaves the caller's queue whole. An empty batch is
// logged as an error but still returns rsMatched.
tagResponseStatus ConfigurationWriter::WalkBatch(std::queue<CommandSet> batch, const char *what)
{
    if (batch.empty()) {
        TW_LOG(logError, "BaseConfigContent: " << Port() << " tried to pop an empty queue.");
        return rsMatched;
    }
    tagResponseStatus outcome = rsMatched;
    while (!batch.empty()) {
        const CommandSet &command = batch.front();
        TW_LOG(logTrace, "BaseConfigContent: received " << command.Name() << ": status = "
                                                        << GetStringResponseStatus(command.status)
                                                        << " rep: " << Hex(ResponseBytes(command)));
        if (command.status != rsMatched) {
            outcome = command.status;
            // The failed command stays at the front, so the loop below logs it together with those
            // queued behind it. If the second of three fails, two errors are logged.
            break;
        }
        // The reference points into the queue, so the pop must follow its last use.
        batch.pop();
    }
    if (outcome != rsMatched) {
        while (!batch.empty()) {
            const CommandSet &command = batch.front();
            TW_LOG(logTrace, command.Name() << " with status " << GetStringResponseStatus(command.status));
            TW_LOG(logError, what << command.Name() << " " << static_cast<int>(command.status));
            batch.pop();
        }
    }
    return outcome;
}

void ConfigurationWriter::ReadMacAddressCompleted(std::queue<CommandSet> batch)
{
    // The manager passes on the answers of every batch; only a MAC read concerns this step.
    if (m_step != stMacCheck || !Contains(batch, "ReadMacAddress"))
        return;
    disconnect(m_manager, &SearchManager::BatchResponse, this, &ConfigurationWriter::ReadMacAddressCompleted);
    m_watchdog.stop();

    std::queue<CommandSet> copy = batch;
    const tagResponseStatus outcome = WalkBatch(batch, "The ReadMacAddress:");
    if (outcome != rsMatched) {
        Fail(QStringLiteral("reading the MAC address failed: %1")
                 .arg(QString::fromStdString(GetStringResponseStatus(outcome))));
        return;
    }
    // Contains accepted a prefix, but here the whole name must be equal; without such a command
    // mac stays empty.
    while (!copy.empty() && copy.front().Name() != "ReadMacAddress")
        copy.pop();
    std::vector<char> mac;
    if (!copy.empty()) {
        const std::vector<char> reply = ResponseBytes(copy.front());
        // The first three bytes of the reply are left out of the comparison: a reply of 9 bytes
        // gives 6, one of 3 or fewer gives none.
        if (reply.size() > 3)
            mac.assign(reply.begin() + 3, reply.end());
    }
    m_connectedMac = mac;
    std::cout << "Currently Connected Mac: " << Hex(mac) << std::endl;

    const std::vector<char> expected = m_device->MacAddress();
    if (mac != expected) {
        // The writer is idle again before the signal goes out; expected is a copy, so it outlives
        // the cleared pointer.
        m_step = stIdle;
        m_device = nullptr;
        emit MacMismatch(expected, mac);
        return;
    }
    emit MacConfirmed(mac);
    Write();
}

void ConfigurationWriter::Write()
{
    MirelDevice &d = *m_device;
    std::cout << "Writing to MAC: " << d << std::endl;

    const std::string newBaud = m_list.baudRate.value;
    bool numberDiffers = true;
    // std::stoi throws on text without a leading number or on a number too large for int; such a
    // value counts as a change.
    try {
        numberDiffers = std::stoi(newBaud) != d.SerialSets().Baud();
    } catch (const std::exception &) {
        numberDiffers = true;
    }
    // Both baud and parity must be compared before Import, which overwrites the device's values
    // with the new ones.
    if (newBaud != d.BaudRate() || numberDiffers) {
        std::cout << "Baud is changing so a HardReset is necessary" << std::endl;
        m_baudChanged = true;
    }
    if (m_list.parity.value != d.ParityMode()) {
        m_parityChanged = true;
        std::cout << "ParityMode is changing so a HardReset is necessary" << std::endl;
    }

    // Kept from before the import, because the new mode needs a hard reset and the write command
    // is built with the old one.
    const bool parityBefore = d.ParityMode();
    d.Import(m_list);
    std::cout << "Device MAC is now: " << d << std::endl;

    connect(m_manager, &SearchManager::BatchResponse, this, &ConfigurationWriter::WriteRadioCompleted,
            Qt::UniqueConnection);
    EnterStep(stWrite, StepTimeout());
    emit WriteStarted(parityBefore);
    // Start has already returned true by now, so this refusal must be reported through Failed.
    if (!m_manager->IssueCommand(QString::fromStdString(Port()), d.WriteRadioEE(parityBefore)))
        Fail(QStringLiteral("the port %1 has no query").arg(QString::fromStdString(Port())));
}

void ConfigurationWriter::WriteRadioCompleted(std::queue<CommandSet> batch)
{
    // The prefix lets any command whose name begins with "Write" identify the batch; answers to
    // other batches leave the step waiting.
    if (m_step != stWrite || !Contains(batch, "Write"))
        return;
    disconnect(m_manager, &SearchManager::BatchResponse, this, &ConfigurationWriter::WriteRadioCompleted);
    m_watchdog.stop();

    const tagResponseStatus outcome = WalkBatch(batch, "The WriteRadio:");
    if (outcome != rsMatched) {
        Fail(QStringLiteral("writing the configuration failed: %1")
                 .arg(QString::fromStdString(GetStringResponseStatus(outcome))));
        return;
    }

    if (m_baudChanged || m_parityChanged) {
        // ParityMode already gives the new mode here, since Write has done the import.
        if (m_parityChanged)
            m_manager->IgnoreParityError(Port(), m_device->ParityMode());
        connect(m_manager, QOverload<std::string>::of(&SearchManager::DeviceReset), this,
                &ConfigurationWriter::HardResetCompleted, Qt::UniqueConnection);
        EnterStep(stHardReset, StepTimeout());
        emit HardResetStarted();
        // The event carries an empty command queue. No result is checked, so without a DeviceReset
        // signal the watchdog ends the step.
        m_manager->Activate(Port(), MirelEvent(std::queue<CommandSet>(), evHardReset, 0));
        return;
    }
    Finish();
}

void ConfigurationWriter::HardResetCompleted(std::string port)
{
    // A reset reported for another port must not move this chain on.
    if (m_step != stHardReset || port != Port())
        return;
    disconnect(m_manager, QOverload<std::string>::of(&SearchManager::DeviceReset), this,
               &ConfigurationWriter::HardResetCompleted);
    connect(m_manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), this, &ConfigurationWriter::DeviceRefound,
            Qt::UniqueConnection);

    // The import already moved the device's settings to the new baud rate.
    SerialSettings settings = m_device->SerialSets();
    // Parity is set on a local copy; the device itself takes over its settings only when the radio
    // has been found.
    if (m_parityChanged)
        settings.Parity(m_device->ParityMode() ? QSerialPort::MarkParity : QSerialPort::NoParity);
    m_baudChanged = false;
    m_parityChanged = false;
    // Records that a reset took place, now that the two change flags are cleared.
    m_wasReset = true;
    EnterStep(stRefind, RefindTimeout());
    m_manager->Activate(Port(), MirelEvent(settings, evChangeSettings, 0));
}

void ConfigurationWriter::DeviceRefound(QueryDevice *device)
{
    if (m_step != stRefind || !device || device->PortName() != Port())
        return;
    TW_LOG(logDevice, "Refound " << m_device->Identity() << "(" << Hex(device->MacAddress()) << ") @ "
                                 << device->FoundSettings());
    disconnect(m_manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), this, &ConfigurationWriter::DeviceRefound);
    // The device now answers under the settings it was found with.
    const SerialSettings found = device->FoundSettings();
    // With invalid found settings the device keeps those from the import.
    if (found != SerialSettings::Invalid)
        m_device->SerialSets(found);
    emit Refound(device);
    Finish();
}

// No disconnecting is needed here, because each completion slot has already removed its own
// connection.
void ConfigurationWriter::Finish()
{
    m_watchdog.stop();
    m_step = stIdle;
    m_device = nullptr;
    emit RadioWritten();
}

void ConfigurationWriter::StepTimedOut()
{
    // Indexed by the step, so the order must follow _Step, and a new step needs its text at the
    // matching place.
    static const char *names[] = {"", "reading the MAC address", "writing the configuration",
                                  "the hard reset", "finding the radio again"};
    const _Step step = m_step;
    if (step == stIdle)
        return;
    // Logged before Fail, which clears m_device and with it the port name.
    TW_LOG(logError, "ConfigurationWriter: " << Port() << ": no answer while " << names[step]);
    Fail(QStringLiteral("no answer from the radio while %1").arg(QLatin1String(names[step])));
}

// Common end for failed and timed-out steps. Replies are disconnected first, so a late answer
// cannot revive the chain, and the state is idle before listeners hear of the failure.
void ConfigurationWriter::Fail(const QString &reason)
{
    DisconnectReplies();
    m_watchdog.stop();
    m_step = stIdle;
    m_device = nullptr;
    emit Failed(reason);
}
