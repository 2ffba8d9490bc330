// SPDX-License-Identifier: GPL-3.0-or-later
// mirelsim: simulated Mirel radios on pseudo-terminals, for tests and demos.

#include "RadioModel.h"
#include "Simulator.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// Turns the command line into either a running simulator or a one-shot control client. main looks
// for `ctl` first: RunCtl then joins the remaining words into one command, sends it through the
// Unix socket in the folder and turns the one-line answer into an exit status. Otherwise main
// parses the options into Simulator::Options, lets Setup create the radios and returns what Run
// returns. Both ways fall back to Simulator::DefaultDir, so a simulator started with its own --dir
// is reached only when the client gets the same one.
void PrintHelp()
{
    // The model list comes from RadioModel, so a model added there shows up in the help without an
    // edit here.
    std::string models;
    for (const std::string &m : RadioModel::PartNumbers())
        models += (models.empty() ? "" : ", ") + m;
    // The text is a printf format with two %s, filled in order by the default folder and the model
    // list; a literal percent sign added to it must be written twice. MirelsimHelp searches the
    // output for the --startup wording, so that phrase must stay on one line.
    std::printf("Usage: mirelsim [options] --radio NAME:MODEL[,key=value...] [--radio ...]\n"
                "       mirelsim ctl [--dir DIR] COMMAND...\n"
                "\n"
                "Emulates radios, each on its own pseudo-terminal reachable through the\n"
                "symbolic link DIR/NAME (give these paths to Tunewright in\n"
                "TUNEWRIGHT_EXTRA_PORTS, separated by ':').\n"
                "\n"
                "Options:\n"
                "  --dir DIR         folder for the links and the control socket\n"
                "                    (default %s)\n"
                "  --image-dir DIR   write DIR/NAME.prf (hex-dump profile) whenever a radio's\n"
                "                    memory changes and on exit\n"
                "  --no-timing       answer at once: no wire time, processing or air delay\n"
                "  --air-delay MS    delay of echoed data over the air (default 20, 0 with\n"
                "                    --no-timing unless given)\n"
                "  --startup MS      time a radio takes to start again after a hard reset;\n"
                "                    it hears nothing meanwhile (default 250, 0 with\n"
                "                    --no-timing unless given)\n"
                "  --radio SPEC      add a radio; SPEC is NAME:MODEL[,key=value...]\n"
                "  --exit-on-eof     stop when stdin closes (default: keep running)\n"
                "  --trace           log every byte in and out on stderr\n"
                "  -h, --help        this text\n"
                "  -v, --version     the version of mirelsim\n"
                "\n"
                "Models: %s\n"
                "\n"
                "Radio keys (also for the control command `set`):\n"
                "  baud=N            configured rate (default 115200); 230400 only on the\n"
                "                    HJ5530/WN318/PK318/HJ7750/PK7750 models\n"
                "  parity=on|off     mark parity (default off)\n"
                "  role=client|server|peer   (default client)\n"
                "  mac=HEX12         own address (default derived from the name)\n"
                "  channel=N         RF channel byte; sysid=N system identifier (default 1)\n"
                "  script=N          setup-script number 0-99 (default 1; at start only)\n"
                "  profile=FILE      start from a hex-dump profile instead of a built image\n"
                "  plugged=yes|no    plugged in at start (default yes)\n"
                "  echo=on|off       remote echo of data outside command mode (default on)\n"
                "  loss=PCT          share of echoed blocks dropped\n"
                "  corrupt=PCT       share of echoed blocks with one byte changed\n"
                "  garbage=on|off    every answer replaced by random bytes\n"
                "  silent=on|off     never answer\n"
                "  mismatch=silent|garbage   what the host hears when its baud rate or parity\n"
                "                    differs from the radio's (default silent)\n"
                "  temp=N            byte answered to the temperature read\n"
                "With `set`, image keys (baud, parity, role, mac, channel, sysid, profile)\n"
                "change the memory and restart the radio so they apply at once. Otherwise a\n"
                "new rate or parity written over the line applies after a hard reset (CC FF)\n"
                "or after unplugging and plugging in again.\n"
                "\n"
                "At start one line per radio is printed:\n"
                "  radio NAME PATH MODEL BAUD PARITY MAC\n"
                "then `ready`.\n"
                "\n"
                "Control commands (stdin, or `mirelsim ctl`), each answered by one line\n"
                "starting `ok` or `error`:\n"
                "  list                  state of every radio\n"
                "  unplug NAME           the pty goes away (the host sees a hang-up)\n"
                "  plug NAME             a new pty under the same name\n"
                "  unplug-after NAME N   unplug once N more bytes were received\n"
                "  set NAME key=value... change keys as above\n"
                "  dump NAME             `ok ` and the 256-byte memory as 512 hex digits\n"
                "  writes NAME           `ok` and every write command received since start,\n"
                "                        oldest first, each AA:NN (hex address and count)\n"
                "  quit                  remove the links and stop\n"
                "\n"
                "What a radio understands (hex): outside command mode every block of data\n"
                "comes back after the air delay (remote echo), except \"AT+++\" and CR, which\n"
                "enters command mode (answer CC 43 4F 4D). In command mode:\n"
                "  CC C0 AA NN           read NN bytes from AA: CC AA NN and the bytes;\n"
                "                        NN = FF reads to the end (from 00: all 256 bytes)\n"
                "  CC C1 AA NN data      write: answers AA NN and the last byte written\n"
                "  CC 41 54 4F 0D        leave command mode (also the reset): CC 44 41 54\n"
                "  CC FF                 hard reset: CC 44 41 54, then restart with the baud\n"
                "                        rate and parity stored in memory; deaf for the\n"
                "                        start-up time (--startup)\n"
                "  CC A4                 temperature: CC and one byte\n",
                Simulator::DefaultDir().c_str(), models.c_str());
}

