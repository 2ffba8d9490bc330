// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "SerialSettings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

namespace {
// Parse refuses a first word that is not in this list. A new command also needs its options
// registered in Parse, and a branch of its own there if it takes positional arguments, which are
// refused otherwise.
const QStringList commands = {"ports",  "scan",  "show", "backup",  "restore", "set",       "loopback", "dump",
                              "export", "apply", "diff", "history", "plan",    "provision", "report",   "help"};
// Commands that act on exactly one radio.
const QStringList oneRadio = {"show", "backup", "restore", "set", "loopback", "export", "apply"};
} // namespace

// The limits in this text are written by hand: 1-255 for --runs and 0-100 for --criteria repeat
// the bounds in Parse, and the baud list repeats what KnownBauds builds from SerialSettings.
// Change both places together.
QString CommandLine::HelpText()
{
    return QStringLiteral("Usage: portwise COMMAND [OPTIONS]\n"
                          "\n"
                          "Finds, configures, backs up, restores and tests Mirel radios on serial ports.\n"
                          "\n"
                          "Commands:\n"
                          "  ports                      list the ports a search would cover\n"
                          "  scan [--port P]... [--json]\n"
                          "                             search and list every radio found: port, family,\n"
                          "                             identity, MAC address, baud rate, parity mode,\n"
                          "                             firmware, role and the line settings it answered at\n"
                          "  show --port P [--json]     one radio with all its parameters (with --json also\n"
                          "                             its settings in the words of settings files)\n"
                          "  backup --port P --out FILE [--force]\n"
                          "                             write the radio's memory image to a profile (.prf);\n"
                          "                             an existing FILE is kept unless --force is given;\n"
                          "                             a folder gets the file MACADDRESS.prf\n"
                          "  restore --port P --profile FILE\n"
                          "                             write a profile's settings into a radio of the same\n"
                          "                             model; the radio keeps its own identity and MAC\n"
                          "                             address; a peer profile only onto a peer radio\n"
                          "                             (--confirm: show the changes and ask first)\n"
                          "  set --port P [--baud B] [--system-id N] [--channel N] [--parity on|off]\n"
                          "      [--role client|server] [--destination HEX12] [--broadcast on|off]\n"
                          "      [--auto-destination on|off]\n"
                          "      [--confirm]            change only what is named; after a change of baud\n"
                          "                             rate or parity the radio is reset and found again;\n"
                          "                             --confirm shows the changes and asks y/N first\n"
                          "  loopback --port P [--runs N] [--criteria PCT]\n"
                          "                             loopback test through a remote radio set to echo:\n"
                          "                             N runs (1-255, default 50), passes when more than\n"
                          "                             PCT percent (0-100, default 95) come back intact;\n"
                          "                             stops early once the pass mark is out of reach\n"
                          "  dump FILE [--json]         the parameters of a profile file, without a radio\n"
                          "  export --port P [--out FILE] [--with-secrets]\n"
                          "                             every setting of the radio as a YAML settings file\n"
                          "                             (standard output without --out); the encryption key\n"
                          "                             is written as 'redacted' unless --with-secrets, and a\n"
                          "                             file holding it is readable by its owner only\n"
                          "  apply FILE --port P [--dry-run] [--confirm] [--to-any-radio]\n"
                          "                             make the radio match a settings file: lists the\n"
                          "                             changes as 'name: old → new' and writes only those;\n"
                          "                             settings absent from the file and a 'redacted' key\n"
                          "                             stay as they are; --dry-run writes nothing (exit 0\n"
                          "                             when nothing would change, 1 when something would);\n"
                          "                             a file made from another radio (its mac) is refused\n"
                          "                             (exit 3) unless --to-any-radio\n"
                          "  diff A B                   the settings that differ between A and B, side by\n"
                          "                             side; each is a settings file (.yaml), a profile\n"
                          "                             (.prf) or a radio given as --port P (exit 0 when\n"
                          "                             equal, 1 when not)\n"
                          "  history [--mac M] [--model M] [--station S] [--since DATE] [--json|--csv]\n"
                          "                             the ledger: every write, back-up, restore, loopback\n"
                          "                             test and hard reset, oldest first (DATE as\n"
                          "                             yyyy-MM-dd or an ISO 8601 time)\n"
                          "  history --event ID         one event, its settings before and after side by side\n"
                          "  plan check PLAN [--port P]...\n"
                          "                             check a network plan (YAML) before anything is\n"
                          "                             written: every problem as PLAN:LINE: why (exit 2);\n"
                          "                             with --port also the radios attached now\n"
                          "  provision PLAN [--port P]... [--once] [--json]\n"
                          "                             write every radio that appears on the ports (all\n"
                          "                             serial ports, plugged in at any time, without\n"
                          "                             --port) into the next open slot of the network\n"
                          "                             plan, many at once; a radio provisioned before is\n"
                          "                             read back, not written again; the ledger keeps the\n"
                          "                             state, so a later run continues the plan; Ctrl-C\n"
                          "                             finishes the writes in progress and stops; --once\n"
                          "                             provisions the radios present now and exits (0 all\n"
                          "                             verified, 1 any failed, 2 a bad plan)\n"
                          "  report PLAN|--network NAME [--html FILE] [--pdf FILE]\n"
                          "                             the acceptance report of a provisioned network from\n"
                          "                             the ledger: every slot of the plan with its radio,\n"
                          "                             the settings written, the verification outcome,\n"
                          "                             image digests, loopback results, station, operator\n"
                          "                             and time; failed and missing slots marked; HTML on\n"
                          "                             standard output unless --html or --pdf (A4) names a\n"
                          "                             file\n"
                          "\n"
                          "Options:\n"
                          "  --port P                   search only port P (repeatable for scan); a device\n"
                          "                             path such as a pseudo-terminal is searched too\n"
                          "  --mac HEX12                act only if the radio on the port has this MAC\n"
                          "                             address (show, backup, restore, set, loopback,\n"
                          "                             export, apply);\n"
                          "                             like every option with a value, given at most once\n"
                          "  --json                     one JSON document on standard output (any command)\n"
                          "  --timeout S                give up a search or an operation after S seconds\n"
                          "                             (default: derived from the communication timeout)\n"
                          "  --no-memory                search every line setting in the usual order, without\n"
                          "                             trying first the one each port's radio last answered\n"
                          "                             at, and remember nothing (preference\n"
                          "                             RememberLineSettings)\n"
                          "  --verbose                  diagnostics and the log on standard error\n"
                          "  -h, --help                 this text\n"
                          "  --version                  the version of portwise\n"
                          "\n"
                          "Baud rates: 115200, 57600, 38400, 19200, 9600, 4800, 2400, 1200 (the rates a search\n"
                          "walks; a radio set to any other rate could not be found again).\n"
                          "\n"
                          "Before every write (set, restore) the radio's settings are saved as a profile in\n"
                          "the data folder, Backups/MACADDRESS-yyyyMMdd-HHmmss.prf (the last 20 per radio\n"
                          "are kept; the path is printed), and after it the memory is read back and compared:\n"
                          "\"written and verified\", or the bytes that differ. restore --profile with that\n"
                          "file puts the old settings back.\n"
                          "\n"
                          "Exit status: 0 success, 1 radio not found or operation failed, 2 usage error\n"
                          "or a settings file refused, as FILE:LINE: why (nothing is written to any\n"
                          "radio), 3 the radio on the port is not the one\n"
                          "expected (MAC address check failed before the write: nothing written; or\n"
                          "another MAC address read back after it). With --json a failure prints\n"
                          "{\"error\": \"...\", \"exit\": N}.\n"
                          "\n"
                          "Ctrl-C stops a search or a loopback test at once; during a write it waits\n"
                          "until the radio's memory is written, so no radio is left half-written.\n"
                          "\n"
                          "Environment: TUNEWRIGHT_SETTINGS_FILE names an INI file of preferences\n"
                          "(CommTimeout, IgnoredPorts, ExtraPorts); TUNEWRIGHT_EXTRA_PORTS adds device\n"
                          "paths (\":\"-separated) to every search.\n");
}

