// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortwiseTool.h"

#include "FleetCommand.h"

#include <tunewright/engine/ConfigurationWriter.h>
#include <tunewright/engine/Ledger.h>
#include <tunewright/engine/LedgerText.h>
#include "Interruption.h"
#include <tunewright/engine/LoopbackRunner.h>
#include "MirelDevice.h"
#include "Output.h"
#include "ParametersList.h"
#include "PortwiseApplication.h"
#include <tunewright/engine/ProfileStore.h>
#include "QueryDevice.h"
#include "RadioReport.h"
#include <tunewright/engine/RadioSearch.h>
#include "RadioSession.h"
#include "ReportCommand.h"
#include <tunewright/engine/RadioSettings.h>
#include <tunewright/engine/SearchManager.h>
#include <tunewright/engine/SettingsComparison.h>
#include <tunewright/engine/SettingsFile.h>
#include <tunewright/engine/SettingsPlan.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <iostream>
#include <memory>
#include <string>

namespace {
// "label:   value" for one event's facts, both escaped for the terminal before the
// label is padded.
QString Labelled(const QString &label, const QString &value)
{
    // The width of -10 pads the label and its colon on the right: "mac" gives "mac:" and six
    // spaces, then one more space and the value. A longer label is not cut, it pushes its value to
    // the right.
    return QStringLiteral("%1 %2").arg(Output::Printable(label) + QLatin1Char(':'), -10).arg(Output::Printable(value));
}
// A ledger event's settings, names and values escaped for the terminal.
QVariantMap PrintableSettings(const QVariantMap &settings)
{
    // Names that differ stay different after escaping, because the backslash itself is escaped
    // too, so no setting can overwrite another in the new map.
    QVariantMap shown;
    for (auto it = settings.begin(); it != settings.end(); ++it)
        shown.insert(Output::Printable(it.key()), Output::Printable(it.value().toString()));
    return shown;
}
// The settings of a file or radio as one JSON object, name to word.
QJsonObject SettingsObject(const SettingsFile::Content &content)
{
    // QJsonObject sorts its keys, so the order of the entries is not kept, and a name that occurs
    // twice keeps its last value.
    QJsonObject settings;
    for (const SettingsFile::Entry &e : content.settings)
        settings[e.name] = e.value;
    return settings;
}
} // namespace

PortwiseTool::PortwiseTool(Output &output) : m_output(output) {}

PortwiseTool::~PortwiseTool() = default;

// Starts the session a command works on. The tool owns it, so the reference returned here and the
// device pointers that FindOne() takes from it must not be used after a second call, which
// replaces the session.
RadioSession &PortwiseTool::NewSession()
{
    m_session = std::make_unique<RadioSession>(m_output, m_request.verbose);
    return *m_session;
}

// Prints the reason and hands the status back, so that a command can end with `return Fail(...)`.
// Output keeps the text of the last error for the JSON error object, so the call that gives the
// verdict has to come after any other errors.
int PortwiseTool::Fail(int status, const QString &text)
{
    m_output.Error(text);
    return status;
}

// In milliseconds. A time limit from the request wins whatever the number of ports, 5 giving 5000;
// zero or less counts as not given and leaves the choice to the engine's default for that many
// ports.
int PortwiseTool::SearchTimeout(int ports) const
{
    return m_request.timeoutSeconds > 0 ? m_request.timeoutSeconds * 1000 : RadioSearch::DefaultTimeout(ports);
}

// Keeps a copy of the request first, because the command methods read m_request and take no
// arguments, then picks one method by the command's name and returns its exit status. Show,
// backup, set, export, apply, restore and loopback get their radio through NewSession() and
// FindOne(). Of these, set and restore continue into WritePlan(), apply goes straight to
// WriteImage(), and both ways end in RunWriter().
int PortwiseTool::Run(const Request &request)
{
    m_request = request;
    const QString &c = request.command;
    if (c == "ports")
        return Ports();
    if (c == "scan")
        return Scan();
    if (c == "show")
        return Show();
    if (c == "backup")
        return Backup();
    if (c == "restore")
        return Restore();
    if (c == "set")
        return Set();
    if (c == "loopback")
        return Loopback();
    if (c == "dump")
        return Dump();
    if (c == "export")
        return Export();
    if (c == "apply")
        return Apply();
    if (c == "diff")
        return Diff();
    if (c == "history")
        return History();
    // FleetCommand holds a reference to the request, so it is given the member, which outlives
    // this temporary object.
    if (c == "plan")
        return FleetCommand(m_output, m_request).Check();
    if (c == "provision")
        return FleetCommand(m_output, m_request).Provision();
    if (c == "report")
        return ReportCommand(m_output).Run(request);
    return Fail(exitUsage, QStringLiteral("unknown command '%1'").arg(c));
}

// Lists what PortsToSearch() makes of the request, the same list that Scan() searches. An empty
// list is no failure here: it gives an empty array or no lines, and exitOk.
int PortwiseTool::Ports()
{
    const QStringList ports = RadioSession::PortsToSearch(m_request.ports);
    if (m_request.json) {
        m_output.Json(QJsonDocument(QJsonArray::fromStringList(ports)));
    } else {
        for (const QString &port : ports)
            m_output.Line(port);
    }
    return exitOk;
}

