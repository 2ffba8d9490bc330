// mirelsim: simulated Mirel radios on pseudo-terminals, for tests and demos.

#include "RadioModel.h"
#include "Simulator.h"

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

void PrintHelp()
{
    std::string models;
    for (const std::string& m : RadioModel::PartNumbers())
        models += (models.empty() ? "" : ", ") + m;
    std::printf(
        "Usage: mirelsim [options] --radio NAME:MODEL[,key=value...] [--radio ...]\n"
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
        "  --help            this text\n"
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

int RunCtl(int argc, char** argv)
{
    std::string dir = Simulator::DefaultDir();
    std::string command;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc && command.empty()) {
            dir = argv[++i];
            continue;
        }
        command += (command.empty() ? "" : " ") + a;
    }
    if (command.empty()) {
        std::fprintf(stderr, "mirelsim ctl: no command given (try `mirelsim --help`)\n");
        return 2;
    }
    const std::string path = Simulator::SocketPath(dir);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) {
        std::fprintf(stderr, "mirelsim ctl: folder path too long: %s\n", dir.c_str());
        return 2;
    }
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        std::fprintf(stderr, "mirelsim ctl: no simulator answers at %s: %s\n", path.c_str(), std::strerror(errno));
        return 2;
    }
    command += "\n";
    if (::send(fd, command.data(), command.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(command.size())) {
        std::fprintf(stderr, "mirelsim ctl: cannot send the command\n");
        ::close(fd);
        return 2;
    }
    std::string reply;
    char buf[1024];
    while (reply.find('\n') == std::string::npos) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        reply.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    const size_t nl = reply.find('\n');
    if (nl != std::string::npos)
        reply.erase(nl);
    if (reply.empty()) {
        std::fprintf(stderr, "mirelsim ctl: no answer\n");
        return 2;
    }
    std::printf("%s\n", reply.c_str());
    return reply.compare(0, 2, "ok") == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "ctl") == 0)
        return RunCtl(argc, argv);

    Simulator::Options options;
    options.dir = Simulator::DefaultDir();
    bool airDelayGiven = false;
    bool startupGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "mirelsim: %s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        } else if (a == "--dir") {
            options.dir = value("a folder");
        } else if (a == "--image-dir") {
            options.imageDir = value("a folder");
        } else if (a == "--no-timing") {
            options.timing.enabled = false;
        } else if (a == "--air-delay") {
            const std::string v = value("milliseconds");
            char* end = nullptr;
            const long ms = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || ms < 0 || ms > 60000) {
                std::fprintf(stderr, "mirelsim: --air-delay takes 0 to 60000 ms\n");
                return 2;
            }
            options.timing.airDelayMs = static_cast<int>(ms);
            airDelayGiven = true;
        } else if (a == "--startup") {
            const std::string v = value("milliseconds");
            char* end = nullptr;
            const long ms = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || ms < 0 || ms > 60000) {
                std::fprintf(stderr, "mirelsim: --startup takes 0 to 60000 ms\n");
                return 2;
            }
            options.timing.startupMs = static_cast<int>(ms);
            startupGiven = true;
        } else if (a == "--trace") {
            SimRadio::SetTrace(true);
        } else if (a == "--exit-on-eof") {
            options.exitOnEof = true;
        } else if (a == "--radio") {
            options.radios.push_back(value("NAME:MODEL[,key=value...]"));
        } else {
            std::fprintf(stderr, "mirelsim: unknown option %s (try --help)\n", a.c_str());
            return 2;
        }
    }
    if (!options.timing.enabled && !airDelayGiven)
        options.timing.airDelayMs = 0;
    if (!options.timing.enabled && !startupGiven)
        options.timing.startupMs = 0;
    if (options.radios.empty()) {
        std::fprintf(stderr, "mirelsim: no --radio given (try --help)\n");
        return 2;
    }
    Simulator sim;
    std::string error;
    if (!sim.Setup(options, &error)) {
        std::fprintf(stderr, "mirelsim: %s\n", error.c_str());
        return 1;
    }
    return sim.Run();
}
