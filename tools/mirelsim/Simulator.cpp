// SPDX-License-Identifier: GPL-3.0-or-later
#include "Simulator.h"

#include "RadioModel.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Runs a group of simulated radios from one thread: prepares a private folder, a control socket
// and the radios, then waits on their descriptors together until told to quit. Setup must succeed
// before Run, since Run polls the signal pipe and listener that Setup opens. Command lines from
// stdin and from socket clients both end in Execute, which returns one reply line. Signals and the
// quit command merely set quit_, so the current round finishes before Shutdown saves the images
// and unplugs the radios.
int g_signalPipe[2] = {-1, -1};

// Restricted to write(), which is async-signal-safe; setting quit_ happens later in Run, when the
// loop sees the pipe readable. The pipe is non-blocking, so the handler cannot hang on a full
// pipe, and a lost byte doesn't matter because one waiting byte is enough to quit.
void OnSignal(int)
{
    const char c = 'q';
    if (g_signalPipe[1] >= 0) {
        const ssize_t ignored = ::write(g_signalPipe[1], &c, 1);
        (void)ignored;
    }
}

// Splits on any run of whitespace, so the carriage return of "list\r\n" disappears and an empty or
// blank line gives an empty vector. A value containing a space therefore can't be passed in a
// command.
std::vector<std::string> SplitWords(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// Base 0 accepts decimal, hex and octal: "0x10" gives 16 and "010" gives 8. The range is checked
// while the number is still a long, and strtol clamps on overflow, so a huge number fails the
// check instead of wrapping. On failure *out keeps its old value.
bool ParseInt(const std::string &v, int lo, int hi, int *out)
{
    char *end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 0);
    if (v.empty() || *end != '\0' || n < lo || n > hi)
        return false;
    *out = static_cast<int>(n);
    return true;
}