// Searches the ports and lists what answered, even if the search was interrupted or ran out of
// time, which by themselves add just a progress line. The status is exitOk when at least one radio
// was found, no port named on the command line was left without one, and no error was caught on
// the way.
int PortwiseTool::Scan()
{
    const QStringList ports = RadioSession::PortsToSearch(m_request.ports);
    RadioSession &session = NewSession();
    const bool ended = session.Search(ports, SearchTimeout(ports.size()));
    // An exception caught during event handling may have cut the search short at any point, so the
    // command stops here before it lists anything.
    if (PortwiseApplication::HasError())
        return Fail(exitFailed, QStringLiteral("internal error: %1").arg(PortwiseApplication::CaughtError()));
    if (Interruption::Requested())
        m_output.Progress("interrupted; listing what was found");
    else if (!ended)
        m_output.Progress("the search ran out of time; listing what was found");

    // In the order the ports were searched.
    QJsonArray array;
    QStringList lines;
    // The column is at least 20 wide and grows for ports with a radio alone: a found port with a
    // name of 26 characters makes it 26, while an equally long name without a radio changes
    // nothing.
    int portWidth = 20;
    for (const QString &port : ports) {
        if (session.RadioOn(port))
            portWidth = qMax(portWidth, port.size());
    }
    for (const QString &port : ports) {
        RadioSession::Radio *radio = session.RadioOn(port);
        if (!radio)
            continue;
        array.append(RadioReport::ScanEntry(port, *radio->device, radio->found));
        lines << RadioReport::ScanLine(port, *radio->device, radio->found, portWidth);
    }
    // Nothing found is a failure: with --json it is told by the error object, not an empty list.
    if (m_request.json && !array.isEmpty()) {
        m_output.Json(QJsonDocument(array));
    } else if (!m_request.json && !lines.isEmpty()) {
        m_output.Line(RadioReport::ScanHeader(portWidth));
        for (const QString &line : lines)
            m_output.Line(line);
    }
    // A port named on the command line without a radio is a failure of its own.
    bool namedWithoutRadio = false;
    // The radios found are printed before these errors. With two ports named and one radio
    // answering, the user gets a table of one row, one error and exitFailed.
    if (!m_request.ports.isEmpty()) {
        for (const QString &port : ports) {
            if (session.RadioOn(port))
                continue;
            namedWithoutRadio = true;
            m_output.Error(QStringLiteral("%1: %2").arg(port, session.ProblemOf(port)));
        }
    }
    if (array.isEmpty()) {
        // Without named ports the reasons have not been told yet. They go out as progress and not
        // as errors, so that the Fail() below remains the last error and with it the JSON verdict.
        if (m_request.ports.isEmpty()) {
            for (const QString &problem : session.Problems())
                m_output.Progress(problem);
        }
        return Fail(exitFailed,
                    ports.isEmpty() ? QStringLiteral("no ports to search") : QStringLiteral("no radio found"));
    }
    return namedWithoutRadio ? exitFailed : exitOk;
}

// Finds the one radio a command works on; the session goes on owning it. When it returns nullptr,
// the reason has been printed and `status` holds the exit status, so callers return that at once.
// A caught error and an interruption are tested before the missing radio, because both can leave
// the port without one and would otherwise be reported as a radio that is not there.
MirelDevice *PortwiseTool::FindOne(RadioSession &session, int &status)
{
    const QStringList ports = RadioSession::PortsToSearch(m_request.ports);
    // Relies on the request naming a port: first() must not be called on an empty list, and the
    // time limit used below is that of a single port.
    const QString port = ports.first();
    const bool ended = session.Search(ports, SearchTimeout(1), 1);
    if (PortwiseApplication::HasError()) {
        status = Fail(exitFailed, QStringLiteral("internal error: %1").arg(PortwiseApplication::CaughtError()));
        return nullptr;
    }
    if (Interruption::Requested()) {
        status = Fail(exitFailed, QStringLiteral("%1: interrupted").arg(port));
        return nullptr;
    }
    RadioSession::Radio *radio = session.RadioOn(port);
    if (!radio) {
        // The session's own reason comes first. Without one, `ended` tells a search that finished
        // empty from one that ran out of time, and the latter names its limit: a limit of 8
        // seconds is 8000 ms and is shown as 8 s.
        QString why = !session.ProblemOf(port).isEmpty() ? QStringLiteral("%1: %2").arg(port, session.ProblemOf(port))
                      : ended                            ? QStringLiteral("%1: no radio found").arg(port)
                              : QStringLiteral("%1: no radio found within %2 s").arg(port).arg(SearchTimeout(1) / 1000);
        status = Fail(exitFailed, why);
        return nullptr;
    }
    // An empty expected address means that the user asked for no check. Testing it here, before
    // the pointer is handed out, keeps the commands that write from going on with a radio other
    // than the one meant.
    if (!m_request.expectedMac.empty() && radio->device->MacAddress() != m_request.expectedMac) {
        status = Fail(exitWrongRadio, QStringLiteral("%1: the radio there has MAC address %2, not %3")
                                          .arg(port, RadioReport::Mac(radio->device->MacAddress()),
                                               RadioReport::Mac(m_request.expectedMac)));
        return nullptr;
    }
    status = exitOk;
    return radio->device.get();
}

// In JSON the radio's parameters form the base object, and port, line and settings are added on
// top, replacing any key of the same name.
int PortwiseTool::Show()
{
    RadioSession &session = NewSession();
    int status = exitOk;
    MirelDevice *device = FindOne(session, status);
    if (!device)
        return status;
    const SerialSettings found = device->SerialSets();
    if (m_request.json) {
        QJsonObject o = RadioReport::Parameters(*device);
        o["port"] = QString::fromStdString(found.PortName());
        o["line"] = RadioReport::Line(found);
        // The named settings in the words of settings files, the key redacted.
        o["settings"] = SettingsObject(SettingsFile::FromRadio(*device, false));
        m_output.Json(QJsonDocument(o));
    } else {
        m_output.Line(QStringLiteral("%1 %2").arg("Port:", -19).arg(QString::fromStdString(found.PortName())));
        m_output.Line(QStringLiteral("%1 %2").arg("Answered at:", -19).arg(RadioReport::Line(found)));
        for (const QString &line : RadioReport::ParametersText(*device))
            m_output.Line(line);
    }
    return exitOk;
}