QStringList CommandLine::KnownBauds()
{
    // Only the rates a search walks: a radio moved to 28800 or 230400 would be lost to every later scan.
    QStringList bauds;
    // Prepending reverses the table's order: entries a, b, c come out as c, b, a. ParseBaud prints
    // the list in this order in its error message.
    for (const auto &entry : SerialSettings::PossibleBaudRates())
        bauds.prepend(entry.first);
    return bauds;
}

// Ignores case and surrounding blanks, so ' Yes ' gives true. On failure value stays untouched,
// and error quotes the text as it was typed.
bool CommandLine::ParseOnOff(const QString &text, bool &value, QString &error, const QString &what)
{
    const QString t = text.trimmed().toLower();
    if (t == "on" || t == "yes" || t == "true" || t == "1") {
        value = true;
        return true;
    }
    if (t == "off" || t == "no" || t == "false" || t == "0") {
        value = false;
        return true;
    }
    // The two-argument form of arg replaces both markers in one pass, so a '%1' typed by the user
    // is printed as it is and not replaced in turn.
    error = QStringLiteral("%1 must be on or off, not '%2'").arg(what, text);
    return false;
}

// Accepts a decimal number within min and max, both included. On failure value keeps its old
// content and error names the option, the range and the text. The text is inserted last, so a
// percent marker in it is not filled by a later arg.
bool CommandLine::ParseNumber(const QString &text, unsigned min, unsigned max, unsigned &value, QString &error,
                              const QString &what)
{
    bool ok = false;
    // Reading into a signed 64-bit number before the range check keeps '-1' negative, so it fails
    // the lower bound and does not wrap to a large unsigned value. Base 10 refuses '0x10' and
    // reads '010' as ten; a number too big for 64 bits clears ok.
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    if (!ok || v < static_cast<qlonglong>(min) || v > static_cast<qlonglong>(max)) {
        error = QStringLiteral("%1 must be a number from %2 to %3, not '%4'").arg(what).arg(min).arg(max).arg(text);
        return false;
    }
    value = static_cast<unsigned>(v);
    return true;
}