// Returns the status so that callers can write `return UsageError(...)`: 2 stands for a bad
// command line, while a failed Setup ends with 1.
int UsageError(const QString &text)
{
    std::fprintf(stderr, "mirelsim: %s (try mirelsim --help)\n", text.toLocal8Bit().constData());
    return 2;
}

// Exit status: 0 when the answer starts with "ok", 1 for another answer, 2 when no command was
// given or no answer came back.
int RunCtl(int argc, char **argv)
{
    std::string dir = Simulator::DefaultDir();
    std::string command;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // --dir counts only before the first command word; later it is passed on as part of the
        // command. `ctl --dir /tmp/x plug r1` sends "plug r1" to the simulator in /tmp/x. A --dir
        // with nothing after it also becomes command text.
        if (a == "--dir" && i + 1 < argc && command.empty()) {
            dir = argv[++i];
            continue;
        }
        // Words are rejoined with single spaces, so shell quoting makes no difference: `ctl "set
        // r1" loss=5` sends "set r1 loss=5".
        command += (command.empty() ? "" : " ") + a;
    }
    if (command.empty()) {
        std::fprintf(stderr, "mirelsim ctl: no command given (try `mirelsim --help`)\n");
        return 2;
    }
    const std::string path = Simulator::SocketPath(dir);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // `>=` keeps one byte for the terminating zero. A longer path would be cut by the strncpy
    // below and name a different socket, so it is refused instead. With the 108-byte sun_path of
    // Linux, 107 characters still fit.
    if (path.size() >= sizeof addr.sun_path) {
        std::fprintf(stderr, "mirelsim ctl: folder path too long: %s\n", dir.c_str());
        return 2;
    }
    // Copies at most one byte less than the array; the last byte stays zero from the `{}` above,
    // which ends the string.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        std::fprintf(stderr, "mirelsim ctl: no simulator answers at %s: %s\n", path.c_str(), std::strerror(errno));
        return 2;
    }
    // The newline marks the end of the command on the stream socket, which keeps no message
    // borders of its own.
    command += "\n";
    // MSG_NOSIGNAL turns a simulator that has just gone away into an error return; without it
    // SIGPIPE would end this process before the message is printed. A partial send counts as a
    // failure too.
    if (::send(fd, command.data(), command.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(command.size())) {
        std::fprintf(stderr, "mirelsim ctl: cannot send the command\n");
        ::close(fd);
        return 2;
    }
    std::string reply;
    char buf[1024];
    // A stream may deliver the answer in pieces, so reading goes on until the newline. A `dump`
    // answer alone is 515 characters plus the newline, and `writes` grows with the number of
    // writes.
    while (reply.find('\n') == std::string::npos) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // Zero means the simulator closed the connection, a negative value an error. Either way
        // the text received so far is still evaluated below.
        if (n <= 0)
            break;
        reply.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // Only the first line counts; the newline and whatever follows it are dropped, as printf adds
    // its own.
    const size_t nl = reply.find('\n');
    if (nl != std::string::npos)
        reply.erase(nl);
    if (reply.empty()) {
        std::fprintf(stderr, "mirelsim ctl: no answer\n");
        return 2;
    }
    std::printf("%s\n", reply.c_str());
    // Only the first two characters decide, so "ok" followed by data, as `dump` gives, is a
    // success as well.
    return reply.compare(0, 2, "ok") == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Checked before the option parser, which would take the command words for unexpected
    // arguments. `ctl` has to be the first argument.
    if (argc >= 2 && std::strcmp(argv[1], "ctl") == 0)
        return RunCtl(argc, argv);

    // No QCoreApplication is created, so the list is built by hand. It includes argv[0], because
    // the parser skips the first entry as the program name.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    // Options with a value name such as "DIR" take a value, the others are plain switches. The
    // descriptions stay empty because PrintHelp writes the help text itself.
    const QCommandLineOption help(QStringList{"h", "help"}), version(QStringList{"v", "version"}),
        dirOption("dir", "", "DIR"), imageDir("image-dir", "", "DIR"), noTiming("no-timing"),
        airDelay("air-delay", "", "MS"), startup("startup", "", "MS"), radio("radio", "", "SPEC"),
        exitOnEof("exit-on-eof"), trace("trace");
    parser.addOptions({help, version, dirOption, imageDir, noTiming, airDelay, startup, radio, exitOnEof, trace});
    // parse() only reports a problem, unlike process(), which would print its own message and
    // exit; this keeps the wording and the status 2 in UsageError.
    if (!parser.parse(arguments)) {
        // The names come without dashes, so these are put back by length: "frob" is reported as
        // '--frob', "x" as '-x'.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return UsageError("unknown option '" + QString(unknown.first().size() > 1 ? "--" : "-") + unknown.first() +
                              "'");
        // Other errors, such as a missing value, arrive as a sentence from Qt. Lower-casing the
        // first letter and dropping the full stop makes it fit between "mirelsim: " and the hint
        // in UsageError.
        QString text = parser.errorText();
        text[0] = text[0].toLower();
        if (text.endsWith('.'))
            text.chop(1);
        return UsageError(text);
    }
    // Help and version are answered before the values are checked, so `--help` works without any
    // --radio.
    if (parser.isSet(help)) {
        PrintHelp();
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("mirelsim %s\n", TUNEWRIGHT_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return UsageError("unexpected argument '" + parser.positionalArguments().first() + "'");

    Simulator::Options options;
    // When an option is repeated, the last one wins; --radio is the exception, where each one adds
    // a radio.
    options.dir = parser.isSet(dirOption) ? parser.values(dirOption).last().toStdString() : Simulator::DefaultDir();
    if (parser.isSet(imageDir))
        options.imageDir = parser.values(imageDir).last().toStdString();
    options.timing.enabled = !parser.isSet(noTiming);
    // Milliseconds, 0 to a minute; -1 after a usage error.
    auto milliseconds = [&parser](const QCommandLineOption &option) {
        // Text that is no number, a negative value and anything above the limit all end as -1:
        // "60000" gives 60000, "60001" and "abc" give -1.
        bool ok = false;
        const int ms = parser.values(option).last().toInt(&ok, 10);
        return ok && ms >= 0 && ms <= 60000 ? ms : -1;
    };
    // Remembered because --no-timing clears only delays that were not asked for, wherever the two
    // options stand on the command line.
    const bool airDelayGiven = parser.isSet(airDelay);
    if (airDelayGiven) {
        options.timing.airDelayMs = milliseconds(airDelay);
        if (options.timing.airDelayMs < 0)
            return UsageError("--air-delay takes 0 to 60000 ms");
    }
    const bool startupGiven = parser.isSet(startup);
    if (startupGiven) {
        options.timing.startupMs = milliseconds(startup);
        if (options.timing.startupMs < 0)
            return UsageError("--startup takes 0 to 60000 ms");
    }
    // Tracing is a static switch of SimRadio, not part of Options; it is set before Setup creates
    // the radios.
    if (parser.isSet(trace))
        SimRadio::SetTrace(true);
    options.exitOnEof = parser.isSet(exitOnEof);
    for (const QString &spec : parser.values(radio))
        options.radios.push_back(spec.toStdString());
    // `--no-timing` alone gives 0, `--no-timing --air-delay 5` keeps 5, and without --no-timing
    // the default of SimRadio::Timing stays.
    if (!options.timing.enabled && !airDelayGiven)
        options.timing.airDelayMs = 0;
    // The same rule for the start-up time; the test case "GivenWithoutTiming" relies on it to get
    // a deaf radio with timing off.
    if (!options.timing.enabled && !startupGiven)
        options.timing.startupMs = 0;
    if (options.radios.empty())
        return UsageError("no --radio given");
    // Lives on the stack of main, so its destructor runs on both returns below, also after a Setup
    // that failed.
    Simulator sim;
    std::string error;
    if (!sim.Setup(options, &error)) {
        std::fprintf(stderr, "mirelsim: %s\n", error.c_str());
        return 1;
    }
    return sim.Run();
}