// Shows a saved profile without a session or a port. It goes through the same RadioReport
// functions as Show(), so a change to those alters both. A file that does not load counts as a
// usage error.
int PortwiseTool::Dump()
{
    ProfileStore::LoadResult loaded = ProfileStore::Load(m_request.file);
    if (!loaded.device)
        return Fail(exitUsage, loaded.reason);
    const std::unique_ptr<MirelDevice> device = std::move(loaded.device);
    if (m_request.json) {
        m_output.Json(QJsonDocument(RadioReport::Parameters(*device)));
    } else {
        m_output.Line(QStringLiteral("%1 %2").arg("Profile:", -19).arg(m_request.file));
        for (const QString &line : RadioReport::ParametersText(*device))
            m_output.Line(line);
    }
    return exitOk;
}

// Saves the radio's state as a profile and records the attempt in the ledger. The target is
// checked as early as possible: a file name before the search, so that a refusal costs no waiting,
// but a folder only after it, since the name of the profile inside depends on the radio's MAC
// address.
int PortwiseTool::Backup()
{
    QString error;
    // A folder gets a profile named after the radio's MAC address, as the wizard names it.
    const bool intoFolder = QFileInfo(m_request.out).isDir();
    if (!intoFolder && !ProfileStore::CheckTarget(m_request.out, m_request.force, error))
        return Fail(exitUsage, error);
    RadioSession &session = NewSession();
    int status = exitOk;
    MirelDevice *device = FindOne(session, status);
    if (!device)
        return status;
    QString path = m_request.out;
    if (intoFolder) {
        path = QDir(m_request.out).filePath(ProfileStore::FileNameFor(QString(), device->MacAddress()));
        if (!ProfileStore::CheckTarget(path, m_request.force, error))
            return Fail(exitUsage, error);
    }
    // A failed save is put in the ledger too, with its reason, before the command ends; afterwards
    // both outcomes can be found in the history.
    if (!ProfileStore::Save(*device, path, error)) {
        Ledger::RecordBackup(*device, path, QStringLiteral("not saved: ") + error);
        return Fail(exitFailed, error);
    }
    Ledger::RecordBackup(*device, path, QStringLiteral("saved to ") + path);
    if (m_request.json) {
        QJsonObject o;
        o["port"] = QString::fromStdString(device->SerialSets().PortName());
        o["file"] = path;
        o["identity"] = RadioReport::Raw(device->Identity());
        o["mac"] = RadioReport::Mac(device->MacAddress());
        m_output.Json(QJsonDocument(o));
    } else {
        m_output.Line(QStringLiteral("backed up %1 (%2) to %3")
                          .arg(RadioReport::Shown(device->Identity()), RadioReport::Mac(device->MacAddress()), path));
    }
    return exitOk;
}

// Turns the options that were given into named settings, the same form a settings file has, so
// that set, apply and restore all pass through SettingsPlan. No value is judged here; a bad one
// shows up as an error of the plan, before anything is written.
int PortwiseTool::Set()
{
    RadioSession &session = NewSession();
    int status = exitOk;
    MirelDevice *device = FindOne(session, status);
    if (!device)
        return status;

    // Only what is named changes; the plan checks each value against the radio's model.
    const Request &r = m_request;
    auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    std::vector<SettingsFile::Entry> wanted;
    if (r.baud)
        wanted.push_back({"baud_rate", QString::fromStdString(*r.baud)});
    // The test asks whether the option was given, not what it says: parity switched off still adds
    // the entry "off", while parity left out adds nothing.
    if (r.parity)
        wanted.push_back({"parity", onOff(*r.parity)});
    if (r.systemId)
        wanted.push_back({"system_id", QString::number(*r.systemId)});
    if (r.channel)
        wanted.push_back({"channel", QString::number(*r.channel)});
    if (r.role)
        wanted.push_back(
            {"role", *r.role == ParametersList::roleClient ? QStringLiteral("client") : QStringLiteral("server")});
    if (r.destination)
        wanted.push_back({"destination", RadioSettings::Address(*r.destination)});
    if (r.broadcast)
        wanted.push_back({"broadcast", onOff(*r.broadcast)});
    if (r.autoDestination)
        wanted.push_back({"auto_destination", onOff(*r.autoDestination)});

    SettingsPlan plan;
    // Nothing has been sent to change the radio yet, so a refusal leaves it as it was. All errors
    // of the plan are joined into one message.
    if (!plan.Make(*device, wanted))
        return Fail(exitUsage, plan.Errors().join("; "));
    return WritePlan(session, *device, plan);
}