// Colons, hyphens and blanks are dropped wherever they stand, so '00:1a:2b:3c:4d:5e',
// '00-1A-2B-3C-4D-5E' and '001a2b3c4d5e' all give the same six bytes. value is replaced only on
// success. Any twelve digits pass, ffffffffffff included.
bool CommandLine::ParseMac(const QString &text, std::vector<char> &value, QString &error, const QString &what)
{
    QString digits = text.trimmed();
    digits.remove(QRegularExpression("[:\\-\\s]"));
    static const QRegularExpression hex12("^[0-9A-Fa-f]{12}$");
    if (!hex12.match(digits).hasMatch()) {
        error = QStringLiteral("%1 must be twelve hexadecimal digits, not '%2'").arg(what, text);
        return false;
    }
    // fromHex silently skips characters that are not hex digits, so the pattern check has to come
    // first; after it, twelve digits give exactly six bytes.
    const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
    value.assign(bytes.begin(), bytes.end());
    return true;
}

// Compares text, not numbers: ' 9600 ' passes after trimming, but '09600' is refused although it
// has the same numeric value. The trimmed text itself becomes the value.
bool CommandLine::ParseBaud(const QString &text, std::string &value, QString &error)
{
    const QString t = text.trimmed();
    if (!KnownBauds().contains(t)) {
        error = QStringLiteral("baud rate '%1' is not supported: a radio set to it could not be found again "
                               "(use one of %2)")
                    .arg(text, KnownBauds().join(", "));
        return false;
    }
    value = t.toStdString();
    return true;
}

// Stores the message and returns Error in one step, so that Parse can leave with 'return
// Fail(...)' from any check. Parse clears the message when it starts.
CommandLine::Result CommandLine::Fail(const QString &text)
{
    m_error = text;
    return Result::Error;
}