// The mask drops the file type bits: a folder with st_mode 040750 prints as "0750". Four octal
// digits and the terminator fit the buffer.
std::string ModeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Creates each missing level in turn: "/x//y" tries "/x", skips the empty part, then tries "/x/y".
// An existing entry is accepted along the way, so the final stat has to confirm that the result is
// a folder and not a plain file. An empty path fails at that stat.
bool MakeDirs(const std::string &path)
{
    std::string cur;
    std::istringstream in(path);
    std::string part;
    if (!path.empty() && path[0] == '/')
        cur = "/";
    while (std::getline(in, part, '/')) {
        if (part.empty())
            continue;
        cur += part;
        if (::mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        cur += "/";
    }
    struct stat st
    {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder holds the radios' terminals and the control socket: another user who owns it
// (or can write to it) could put their own there. In the shared /tmp the default folder must
// be this user's, private and no link; any folder must at least be this user's and no link.
bool CheckOwnFolder(const std::string &path, bool mustBePrivate, std::string *error)
{
    struct stat st
    {};
    // lstat looks at the entry itself; stat would follow a link and report its target, and the
    // link test below could never match.
    if (::lstat(path.c_str(), &st) != 0) {
        *error = "cannot use folder " + path + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        *error = "folder " + path + " is a link or no folder; refusing to use it";
        return false;
    }
    if (st.st_uid != ::getuid()) {
        *error = "folder " + path + " belongs to another user; refusing to use it";
        return false;
    }
    // The mask 077 covers the group and other bits: 0750 leaves 050 and is refused, 0700 leaves 0
    // and passes.
    if (mustBePrivate && (st.st_mode & 077) != 0) {
        *error = "folder " + path + " can be used by other users (mode " + ModeText(st.st_mode) +
                 ", 0700 needed); refusing to use it";
        return false;
    }
    return true;
}

// Decides which keys go to ApplyImageKey and which go to SimRadio::Set, so it must stay in step
// with the branches of ApplyImageKey. A key added only there would never reach it from the key
// loops.
bool IsImageKey(const std::string &key)
{
    return key == "baud" || key == "parity" || key == "role" || key == "mac" || key == "channel" || key == "sysid" ||
           key == "profile";
}

// Applies one image key to an existing image; keys are checked against the model.
bool ApplyImageKey(RadioImage &img, const std::string &key, const std::string &value, std::string *error)
{
    auto fail = [&](const std::string &why) {
        *error = why;
        return false;
    };
    int n = 0;
    if (key == "baud") {
        // The number is first checked for form and range, then SetBaud decides whether the model
        // offers it; both refusals give the same message.
        if (!ParseInt(value, 1, 10000000, &n) || !img.SetBaud(n))
            return fail(value + " baud is not offered by " + img.PartNumber());
        return true;
    }
    if (key == "parity") {
        if (value != "on" && value != "off" && value != "mark" && value != "none")
            return fail("parity takes on or off");
        img.SetParity(value == "on" || value == "mark");
        return true;
    }
    if (key == "role") {
        if (value != "client" && value != "server" && value != "peer")
            return fail("role takes client, server or peer");
        // Client and peer both clear the server flag; the image is not told which of the two was
        // asked for.
        img.SetServer(value == "server");
        return true;
    }
    if (key == "mac") {
        std::array<uint8_t, 6> mac{};
        if (!SimRadio::ParseMac(value, &mac))
            return fail("mac takes 12 hex digits");
        img.SetMac(mac);
        return true;
    }
    if (key == "channel" || key == "sysid") {
        if (!ParseInt(value, 0, 255, &n))
            return fail(key + " takes a number from 0 to 255");
        key == "channel" ? img.SetChannel(n) : img.SetSysId(n);
        return true;
    }
    if (key == "profile") {
        // Loaded into a separate image so that a missing file or an unknown part number leaves img
        // as it was. On success the whole image is replaced, including changes made by earlier
        // keys, so a profile has to come before the keys meant to adjust it.
        RadioImage loaded;
        if (!RadioImage::LoadFile(value, &loaded, error))
            return false;
        if (!loaded.Model())
            return fail(value + ": unknown part number '" + loaded.PartNumber() + "'");
        img = loaded;
        return true;
    }
    return fail("unknown key '" + key + "'");
}

} // namespace

Simulator::~Simulator()
{
    Shutdown();
}

std::string Simulator::DefaultDir()
{
    // An empty variable counts as unset. Setup repeats this test to tell whether the default lies
    // in the shared /tmp, so the two must agree.
    const char *rt = std::getenv("XDG_RUNTIME_DIR");
    if (rt && *rt)
        return std::string(rt) + "/mirelsim";
    return "/tmp/mirelsim-" + std::to_string(::getuid());
}

std::string Simulator::SocketPath(const std::string &dir)
{
    return dir + "/control.sock";
}

bool Simulator::ValidName(const std::string &name)
{
    // Names become file names in the folder: nothing that could leave it.
    if (name.empty() || name.size() > 32 || !std::isalnum(static_cast<unsigned char>(name[0])))
        return false;
    // With dots and slashes ruled out, a radio's link can neither leave the folder nor collide
    // with control.sock, which lives beside it. The cast matters because isalnum is undefined for
    // negative char values.
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// The order matters: the folder is checked before anything is created in it, and the control
// socket is opened before the radios so that a second simulator in the same folder stops before it
// touches the links of the first. The signal pipe exists before the handlers that write to it.
bool Simulator::Setup(const Options &options, std::string *error)
{
    options_ = options;
    if (!MakeDirs(options_.dir)) {
        *error = "cannot create folder " + options_.dir + ": " + std::strerror(errno);
        return false;
    }
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    const bool sharedDefault = (!runtime || !*runtime) && options_.dir == DefaultDir();
    if (!CheckOwnFolder(options_.dir, sharedDefault, error))
        return false;
    if (!options_.imageDir.empty() && !MakeDirs(options_.imageDir)) {
        *error = "cannot create image folder " + options_.imageDir + ": " + std::strerror(errno);
        return false;
    }
    if (!OpenControl(error))
        return false;
    for (const std::string &spec : options_.radios) {
        if (!AddRadio(spec, error)) {
            *error = "--radio " + spec + ": " + *error;
            return false;
        }
    }
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = "cannot create the signal pipe";
        return false;
    }
    struct sigaction sa
    {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    // Writing to a closed stdout or socket then fails with EPIPE instead of ending the process
    // before Shutdown can run.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

// Takes "r1:MODEL,baud=9600,plugged=no" apart into the name r1, the model and two key=value pairs.
// The image is finished first, then the radio's own settings are applied, and plugging in comes
// last so that a host never meets a half-configured radio. The radio joins radios_ only after each
// step has succeeded.
bool Simulator::AddRadio(const std::string &spec, std::string *error)
{
    const size_t colon = spec.find(':');
    if (colon == std::string::npos) {
        *error = "expected NAME:MODEL[,key=value...]";
        return false;
    }
    const std::string name = spec.substr(0, colon);
    if (!ValidName(name)) {
        *error = "radio name '" + name + "' must be letters, digits, '-' or '_'";
        return false;
    }
    if (Find(name)) {
        *error = "radio name '" + name + "' is used twice";
        return false;
    }
    std::vector<std::string> items;
    {
        std::istringstream in(spec.substr(colon + 1));
        std::string item;
        while (std::getline(in, item, ','))
            items.push_back(item);
    }
    const std::string model = items.empty() ? std::string() : items.front();
    std::vector<std::pair<std::string, std::string>> kv;
    for (size_t i = 1; i < items.size(); ++i) {
        // Split at the first '=', so a value may contain further ones; a comma can't appear in a
        // value, as it ends the item.
        const size_t eq = items[i].find('=');
        if (eq == std::string::npos) {
            *error = "'" + items[i] + "' is not key=value";
            return false;
        }
        kv.emplace_back(items[i].substr(0, eq), items[i].substr(eq + 1));
    }

    RadioImage image;
    // The profile is looked up ahead of the other keys because it supplies the whole image;
    // wherever it stands in the list, the remaining image keys then adjust what it loaded.
    const auto profile = std::find_if(kv.begin(), kv.end(), [](const auto &p) { return p.first == "profile"; });
    if (profile != kv.end()) {
        if (!ApplyImageKey(image, "profile", profile->second, error))
            return false;
        // With a profile the model may be left empty, as in "r1:,profile=FILE", or be the word
        // "profile"; anything else must match the part number in the file.
        if (!model.empty() && model != "profile" && model != image.PartNumber()) {
            *error = "profile holds a " + image.PartNumber() + ", not a " + model;
            return false;
        }
    } else {
        const RadioModel *m = RadioModel::Find(model);
        if (!m) {
            *error = "unknown model '" + model + "'";
            return false;
        }
        // Build needs baud and script up front, while the other image keys are applied to the
        // finished image below. The MAC address derived from the name is a default that a mac key
        // replaces there.
        RadioImage::Params params;
        params.mac = SimRadio::MacFromName(name);
        for (const auto &[key, value] : kv) {
            std::string why;
            if (key == "baud" && !ParseInt(value, 1, 10000000, &params.baud)) {
                *error = "baud takes a number";
                return false;
            }
            if (key == "script" && !ParseInt(value, 0, 99, &params.script)) {
                *error = "script takes a number from 0 to 99";
                return false;
            }
        }
        if (!RadioImage::Build(*m, params, &image, error))
            return false;
    }
    // Baud is applied here too: for an image from a profile this is the one place where it takes
    // effect. If a key is repeated, the last one wins.
    for (const auto &[key, value] : kv) {
        if (IsImageKey(key) && key != "profile" && !ApplyImageKey(image, key, value, error))
            return false;
    }

    auto radio = std::make_unique<SimRadio>(name, image, options_.dir, options_.imageDir, options_.timing);
    bool plugged = true;
    for (const auto &[key, value] : kv) {
        if (IsImageKey(key) || key == "script")
            continue;
        if (key == "plugged") {
            if (value != "yes" && value != "no") {
                *error = "plugged takes yes or no";
                return false;
            }
            plugged = value == "yes";
            continue;
        }
        if (!radio->Set(key, value, error))
            return false;
    }
    if (plugged && !radio->Plug(error))
        return false;
    if (!plugged) {
        // A link left by an earlier run would lead to some other pty.
        struct stat st
        {};
        if (::lstat(radio->LinkPath().c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            ::unlink(radio->LinkPath().c_str());
    }
    radio->SaveImage();
    radios_.push_back(std::move(radio));
    return true;
}

// Returns the radio itself, not its slot in the vector, so the pointer stays valid when radios_
// grows. Null means no such name, which AddRadio relies on to refuse duplicates.
SimRadio *Simulator::Find(const std::string &name)
{
    for (auto &r : radios_) {
        if (r->Name() == name)
            return r.get();
    }
    return nullptr;
}

bool Simulator::OpenControl(std::string *error)
{
    const std::string path = SocketPath(options_.dir);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must be shorter than the buffer to leave room for the terminating zero, which the
    // zeroed struct supplies after strncpy. Without the check a long path would be cut and the
    // socket would appear elsewhere.
    if (path.size() >= sizeof addr.sun_path) {
        *error = "folder path too long for a control socket: " + options_.dir;
        return false;
    }
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);

    // A socket left by a simulator that died may be removed; a live one may not.
    int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe >= 0) {
        if (::connect(probe, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0) {
            ::close(probe);
            *error = "another mirelsim already runs in " + options_.dir;
            return false;
        }
        ::close(probe);
    }
    ::unlink(path.c_str());

    // bind fails if the path already exists, hence the unlink just before. Non-blocking mode lets
    // AcceptClient call accept until nothing is waiting.
    listen_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 8) != 0) {
        *error = "cannot open control socket " + path + ": " + std::strerror(errno);
        return false;
    }
    ::chmod(path.c_str(), 0600);
    return true;
}

int Simulator::Run()
{
    for (auto &r : radios_)
        std::printf("%s\n", r->StartLine().c_str());
    std::printf("ready\n");
    std::fflush(stdout);

    // ReadStdin reads until the descriptor would block; on a blocking stdin that loop would stall
    // the radios.
    const int stdinFlags = ::fcntl(0, F_GETFL);
    if (stdinFlags >= 0)
        ::fcntl(0, F_SETFL, stdinFlags | O_NONBLOCK);

    while (!quit_) {
        const auto now = SimRadio::Clock::now();
        // Each radio does its due work and names its next deadline; the earliest one limits how
        // long the poll may sleep.
        auto next = SimRadio::Clock::time_point::max();
        for (auto &r : radios_)
            next = std::min(next, r->Service(now));

        std::vector<pollfd> fds;
        std::vector<SimRadio *> owners;
        auto add = [&](int fd, short ev, SimRadio *owner) {
            fds.push_back(pollfd{fd, ev, 0});
            owners.push_back(owner);
        };
        add(g_signalPipe[0], POLLIN, nullptr);
        // poll ignores a negative descriptor, so a closed stdin keeps its slot and the fixed
        // indexes below stay right. Without this, a stdin at end of file would wake the loop
        // constantly.
        add(stdinOpen_ ? 0 : -1, POLLIN, nullptr);
        add(listen_, POLLIN, nullptr);
        for (const Client &c : clients_)
            add(c.fd, static_cast<short>(POLLIN | (c.out.empty() ? 0 : POLLOUT)), nullptr);
        // Slots 0 to 2 are the signal pipe, stdin and the listener, followed by the clients and
        // then the radios. With two clients and three radios, radioBase is 5 and the radios use
        // slots 5 to 7.
        const size_t radioBase = fds.size();
        for (auto &r : radios_)
            add(r->PollFd(), r->PollEvents(), r.get());

        // Sleeps one second at most. A deadline 20000 us away gives 0 s and 20000000 ns; one
        // 1500000 us away is cut to 1 s, and the next round works out the rest.
        timespec ts{1, 0};
        if (next != SimRadio::Clock::time_point::max()) {
            // The clock is read again because servicing the radios took time. A deadline already
            // past becomes zero, since ppoll rejects a negative timeout and that error would end
            // the loop.
            const auto wait = std::max(SimRadio::Clock::duration::zero(), next - SimRadio::Clock::now());
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(wait).count();
            ts.tv_sec = static_cast<time_t>(std::min<long long>(us / 1000000, 1));
            ts.tv_nsec = us >= 1000000 ? 0 : static_cast<long>((us % 1000000) * 1000);
        }
        const int n = ::ppoll(fds.data(), fds.size(), &ts, nullptr);
        if (n < 0) {
            // A signal interrupts the wait after its handler has written to the pipe, so the next
            // round finds the pipe readable and quits in the normal way.
            if (errno == EINTR)
                continue;
            std::perror("mirelsim: poll");
            break;
        }
        if (fds[0].revents) {
            char buf[16];
            while (::read(g_signalPipe[0], buf, sizeof buf) > 0) {}
            quit_ = true;
        }
        if (fds[1].revents)
            ReadStdin();
        if (fds[2].revents & POLLIN)
            AcceptClient();
        // Clients accepted just above sit at the end of clients_, past radioBase, and wait for the
        // next round. Closed clients are merely marked with fd -1 until the loop is over, as
        // erasing one here would shift the others away from their poll slots.
        for (size_t i = 3; i < radioBase; ++i) {
            Client &c = clients_[i - 3];
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                ReadClient(c);
            if (c.fd >= 0 && !c.out.empty() && (fds[i].revents & POLLOUT)) {
                const ssize_t w = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
                // A send may take just part of the data: if 40 of 100 bytes go out, the other 60
                // stay and keep POLLOUT requested. An error other than EAGAIN discards the rest.
                if (w > 0)
                    c.out.erase(0, static_cast<size_t>(w));
                else if (w < 0 && errno != EAGAIN)
                    c.out.clear();
            }
        }
        clients_.erase(std::remove_if(clients_.begin(), clients_.end(), [](const Client &c) { return c.fd < 0; }),
                       clients_.end());
        for (size_t i = radioBase; i < fds.size(); ++i) {
            if (fds[i].fd >= 0 && fds[i].revents)
                owners[i]->OnEvents(fds[i].revents);
        }
    }
    Shutdown();
    return 0;
}

// Reached from the end of Run and again from the destructor, which also covers a Setup that
// failed; shutDown_ turns the second call into a no-op.
void Simulator::Shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    for (auto &r : radios_) {
        r->SaveImage();
        r->Unplug();
    }
    for (Client &c : clients_) {
        if (c.fd >= 0)
            ::close(c.fd);
    }
    clients_.clear();
    if (listen_ >= 0) {
        ::close(listen_);
        ::unlink(SocketPath(options_.dir).c_str());
        listen_ = -1;
    }
}

void Simulator::AcceptClient()
{
    for (;;) {
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        Client c;
        c.fd = fd;
        clients_.push_back(c);
    }
}

void Simulator::ReadClient(Client &c)
{
    char buf[1024];
    for (;;) {
        const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n > 0) {
            c.in.append(buf, static_cast<size_t>(n));
            // Lines are cut out only after this read loop, so the limit counts complete lines as
            // well as an unfinished one. Going over it closes the connection without a reply.
            if (c.in.size() > 65536) {
                ::close(c.fd);
                c.fd = -1;
                return;
            }
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // Peer gone: answer what it sent, then drop it.
        if (!c.in.empty()) {
            const std::string reply = Execute(c.in) + "\n";
            const ssize_t ignored = ::send(c.fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            (void)ignored;
        }
        ::close(c.fd);
        c.fd = -1;
        return;
    }
    size_t nl;
    // Runs complete lines and keeps the remainder for the next call: "list\nplug r" runs list and
    // holds "plug r" until its newline arrives.
    while ((nl = c.in.find('\n')) != std::string::npos) {
        const std::string line = c.in.substr(0, nl);
        c.in.erase(0, nl + 1);
        c.out += Execute(line) + "\n";
    }
    // Sending at once gets the reply to quit out before the loop ends and Shutdown closes the
    // client. What the socket doesn't take now is left for Run to send on POLLOUT.
    if (!c.out.empty()) {
        const ssize_t w = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (w > 0)
            c.out.erase(0, static_cast<size_t>(w));
    }
}

void Simulator::ReadStdin()
{
    char buf[1024];
    for (;;) {
        const ssize_t n = ::read(0, buf, sizeof buf);
        if (n > 0) {
            stdinBuf_.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        // End of input: keep running, steered through the socket from now on,
        // unless whoever started us asked otherwise.
        stdinOpen_ = false;
        if (options_.exitOnEof)
            quit_ = true;
        // Leaves just the read loop, so lines that arrived before the end of input are still
        // executed below, even when quit_ has been set.
        break;
    }
    size_t nl;
    while ((nl = stdinBuf_.find('\n')) != std::string::npos) {
        const std::string line = stdinBuf_.substr(0, nl);
        stdinBuf_.erase(0, nl + 1);
        // Blank lines are passed over silently here, whereas a socket client gets "error empty
        // command" and so can count on one reply per line.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::printf("%s\n", Execute(line).c_str());
        std::fflush(stdout);
    }
}

// The reply starts with "ok" or "error" and has no newline; the callers add it. Commands that need
// no radio are handled first, so the code further down can rely on a valid radio pointer.
std::string Simulator::Execute(const std::string &line)
{
    const std::vector<std::string> w = SplitWords(line);
    if (w.empty())
        return "error empty command";
    const std::string &cmd = w[0];
    if (cmd == "quit") {
        quit_ = true;
        return "ok";
    }
    if (cmd == "help") {
        return "ok commands: list, plug NAME, unplug NAME, unplug-after NAME N, set NAME key=value..., "
               "dump NAME, writes NAME, quit";
    }
    if (cmd == "list") {
        std::string out = "ok";
        for (auto &r : radios_)
            out += " " + r->Status();
        return out;
    }
    if (w.size() < 2)
        return "error " + cmd + " needs a radio name";
    SimRadio *radio = Find(w[1]);
    if (!radio) {
        // Checked here so that a mistyped command is reported as unknown instead of being blamed
        // on the radio name.
        if (cmd != "plug" && cmd != "unplug" && cmd != "unplug-after" && cmd != "set" && cmd != "dump" &&
            cmd != "writes")
            return "error unknown command '" + cmd + "'";
        return "error no radio named '" + w[1] + "'";
    }
    if (cmd == "plug") {
        std::string error;
        if (!radio->Plug(&error))
            return "error " + error;
        return "ok " + radio->LinkPath();
    }
    if (cmd == "unplug") {
        radio->Unplug();
        return "ok";
    }
    if (cmd == "unplug-after") {
        int n = 0;
        if (w.size() != 3 || !ParseInt(w[2], 0, 1 << 30, &n))
            return "error unplug-after NAME N: N is a byte count";
        if (!radio->Plugged())
            return "error " + w[1] + " is not plugged in";
        // Zero bytes means now, so the radio is unplugged directly instead of waiting for traffic
        // to reach a count.
        if (n == 0)
            radio->Unplug();
        else
            radio->UnplugAfter(n);
        return "ok";
    }
    if (cmd == "dump") {
        return "ok " + radio->Image().Hex();
    }
    if (cmd == "writes") {
        std::string out = "ok";
        for (const std::string &write : radio->Writes())
            out += " " + write;
        return out;
    }
    if (cmd == "set") {
        if (w.size() < 3)
            return "error set NAME key=value...";
        // All keys are checked first so a bad one changes nothing.
        RadioImage image = radio->Image();
        // Image keys collect on the copy and reach the radio in a single SetImage, so "set r1
        // channel=3 sysid=7" replaces the image once, not twice. Other keys wait in rest and are
        // applied to the radio after the new image is in place.
        bool imageTouched = false;
        std::vector<std::pair<std::string, std::string>> rest;
        for (size_t i = 2; i < w.size(); ++i) {
            const size_t eq = w[i].find('=');
            if (eq == std::string::npos)
                return "error '" + w[i] + "' is not key=value";
            const std::string key = w[i].substr(0, eq);
            const std::string value = w[i].substr(eq + 1);
            if (IsImageKey(key)) {
                std::string error;
                if (!ApplyImageKey(image, key, value, &error))
                    return "error " + error;
                imageTouched = true;
            } else {
                rest.emplace_back(key, value);
            }
        }
        if (imageTouched)
            radio->SetImage(image);
        for (const auto &[key, value] : rest) {
            std::string error;
            if (!radio->Set(key, value, &error))
                return "error " + error;
        }
        return "ok";
    }
    return "error unknown command '" + cmd + "'";
}