// Has three ways out. Without an output file the settings go to standard output, as one JSON
// object or as the text of a settings file; with one they are saved, and JSON then reports where
// they went and not what they are. The radio is read and not written in any of them.
int PortwiseTool::Export()
{
    QString error;
    if (!m_request.out.isEmpty()) {
        // Tested before the search, so that a bad path costs no waiting. Something that exists but
        // is no file, such as a folder, is refused, and so is a new name in a folder that is
        // missing.
        const QFileInfo info(m_request.out);
        if (info.exists() && !info.isFile())
            return Fail(exitUsage, QStringLiteral("%1 is not a file").arg(m_request.out));
        if (!info.absoluteDir().exists())
            return Fail(exitUsage, QStringLiteral("folder %1 does not exist").arg(info.absolutePath()));
    }
    RadioSession &session = NewSession();
    int status = exitOk;
    MirelDevice *device = FindOne(session, status);
    if (!device)
        return status;
    const QString port = QString::fromStdString(device->SerialSets().PortName());
    if (m_request.out.isEmpty() && m_request.json) {
        const SettingsFile::Content content = SettingsFile::FromRadio(*device, m_request.withSecrets);
        QJsonObject o;
        o["port"] = port;
        // Header entries sit beside "port" at the top of the object, while the settings get an
        // object of their own, so a setting and a header entry of the same name cannot collide.
        for (const SettingsFile::Entry &e : content.header)
            o[e.name] = e.value;
        o["settings"] = SettingsObject(content);
        m_output.Json(QJsonDocument(o));
        return exitOk;
    }
    if (m_request.out.isEmpty()) {
        QByteArray text = SettingsFile::Text(*device, port, QDateTime::currentDateTimeUtc(), m_request.withSecrets);
        // The text brings its own line end and Line() adds another; without the chop the output
        // would close with an empty line.
        text.chop(1);
        m_output.Line(QString::fromUtf8(text));
        return exitOk;
    }
    if (!SettingsFile::Save(*device, m_request.out, port, m_request.withSecrets, error))
        return Fail(exitFailed, error);
    if (m_request.json) {
        QJsonObject o;
        o["port"] = port;
        o["file"] = m_request.out;
        o["mac"] = RadioReport::Mac(device->MacAddress());
        o["secrets"] = m_request.withSecrets;
        m_output.Json(QJsonDocument(o));
    } else {
        m_output.Line(
            QStringLiteral("exported %1 (%2) to %3")
                .arg(RadioReport::Shown(device->Identity()), RadioReport::Mac(device->MacAddress()), m_request.out));
    }
    return exitOk;
}

// Writes a settings file to a radio through a row of gates, each of which stops with nothing
// written: the file must read, the radio must answer, the MAC address must fit, the plan must be
// possible, and the user must agree if asked. A dry run leaves before the question.
int PortwiseTool::Apply()
{
    // The file is checked whole before any port is opened.
    const SettingsFile::Content file = SettingsFile::Read(m_request.file);
    if (!file.Ok())
        return Fail(exitUsage, Output::Printable(file.error));

    RadioSession &session = NewSession();
    int status = exitOk;
    MirelDevice *device = FindOne(session, status);
    if (!device)
        return status;
    const QString port = QString::fromStdString(device->SerialSets().PortName());

    const QString fileMac = file.Header("mac");
    const QString radioMac = RadioSettings::Address(device->MacAddress());
    // A file without a MAC address in its header is tied to no radio and passes. The two addresses
    // are compared as text, so the one from the file is first brought to its normal form. The user
    // can lift this check, but not those of the plan.
    if (!fileMac.isEmpty() && RadioSettings::Normalized("mac", fileMac) != radioMac && !m_request.toAnyRadio)
        return Fail(exitWrongRadio,
                    QStringLiteral("%1 was made from the radio %2; the radio on %3 is %4; nothing written "
                                   "(give --to-any-radio to apply it to this radio)")
                        .arg(Output::Printable(m_request.file), Output::Printable(fileMac), port, radioMac));

    SettingsPlan plan;
    if (!plan.Make(*device, file.settings, m_request.file)) {
        const QString model = file.Header("model");
        const QStringList errors = plan.Errors();
        // All errors but the last are printed here. The last is held back to be the verdict, with
        // the model hint and "nothing written" added: of three errors, two go out in this loop and
        // the third through Fail(). This counts on a failed plan having at least one error.
        for (int i = 0; i + 1 < errors.size(); ++i)
            m_output.Error(Output::Printable(errors[i]));
        QString last = Output::Printable(errors.last());
        // Another model is no error by itself. It is mentioned once the plan has failed, as the
        // likely cause; a file from another model whose settings all fit is applied. Upper and
        // lower case make no difference.
        if (!model.isEmpty() && model.compare(RadioSettings::ModelName(*device), Qt::CaseInsensitive) != 0)
            last += QStringLiteral(" (the file is from a %1; the radio on %2 is a %3)")
                        .arg(Output::Printable(model), port, RadioSettings::ModelName(*device));
        return Fail(exitUsage, last + QStringLiteral("; nothing written"));
    }

    // Comes before the dry run, so the status of a dry run tells the cases apart: exitOk when the
    // radio already matches the file, exitFailed when changes are pending.
    if (plan.NothingToWrite()) {
        if (m_request.json) {
            QJsonObject o;
            o["port"] = port;
            o["changes"] = QJsonArray();
            o["written"] = false;
            m_output.Json(QJsonDocument(o));
        } else {
            m_output.Line(QStringLiteral("%1: nothing to change").arg(port));
        }
        return exitOk;
    }
    if (m_request.json && m_request.dryRun) {
        QJsonObject o;
        o["port"] = port;
        o["changes"] = QJsonArray::fromStringList(plan.Lines());
        o["written"] = false;
        m_output.Json(QJsonDocument(o));
        return exitFailed;
    }
    // With JSON the changes are not listed, because standard output has to stay free for the one
    // document that RunWriter() prints after the write.
    if (!m_request.json) {
        for (const QString &line : plan.Lines())
            m_output.Line(line);
    }
    if (m_request.dryRun)
        return exitFailed;
    if (m_request.confirm && !AskYes(QStringLiteral("write these changes to %1?").arg(port)))
        return Fail(exitFailed, QStringLiteral("%1: cancelled; nothing written").arg(port));
    // The changes have been shown and confirmed above, so this skips WritePlan(), which would ask
    // again. It also passes true for `changedOnly`, where set and restore pass false.
    return WriteImage(session, *device, plan.Image(), true);
}