// Works in stages, and the first problem ends it: help and version, the command word, the options
// known to that command, the positional arguments, then the option values. The command comes first
// because it decides which options exist. The request is filled along the way, so after Error it
// may be half filled; use it only after Ok.
CommandLine::Result CommandLine::Parse(const QStringList &arguments)
{
    // Starting from a fresh Request keeps values of an earlier Parse call from showing through
    // where an option is absent this time.
    m_request = Request();
    m_error.clear();
    // Drops the program name; mid also copes with an empty list, which then counts as no command
    // given.
    QStringList args = arguments.mid(1);
    if (args.isEmpty())
        return Fail("no command given (try portwise --help)");
    // Help is looked for in the whole line before anything is checked, so it wins over --version,
    // over an unknown command and over faulty options. The bare word 'help' counts only in first
    // place, since elsewhere it could be a file name.
    if (args.contains("--help") || args.contains("-h") || args.first() == "help")
        return Result::Help;
    if (args.contains("--version"))
        return Result::Version;

    const QString command = args.first();
    // The command has to come before its options: 'portwise --json scan' ends here, while
    // 'portwise scan --json' goes on.
    if (command.startsWith('-'))
        return Fail(QStringLiteral("expected a command before '%1' (try portwise --help)").arg(command));
    if (!commands.contains(command))
        return Fail(QStringLiteral("unknown command '%1' (try portwise --help)").arg(command));
    m_request.command = command;

    QCommandLineParser parser;
    // Makes the parser read '-port' as '--port' rather than as a bundle of one-letter options. The
    // diff branch below looks at the raw words and so has to accept both spellings.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The second argument is the description, left empty because HelpText carries the help. A
    // third argument makes the option take a value; without it the option is a flag. Declaring an
    // option here does not enable it, only addOption does.
    const QCommandLineOption port("port", "", "P"), json("json"), verbose("verbose"), timeout("timeout", "", "S"),
        mac("mac", "", "HEX12"), out("out", "", "FILE"), force("force"), profile("profile", "", "FILE"),
        confirm("confirm"), baud("baud", "", "B"), systemId("system-id", "", "N"), channel("channel", "", "N"),
        parity("parity", "", "on|off"), role("role", "", "client|server"), destination("destination", "", "HEX12"),
        broadcast("broadcast", "", "on|off"), autoDest("auto-destination", "", "on|off"), runs("runs", "", "N"),
        criteria("criteria", "", "PCT"), noMemory("no-memory"), withSecrets("with-secrets"), dryRun("dry-run"),
        toAnyRadio("to-any-radio"), model("model", "", "M"), station("station", "", "S"), since("since", "", "DATE"),
        event("event", "", "ID"), csv("csv"), once("once"), html("html", "", "FILE"), pdf("pdf", "", "FILE"),
        network("network", "", "NAME");

    // Only the options that belong to the command are known to the parser.
    parser.addOption(verbose);
    parser.addOption(timeout);
    // For these three commands --port and --no-memory are not registered, so giving either is a
    // parse error. Every later query of the two has to test takesPort first, because
    // QCommandLineParser prints a warning when asked about an option it does not know.
    const bool takesPort = command != "dump" && command != "history" && command != "report";
    if (takesPort) {
        parser.addOption(port);
        parser.addOption(noMemory);
    }
    parser.addOption(json);
    // For these commands --mac guards the radio to act on. History registers the same option
    // further down as a filter; as it is not in oneRadio, the option is never added twice.
    if (oneRadio.contains(command))
        parser.addOption(mac);
    if (command == "backup") {
        parser.addOption(out);
        parser.addOption(force);
    }
    if (command == "restore")
        parser.addOption(profile);
    // Keep this list of commands the same as in the line that fills r.confirm below.
    if (command == "restore" || command == "set" || command == "apply")
        parser.addOption(confirm);
    if (command == "export") {
        parser.addOption(out);
        parser.addOption(withSecrets);
    }
    if (command == "apply") {
        parser.addOption(dryRun);
        parser.addOption(toAnyRadio);
    }
    if (command == "set") {
        for (const QCommandLineOption *o :
             {&baud, &systemId, &channel, &parity, &role, &destination, &broadcast, &autoDest})
            parser.addOption(*o);
    }
    if (command == "loopback") {
        parser.addOption(runs);
        parser.addOption(criteria);
    }
    if (command == "history") {
        for (const QCommandLineOption *o : {&mac, &model, &station, &since, &event, &csv})
            parser.addOption(*o);
    }
    if (command == "provision")
        parser.addOption(once);

    if (command == "report") {
        for (const QCommandLineOption *o : {&html, &pdf, &network})
            parser.addOption(*o);
    }

    QStringList toParse = args;
    toParse[0] = "portwise";
    if (!parser.parse(toParse)) {
        QString text = parser.errorText();
        // The text goes on with a bracketed hint, so the full stop that ends the parser's message
        // is cut off first.
        if (text.endsWith('.'))
            text.chop(1);
        return Fail(QStringLiteral("%1: %2 (try portwise --help)").arg(command, text));
    }
    // A value given twice is ambiguous (which MAC address guards the write?): refuse it.
    for (const QCommandLineOption *o : {&timeout, &mac,     &out,         &profile,   &baud,     &systemId, &channel,
                                        &parity,  &role,    &destination, &broadcast, &autoDest, &runs,     &criteria,
                                        &model,   &station, &since,       &event,     &html,     &pdf,      &network}) {
        // The list holds the options with a value except --port, which may repeat; a new option
        // with a value belongs there too. optionNames has one entry per occurrence, so '--mac A
        // --mac B' counts 2, and an option that this command does not know simply counts 0.
        const QString name = o->names().first();
        if (parser.optionNames().count(name) > 1)
            return Fail(QStringLiteral("%1: --%2 is given more than once").arg(command, name));
    }

    // An alias, not a copy: whatever is assigned from here on lands in m_request at once, also
    // when a later check fails.
    Request &r = m_request;
    const QStringList positional = parser.positionalArguments();
    if (command == "dump") {
        if (positional.size() != 1)
            return Fail("dump: name exactly one profile file");
        r.file = positional.first();
    } else if (command == "apply") {
        if (positional.size() != 1)
            return Fail("apply: name exactly one settings file");
        r.file = positional.first();
    } else if (command == "plan") {
        // The size is tested first, so first() and positional[1] are reached only when both words
        // exist. 'check' is the only word accepted after plan.
        if (positional.size() != 2 || positional.first() != "check")
            return Fail("plan: expected plan check PLAN");
        r.file = positional[1];
    } else if (command == "provision") {
        if (positional.size() != 1)
            return Fail("provision: name exactly one network plan");
        r.file = positional.first();
        r.once = parser.isSet(once);
    } else if (command == "report") {
        // A plan file, or the network's name when the plan is not at hand.
        if (positional.size() + (parser.isSet(network) ? 1 : 0) != 1)
            return Fail("report: name exactly one plan file, or the network with --network NAME");
        // With --network there is no positional argument, and value(0) then gives an empty string
        // where first() would need a non-empty list. The count above lets exactly one of plan file
        // and network through.
        r.file = positional.value(0);
        r.network = parser.value(network).trimmed();
        // '--network=' or a name of blanks counts as given in the sum above, so the blank name has
        // to be refused separately.
        if (parser.isSet(network) && r.network.isEmpty())
            return Fail("report: --network needs the network's name");
        for (const QCommandLineOption *o : {&html, &pdf}) {
            if (parser.isSet(*o) && parser.value(*o).trimmed().isEmpty())
                return Fail(QStringLiteral("report: --%1 needs a file name").arg(o->names().first()));
        }
        // Since the loop has refused blank names, an empty htmlOut or pdfOut can only mean that
        // the option was not given.
        r.htmlOut = parser.value(html);
        r.pdfOut = parser.value(pdf);
    } else if (command == "diff") {
        // The sides in the order given, radios and files mixed.
        int next = 0;
        // The parser returns options and positional arguments in separate lists, which loses their
        // order, so the raw words are walked again. 'diff a.yaml --port P' gives the file and then
        // the radio; 'diff --port P a.yaml' gives the radio and then the file. Index 0 is the
        // program name.
        for (int i = 1; i < toParse.size(); ++i) {
            const QString &a = toParse[i];
            if (a == "--port" || a == "-port") {
                if (i + 1 < toParse.size())
                    r.sides.push_back({true, toParse[++i]});
            } else if (a.startsWith("--port=") || a.startsWith("-port=")) {
                // Cuts at the first equals sign only, so a device path that contains another one
                // stays whole.
                r.sides.push_back({true, a.mid(a.indexOf('=') + 1)});
            } else if (a == "--timeout" || a == "-timeout") {
                // Steps over the value, so that the 30 in '--timeout 30' is not looked at as a
                // possible file.
                ++i;
            } else if (a == "--") {
                // After a bare '--' every remaining word is a file, even one that starts with a
                // hyphen. The inner loop runs to the end of the list and so ends the outer one
                // too.
                for (++i; i < toParse.size(); ++i)
                    r.sides.push_back({false, toParse[i]});
            } else if (next < positional.size() && a == positional[next]) {
                // A word becomes a file only when it equals the next positional argument the
                // parser found; next moves on with each match, which keeps the two lists in step.
                r.sides.push_back({false, a});
                ++next;
            }
        }
        // Any mix is fine as long as the total is two: two files, two radios, or one of each.
        if (r.sides.size() != 2)
            return Fail("diff: name exactly two configurations: settings files, profiles or radios (--port P)");
        for (const Request::Side &side : r.sides) {
            if (side.name.trimmed().isEmpty())
                return Fail("diff: --port needs a port name");
        }
    } else if (!positional.isEmpty()) {
        // Reached by the commands without a branch above, such as scan or set; they take options
        // only.
        return Fail(QStringLiteral("%1: unexpected argument '%2'").arg(command, positional.first()));
    }

    r.verbose = parser.isSet(verbose);
    r.noMemory = takesPort && parser.isSet(noMemory);
    r.json = parser.isSet(json);
    QString error;
    if (parser.isSet(timeout)) {
        unsigned seconds = 0;
        // Allows one second to one hour. Without --timeout the request keeps the value it was
        // constructed with.
        if (!ParseNumber(parser.value(timeout), 1, 3600, seconds, error, "--timeout"))
            return Fail(error);
        r.timeoutSeconds = static_cast<int>(seconds);
    }
    if (takesPort) {
        for (const QString &p : parser.values(port)) {
            if (p.trimmed().isEmpty())
                return Fail(QStringLiteral("%1: --port needs a port name").arg(command));
            // A port named twice is kept once, in the order of first mention. The names are
            // compared as typed, without trimming. For 'diff --port P --port P' this leaves one
            // entry in ports, while sides still holds two.
            if (!r.ports.contains(p))
                r.ports << p;
        }
    }
    if (oneRadio.contains(command)) {
        // Counts after duplicates were dropped, so naming the same port twice still passes,
        // whereas no port or two different ones are refused.
        if (r.ports.size() != 1)
            return Fail(QStringLiteral("%1: name exactly one radio with --port").arg(command));
        if (parser.isSet(mac) && !ParseMac(parser.value(mac), r.expectedMac, error, "--mac"))
            return Fail(error);
    }

    if (command == "history") {
        if (parser.isSet(mac)) {
            std::vector<char> bytes;
            // The parse serves only to check the format: the bytes are dropped, and historyMac
            // receives the text as typed, separators included.
            if (!ParseMac(parser.value(mac), bytes, error, "--mac"))
                return Fail(error);
            r.historyMac = parser.value(mac);
        }
        // For an option that was not given, value() returns an empty string, so an absent and a
        // blank --model look the same in the request; --station behaves likewise.
        r.historyModel = parser.value(model).trimmed();
        r.historyStation = parser.value(station).trimmed();
        r.csv = parser.isSet(csv);
        // Both options choose the format of the same output, so giving them together is refused
        // instead of letting one win.
        if (r.csv && r.json)
            return Fail("history: --json and --csv cannot be used together");
        if (parser.isSet(since)) {
            const QString text = parser.value(since).trimmed();
            QDateTime t = QDateTime::fromString(text, Qt::ISODate);
            if (!t.isValid()) {
                const QDate d = QDate::fromString(text, Qt::ISODate);
                if (d.isValid())
                    t = QDateTime(d, QTime(0, 0), Qt::UTC);
            }
            if (!t.isValid())
                return Fail(
                    QStringLiteral("--since must be a date (yyyy-MM-dd) or an ISO 8601 time, not '%1'").arg(text));
            r.historySince = t;
        }
        if (parser.isSet(event)) {
            bool ok = false;
            r.historyEvent = parser.value(event).trimmed().toLongLong(&ok);
            // Text that is not a number clears ok; zero and negative numbers parse but are refused
            // here as well.
            if (!ok || r.historyEvent <= 0)
                return Fail(QStringLiteral("--event must be an event number, not '%1'").arg(parser.value(event)));
            // The number already picks one event, so a filter beside it is refused and not
            // silently ignored. --json or --csv may still be combined with --event.
            if (parser.isSet(mac) || parser.isSet(model) || parser.isSet(station) || parser.isSet(since))
                return Fail("history: --event names one event; it takes no filter");
        }
    }

    // The command is tested before isSet because --confirm is registered for these three only.
    // This has to run before the apply block, which reads r.confirm.
    r.confirm = (command == "restore" || command == "set" || command == "apply") && parser.isSet(confirm);
    if (command == "export") {
        // Here --out is optional, unlike for backup. A blank name is refused, so an empty r.out
        // always means that the option was absent.
        if (parser.isSet(out) && parser.value(out).trimmed().isEmpty())
            return Fail("export: --out needs a file name");
        r.out = parser.value(out);
        r.withSecrets = parser.isSet(withSecrets);
    }
    if (command == "apply") {
        r.dryRun = parser.isSet(dryRun);
        r.toAnyRadio = parser.isSet(toAnyRadio);
        // Either option works alone; together they contradict each other, as a dry run has no
        // write left to confirm.
        if (r.dryRun && r.confirm)
            return Fail("apply: --dry-run writes nothing; --confirm has nothing to ask");
    }
    if (command == "backup") {
        // Covers both a missing --out and a blank one such as '--out='. The name is then stored as
        // typed, blanks around it included.
        if (!parser.isSet(out) || parser.value(out).trimmed().isEmpty())
            return Fail("backup: name the profile to write with --out FILE");
        r.out = parser.value(out);
        r.force = parser.isSet(force);
    }
    if (command == "restore") {
        if (!parser.isSet(profile) || parser.value(profile).trimmed().isEmpty())
            return Fail("restore: name the profile to restore with --profile FILE");
        r.profile = parser.value(profile);
    }
    if (command == "set") {
        // From here to the end of the set block, a field is assigned only when its option was
        // given and its value was accepted. Do not fill in defaults here: they would look like
        // changes the user had asked for.
        if (parser.isSet(baud)) {
            std::string b;
            if (!ParseBaud(parser.value(baud), b, error))
                return Fail(error);
            r.baud = b;
        }
        // Scratch variable shared by --system-id and --channel. It is copied into the request
        // right after each successful parse, before the next option can overwrite it.
        unsigned n = 0;
        if (parser.isSet(systemId)) {
            // Both ends count, so 0 and 255 are accepted and 256 is refused; --channel has the
            // same range.
            if (!ParseNumber(parser.value(systemId), 0, 255, n, error, "--system-id"))
                return Fail(error);
            r.systemId = n;
        }
        if (parser.isSet(channel)) {
            if (!ParseNumber(parser.value(channel), 0, 255, n, error, "--channel"))
                return Fail(error);
            r.channel = n;
        }
        // Shared in the same way by the three on/off options. 'off' is a requested change too: it
        // assigns false to the field, which is different from leaving the field alone.
        bool b = false;
        if (parser.isSet(parity)) {
            if (!ParseOnOff(parser.value(parity), b, error, "--parity"))
                return Fail(error);
            r.parity = b;
        }
        if (parser.isSet(broadcast)) {
            if (!ParseOnOff(parser.value(broadcast), b, error, "--broadcast"))
                return Fail(error);
            r.broadcast = b;
        }
        if (parser.isSet(autoDest)) {
            if (!ParseOnOff(parser.value(autoDest), b, error, "--auto-destination"))
                return Fail(error);
            r.autoDestination = b;
        }
        if (parser.isSet(role)) {
            // Compared without regard to case or surrounding blanks. The request carries the role
            // as a number, 0 for client and 1 for server; the error message shows the text as
            // typed.
            const QString v = parser.value(role).trimmed().toLower();
            if (v == "client")
                r.role = 0;
            else if (v == "server")
                r.role = 1;
            else
                return Fail(QStringLiteral("--role must be client or server, not '%1'").arg(parser.value(role)));
        }
        if (parser.isSet(destination)) {
            std::vector<char> d;
            // Takes the same spellings as --mac, with or without separators, and passes on six
            // bytes.
            if (!ParseMac(parser.value(destination), d, error, "--destination"))
                return Fail(error);
            r.destination = d;
        }
        // Has to stay after the last option of this block, since it looks at the fields filled
        // above. It turns away a set command that names a port but no setting.
        if (!r.ChangesSomething())
            return Fail("set: name at least one setting to change (see portwise --help)");
    }
    if (command == "loopback") {
        unsigned n = 0;
        if (parser.isSet(runs)) {
            // The lower bound is 1, so a test without any run cannot be requested. Without --runs
            // the request keeps its own default.
            if (!ParseNumber(parser.value(runs), 1, 255, n, error, "--runs"))
                return Fail(error);
            r.runs = static_cast<int>(n);
        }
        if (parser.isSet(criteria)) {
            // A percentage with both ends allowed. Zero is a valid value here, so it cannot stand
            // for 'not given'; an absent option leaves the default of the request in place.
            if (!ParseNumber(parser.value(criteria), 0, 100, n, error, "--criteria"))
                return Fail(error);
            r.criteria = static_cast<int>(n);
        }
    }
    // The only place that returns Ok, reached when every check for the command has passed.
    return Result::Ok;
}