// Compares two sides, each a file or a radio. Files are read in the first loop, so a bad one ends
// the command before any port is searched. The status is exitOk for equal sides; exitFailed stands
// for differences, but also for a radio that did not answer.
int PortwiseTool::Diff()
{
    std::vector<SettingsFile::Content> sides;
    QStringList labels;
    QStringList ports;
    for (const Request::Side &side : m_request.sides) {
        if (side.port) {
            const QStringList resolved = RadioSession::PortsToSearch({side.name});
            // If the name resolves to nothing it is kept as given, because `ports` must hold one
            // entry for every radio side: the second loop counts on that. The empty content added
            // next holds the place, so that `sides`, `labels` and the request's sides share their
            // indexes.
            ports << (resolved.isEmpty() ? side.name : resolved.first());
            sides.emplace_back();
            labels << side.name;
            continue;
        }
        SettingsFile::Content content = SettingsFile::ReadAny(side.name);
        if (!content.Ok())
            return Fail(exitUsage, Output::Printable(content.error));
        sides.push_back(std::move(content));
        labels << side.name;
    }
    if (!ports.isEmpty()) {
        RadioSession &session = NewSession();
        // A port given for both sides is searched once, and the time limit and the count follow
        // the shortened list. `ports` keeps both entries, so each side still finds its radio.
        QStringList unique = ports;
        unique.removeDuplicates();
        session.Search(unique, SearchTimeout(unique.size()), unique.size());
        if (PortwiseApplication::HasError())
            return Fail(exitFailed, QStringLiteral("internal error: %1").arg(PortwiseApplication::CaughtError()));
        if (Interruption::Requested())
            return Fail(exitFailed, QStringLiteral("interrupted"));
        // `p` counts the radio sides alone, `i` all of them: for a file and then a port, the port
        // is handled with i at 1 and p at 0.
        int p = 0;
        for (size_t i = 0; i < m_request.sides.size(); ++i) {
            if (!m_request.sides[i].port)
                continue;
            const QString port = ports[p++];
            RadioSession::Radio *radio = session.RadioOn(port);
            if (!radio)
                return Fail(exitFailed, QStringLiteral("%1: %2").arg(port, session.ProblemOf(port).isEmpty()
                                                                               ? QStringLiteral("no radio found")
                                                                               : session.ProblemOf(port)));
            // Keys are compared, never shown.
            sides[i] = SettingsFile::FromRadio(*radio->device, true);
        }
    }

    // Needs two sides in the request, as both indexes are read without a test.
    const std::vector<SettingsComparison::Row> rows = SettingsComparison::Differences(sides[0], sides[1]);
    if (m_request.json) {
        QJsonArray array;
        for (const SettingsComparison::Row &row : rows) {
            QJsonObject o;
            o["setting"] = row.name;
            o["a"] = row.a;
            o["b"] = row.b;
            array.append(o);
        }
        QJsonObject o;
        o["a"] = labels[0];
        o["b"] = labels[1];
        o["differences"] = array;
        m_output.Json(QJsonDocument(o));
        return rows.empty() ? exitOk : exitFailed;
    }
    if (rows.empty()) {
        m_output.Line(QStringLiteral("no differences"));
        return exitOk;
    }
    for (const QString &line : SettingsComparison::Lines(rows, labels[0], labels[1]))
        m_output.Line(Output::Printable(line));
    return exitFailed;
}

// Writes the settings of a saved profile to a radio. The profile is loaded and its baud rate
// tested before the search, so that an unusable file costs no waiting. Then role and model must be
// those of the radio found; unlike the MAC address check in Apply(), neither test can be switched
// off. What passes goes on through the same WritePlan() as set.
int PortwiseTool::Restore()
{
    ProfileStore::LoadResult loaded = ProfileStore::Load(m_request.profile);
    if (!loaded.device)
        return Fail(exitUsage, loaded.reason);
    const std::unique_ptr<MirelDevice> profile = std::move(loaded.device);
    if (profile->BaudRate().empty())
        return Fail(exitUsage, QStringLiteral("profile %1 holds no valid baud rate").arg(m_request.profile));

    RadioSession &session = NewSession();
    int status = exitOk;
    MirelDevice *device = FindOne(session, status);
    if (!device)
        return status;

    if (device->CheckIfPeer() != profile->CheckIfPeer())
        return Fail(exitUsage,
                    QStringLiteral("a %1 profile cannot be restored onto a %2 radio: device and profile roles "
                                   "are not similar")
                        .arg(RadioReport::Role(*profile), RadioReport::Role(*device)));
    if (device->Model() != profile->Model())
        return Fail(exitUsage, QStringLiteral("profile %1 is for model %2; the radio on %3 is model %4")
                                   .arg(m_request.profile, RadioReport::Shown(profile->ModelName()),
                                        QString::fromStdString(device->SerialSets().PortName()),
                                        RadioReport::Shown(device->ModelName())));

    // The settings come from the profile; identity and MAC address stay the radio's own.
    SettingsPlan plan;
    if (!plan.Make(*device, profile->Export()))
        return Fail(exitUsage, QStringLiteral("profile %1 cannot be restored onto the radio on %2: %3")
                                   .arg(m_request.profile, QString::fromStdString(device->SerialSets().PortName()),
                                        plan.Errors().join("; ")));
    return WritePlan(session, *device, plan);
}

// Shows which radio is meant and what would change, then asks. All of it goes to standard error,
// so the question is still seen when standard output is redirected, and a JSON document is not
// mixed with it.
bool PortwiseTool::Confirmed(MirelDevice &device, const SettingsPlan &plan)
{
    const QString port = QString::fromStdString(device.SerialSets().PortName());
    m_output.Progress(QStringLiteral("%1: %2 (%3) will change:")
                          .arg(port, RadioReport::Shown(device.Identity()), RadioReport::Mac(device.MacAddress())));
    for (const QString &line : plan.Lines())
        m_output.Progress(QStringLiteral("  ") + line);
    return AskYes(QStringLiteral("write these settings to %1?").arg(port));
}

// "y" and "yes" count as consent, in upper or lower case and with blanks around them. An empty
// line, any other answer and the end of the input mean no, so a script that supplies no input
// cancels the write.
bool PortwiseTool::AskYes(const QString &question)
{
    m_output.Progress(question + QStringLiteral(" [y/N]"));
    std::string answer;
    if (!std::getline(std::cin, answer))
        return false;
    const QString a = QString::fromStdString(answer).trimmed().toLower();
    return a == "y" || a == "yes";
}

// The last stage of set and restore. A plan without changes is a success that starts no writer and
// asks no question; JSON then carries the radio's present parameters with "written" false.
// Otherwise the user is asked, if the request wants that, and the plan's image is written.
int PortwiseTool::WritePlan(RadioSession &session, MirelDevice &device, const SettingsPlan &plan)
{
    const QString port = QString::fromStdString(device.SerialSets().PortName());
    if (plan.NothingToWrite()) {
        if (m_request.json) {
            QJsonObject o = RadioReport::Parameters(device);
            o["port"] = port;
            o["written"] = false;
            o["refound"] = false;
            m_output.Json(QJsonDocument(o));
        } else {
            m_output.Line(QStringLiteral("%1: the radio already has these settings; nothing written").arg(port));
        }
        return exitOk;
    }
    if (m_request.confirm && !Confirmed(device, plan))
        return Fail(exitFailed, QStringLiteral("%1: cancelled; nothing written").arg(port));
    return WriteImage(session, device, plan.Image(), false);
}

int PortwiseTool::WriteImage(RadioSession &session, MirelDevice &device, const std::vector<char> &image,
                             bool changedOnly)
{
    // Capturing by reference is enough, because RunWriter() calls this function before it returns
    // and does not store it.
    return RunWriter(session, device,
                     [&](ConfigurationWriter &writer) { return writer.Start(&device, image, changedOnly); });
}

// Carries one write from start to verdict. The writer reports by signals while WaitUntil() waits;
// the handlers below put the outcome into `done`, `status` and `message`, or pass on progress.
// `start` is called after all handlers are connected, so that none of its signals is missed.
int PortwiseTool::RunWriter(RadioSession &session, MirelDevice &device,
                            const std::function<bool(ConfigurationWriter &)> &start)
{
    SearchManager *manager = session.Manager();
    // A copy, so that the messages name the port the write began on, even if the device's serial
    // settings change during it.
    const std::string port = device.SerialSets().PortName();
    ConfigurationWriter writer(manager);
    // Set and apply are both recorded as a write; restore alone has an operation of its own.
    writer.LedgerOperation(QString::fromLatin1(m_request.command == "restore" ? Ledger::opRestore : Ledger::opWrite));
    // The limit from the request applies to each step and to finding the radio again separately,
    // not to the whole write. Without one, the writer's own values stand and enter the bound
    // below.
    if (m_request.timeoutSeconds > 0) {
        writer.StepTimeout(m_request.timeoutSeconds * 1000);
        writer.RefindTimeout(m_request.timeoutSeconds * 1000);
    }
    bool done = false;
    int status = exitOk;
    QString message;
    QObject::connect(&writer, &ConfigurationWriter::RadioWritten, [&]() { done = true; });
    QObject::connect(&writer, &ConfigurationWriter::Failed, [&](QString reason) {
        done = true;
        status = exitFailed;
        message = reason;
    });
    QObject::connect(
        &writer, &ConfigurationWriter::MacMismatch, [&](std::vector<char> expected, std::vector<char> found) {
            done = true;
            status = exitWrongRadio;
            // The wrong address can turn up at two moments. Once the radio has accepted the write,
            // the user needs the snapshot to get the old settings back; before that there is
            // nothing to undo. The signal carries the expected address first, while the message
            // names the found one first.
            if (writer.Accepted())
                message = QStringLiteral("the radio read back on %1 answers with MAC address %2, not %3; the previous "
                                         "settings are in %4")
                              .arg(QString::fromStdString(port), RadioReport::Mac(found), RadioReport::Mac(expected),
                                   writer.SnapshotPath());
            else
                message = QStringLiteral("the radio on %1 now answers with MAC address %2, not %3; nothing written")
                              .arg(QString::fromStdString(port), RadioReport::Mac(found), RadioReport::Mac(expected));
        });
    QObject::connect(&writer, &ConfigurationWriter::SnapshotSaved, [&](QString path) {
        m_output.Progress(
            QStringLiteral("%1: the current settings are saved in %2").arg(QString::fromStdString(port), path));
    });
    QObject::connect(&writer, &ConfigurationWriter::VerifyStarted, [&]() {
        m_output.Progress(QStringLiteral("%1: reading the settings back").arg(QString::fromStdString(port)));
    });
    QObject::connect(&writer, &ConfigurationWriter::WriteStarted, [&](bool quarters) {
        m_output.Progress(QStringLiteral("%1: writing the configuration (%2)")
                              .arg(QString::fromStdString(port), quarters ? "quarters" : "halves"));
    });
    QObject::connect(&writer, &ConfigurationWriter::HardResetStarted, [&]() {
        m_output.Progress(
            QStringLiteral("%1: resetting the radio and finding it again").arg(QString::fromStdString(port)));
    });

    // From here on an interruption waits: a radio must not be left half-written.
    Interruption::Guard guard;
    // A start that is refused is settled here from StartError(), without entering the wait.
    if (!start(writer))
        return Fail(exitFailed, QStringLiteral("%1: %2").arg(QString::fromStdString(port), writer.StartError()));

    // Allows for four steps, one search for the reset radio and 5 seconds to spare. With a limit
    // of 10 seconds in the request that is 4 * 10000 + 10000 + 5000 = 55000 ms. It is worked out
    // after the limits are set, so that it grows with them.
    const int bound = 4 * writer.StepTimeout() + writer.RefindTimeout() + 5000;
    RadioSession::WaitUntil([&]() { return done; }, bound);
    // A ledger that cannot take the record never stops a write; the user is told.
    const QString ledgerState = Ledger::Default().StatusText();
    // At most one of the two is told: the ledger's own status text if it has one, otherwise its
    // problem if it cannot be used.
    if (!ledgerState.isEmpty())
        m_output.Progress(ledgerState);
    else if (!Ledger::Default().Usable())
        m_output.Progress(
            QStringLiteral("the ledger could not record this write: %1").arg(Ledger::Default().Problem()));
    // Tested before `done`: an exception inside a handler can keep the writer from ever reporting,
    // and the message about time running out would then hide the real cause.
    if (PortwiseApplication::HasError())
        return Fail(exitFailed,
                    QStringLiteral("%1: %2").arg(QString::fromStdString(port), PortwiseApplication::CaughtError()));
    // The writer is still at work when the bound is reached. It is cancelled before the return,
    // which ends the guard and the local variables that the handlers write to.
    if (!done) {
        writer.Cancel();
        return Fail(exitFailed,
                    QStringLiteral("%1: the radio did not finish the write in time; the previous settings are in %2")
                        .arg(QString::fromStdString(port), writer.SnapshotPath()));
    }
    if (status != exitOk) {
        // Every byte read back unlike the one written, not only the first few of the message.
        if (writer.Result() == ConfigurationWriter::Outcome::VerifyMismatch) {
            for (const ConfigurationWriter::Difference &d : writer.Differences())
                m_output.Progress(
                    QStringLiteral("%1:   %2").arg(QString::fromStdString(port), ConfigurationWriter::Describe({d})));
        }
        return Fail(status, QStringLiteral("%1: %2").arg(QString::fromStdString(port), message));
    }

    if (m_request.json) {
        QJsonObject o = RadioReport::Parameters(device);
        o["port"] = QString::fromStdString(port);
        o["written"] = true;
        o["verified"] = true;
        o["refound"] = writer.WasReset();
        o["line"] = RadioReport::Line(device.SerialSets());
        o["snapshot"] = writer.SnapshotPath();
        m_output.Json(QJsonDocument(o));
        return exitOk;
    }
    m_output.Line(QStringLiteral("%1: written and verified: %2 (%3)")
                      .arg(QString::fromStdString(port), RadioReport::Shown(device.Identity()),
                           RadioReport::Mac(device.MacAddress())));
    m_output.Line(
        QStringLiteral("%1: the previous settings are in %2").arg(QString::fromStdString(port), writer.SnapshotPath()));
    // A write without a reset has no new place to report. In JSON the same fact is given in both
    // cases, as "refound".
    if (writer.WasReset())
        m_output.Line(QStringLiteral("%1: found again at %2 (%3)")
                          .arg(QString::fromStdString(port), ConfigurationWriter::LineText(device.SerialSets()),
                               RadioReport::Line(device.SerialSets())));
    for (const QString &line : RadioReport::ParametersText(device))
        m_output.Line(line);
    return exitOk;
}

// Puts the radio's port into loopback, runs the test and judges it. The runner reports by signals,
// as the writer does in RunWriter(), but no guard is held here, because no settings are being
// written, so an interruption may end the wait early.
int PortwiseTool::Loopback()
{
    RadioSession &session = NewSession();
    int status = exitOk;
    MirelDevice *device = FindOne(session, status);
    if (!device)
        return status;
    SearchManager *manager = session.Manager();
    const std::string port = device->SerialSets().PortName();

    LoopbackRunner runner(manager);
    if (m_request.timeoutSeconds > 0)
        runner.RunTimeout(m_request.timeoutSeconds * 1000);
    bool done = false;
    bool passed = false;
    QString failure;
    QObject::connect(&runner, &LoopbackRunner::Finished, [&](bool ok, int, int) {
        done = true;
        passed = ok;
    });
    // A test that could not go on is kept apart from one that finished below the criteria: the
    // first ends with its reason as an error, the second prints its counts and FAIL. Both give
    // exitFailed.
    QObject::connect(&runner, &LoopbackRunner::Failed, [&](QString reason) {
        done = true;
        failure = reason;
    });
    QObject::connect(&runner, &LoopbackRunner::RunCompleted, [&](bool ok, int successes, int failures) {
        // The two counts together give the number of the run just completed: 3 successes and 1
        // failure make it run 4.
        if (m_request.verbose)
            m_output.Progress(QStringLiteral("run %1: %2").arg(successes + failures).arg(ok ? "ok" : "failed"));
    });

    LoopbackRunner::EnterLoopback(manager, port);
    if (!runner.Start(device, m_request.runs, m_request.criteria))
        return Fail(exitFailed,
                    QStringLiteral("%1: the loopback test could not start").arg(QString::fromStdString(port)));
    m_output.Progress(QStringLiteral("%1: loopback test, %2 runs, pass above %3 %")
                          .arg(QString::fromStdString(port))
                          .arg(m_request.runs)
                          .arg(m_request.criteria));
    // Every run may use its full time limit, with 5 seconds to spare for the whole test: 10 runs
    // of 2 seconds give 10 * 2000 + 5000 = 25000 ms.
    RadioSession::WaitUntil([&]() { return done; }, m_request.runs * runner.RunTimeout() + 5000);
    runner.Stop();
    // Comes after Stop(), so that the port does not leave loopback with the runner still going.
    // After a caught error the state behind the port is unknown, and it is not driven any further.
    if (!PortwiseApplication::HasError())
        LoopbackRunner::LeaveLoopback(manager, port);
    if (PortwiseApplication::HasError())
        return Fail(exitFailed,
                    QStringLiteral("%1: %2").arg(QString::fromStdString(port), PortwiseApplication::CaughtError()));
    // Interruption and lack of time both leave `done` false, so the interruption is asked about
    // first. A test that finished in spite of a request still reports its result.
    if (!done && Interruption::Requested())
        return Fail(exitFailed, QStringLiteral("%1: interrupted after %2 runs")
                                    .arg(QString::fromStdString(port))
                                    .arg(runner.Successes() + runner.Failures()));
    if (!done)
        return Fail(exitFailed,
                    QStringLiteral("%1: the loopback test did not finish in time").arg(QString::fromStdString(port)));
    if (!failure.isEmpty())
        return Fail(exitFailed, QStringLiteral("%1: %2").arg(QString::fromStdString(port), failure));

    const int successes = runner.Successes();
    const int failures = runner.Failures();
    if (m_request.json) {
        QJsonObject o;
        o["port"] = QString::fromStdString(port);
        o["runs"] = m_request.runs;
        o["completed"] = successes + failures;
        o["successes"] = successes;
        o["failures"] = failures;
        o["criteria"] = m_request.criteria;
        o["result"] = passed ? "PASS" : "FAIL";
        m_output.Json(QJsonDocument(o));
        return passed ? exitOk : exitFailed;
    }
    m_output.Line(QStringLiteral("runs: %1 of %2").arg(successes + failures).arg(m_request.runs));
    m_output.Line(QStringLiteral("successes: %1").arg(successes));
    m_output.Line(QStringLiteral("failures: %1").arg(failures));
    m_output.Line(QStringLiteral("criteria: more than %1 %").arg(m_request.criteria));
    m_output.Line(passed ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
    return passed ? exitOk : exitFailed;
}

// Reads the ledger and needs no radio. An event number in the request shows that event in full;
// otherwise the filter picks events, printed as JSON, as CSV or one per line. An event asked for
// by number and not found is a failure, while a filter that matches nothing is not.
int PortwiseTool::History()
{
    Ledger &ledger = Ledger::Default();
    if (!ledger.Usable())
        return Fail(exitFailed, QStringLiteral("the ledger cannot be read: %1").arg(ledger.Problem()));
    if (!ledger.StatusText().isEmpty())
        m_output.Progress(ledger.StatusText());
    // Zero or less means that no single event was asked for.
    if (m_request.historyEvent > 0) {
        const auto event = ledger.Event(m_request.historyEvent);
        if (!event)
            return Fail(exitFailed, QStringLiteral("no event %1 in the ledger").arg(m_request.historyEvent));
        if (m_request.json) {
            m_output.Json(QJsonDocument(LedgerText::Json(*event)));
            return exitOk;
        }
        const QStringList columns = LedgerText::Columns();
        const QStringList cells = LedgerText::Row(*event);
        // Row() has to give a cell for every column, in the same order, since one index serves
        // both lists.
        for (int i = 0; i < columns.size(); ++i)
            m_output.Line(Labelled(columns[i], cells[i]));
        if (!event->snapshot.isEmpty())
            m_output.Line(Labelled(QStringLiteral("snapshot"), event->snapshot));
        // An undoEvent of 0 means that there is none to name.
        if (event->undoEvent > 0)
            m_output.Line(QStringLiteral("undo with: event %1 (restore --profile the snapshot)").arg(event->undoEvent));
        for (auto it = event->details.begin(); it != event->details.end(); ++it)
            m_output.Line(Labelled(it.key(), it.value().toString()));
        m_output.Line(QString());
        // Escaped before the columns are padded, so they line up as printed.
        LedgerEvent shown = *event;
        shown.settingsBefore = PrintableSettings(event->settingsBefore);
        shown.settingsAfter = PrintableSettings(event->settingsAfter);
        for (const QString &line : LedgerText::SideBySide(shown))
            m_output.Line(line);
        return exitOk;
    }
    Ledger::Filter filter;
    filter.mac = m_request.historyMac;
    filter.model = m_request.historyModel;
    filter.station = m_request.historyStation;
    filter.since = m_request.historySince;
    const QList<LedgerEvent> events = ledger.Find(filter);
    // A problem ends the command when there is nothing to list and the ledger is not shared.
    // Events that were read are printed in spite of it, and a shared ledger goes on even with an
    // empty list.
    if (!ledger.Problem().isEmpty() && events.isEmpty() && !ledger.Shared())
        return Fail(exitFailed, QStringLiteral("the ledger cannot be read: %1").arg(ledger.Problem()));
    // No match gives an empty array and exitOk here, unlike Scan(), where nothing found is an
    // error.
    if (m_request.json) {
        QJsonArray all;
        for (const LedgerEvent &e : events)
            all.append(LedgerText::Json(e));
        m_output.Json(QJsonDocument(all));
        return exitOk;
    }
    if (m_request.csv) {
        QString text = LedgerText::Csv(events);
        // Drops the two characters that end the last row, because Line() closes the text with a
        // line end of its own.
        text.chop(2);
        m_output.Line(text);
        return exitOk;
    }
    for (const LedgerEvent &e : events) {
        // The number is set to the right in five places, so 42 gets three spaces before it; a
        // number of six digits pushes the rest of its line to the right.
        const QString line = QStringLiteral("%1  %2  %3  %4  %5  %6  %7")
                                 .arg(e.id, 5)
                                 .arg(e.time.toUTC().toString(Qt::ISODate), e.station, e.operation, e.mac, e.model)
                                 .arg(e.outcome);
        m_output.Line(Output::Printable(line));
    }
    // Goes to standard error, so standard output stays empty when nothing matched, and the status
    // is still exitOk.
    if (events.isEmpty())
        m_output.Progress(QStringLiteral("no event in the ledger matches"));
    return exitOk;
}
