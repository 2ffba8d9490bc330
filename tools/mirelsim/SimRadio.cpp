// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimRadio.h"

#include "RadioModel.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Plays one radio on the master side of a pseudo-terminal whose slave side the host opens through
// a link. ReadHost() queues incoming bytes with a due time, Service() passes due ones to the
// parser, and answers and echoes wait in a second queue until WriteOut() sends them. The caller
// polls PollFd(), hands the events to OnEvents(), and runs Service() again by the time it returns.
// Write commands change only the memory image; the active rate and parity follow it at a restart.
const uint8_t kEnterAt[] = {'A', 'T', '+', '+', '+', '\r'};
const size_t kEnterAtLen = sizeof kEnterAt;
const uint8_t kExitAt[] = {0xCC, 0x41, 0x54, 0x4F, 0x0D};

// Bytes still held back in data mode while they might start "AT+++\r".
const auto kDataHold = std::chrono::milliseconds(50);
// A command that stops halfway is thrown away after this long.
const auto kCommandHold = std::chrono::milliseconds(500);
// How often a port without a host is checked for one, since it is left out of the caller's poll.
const auto kHupPoll = std::chrono::milliseconds(20);

// An unlisted speed gives 0, which never equals the active rate because that is always positive.
int SpeedToBaud(speed_t s)
{
    switch (s) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    case B230400:
        return 230400;
#ifdef B460800
    case B460800:
        return 460800;
#endif
    default:
        return 0;
    }
}

bool ParseBool(const std::string &v, bool *out)
{
    if (v == "on" || v == "yes" || v == "true" || v == "1") {
        *out = true;
        return true;
    }
    if (v == "off" || v == "no" || v == "false" || v == "0") {
        *out = false;
        return true;
    }
    return false;
}

// The whole text must be a number, so "50%" and an empty value are refused. A number too large for
// long is cut to its limit by strtol() and fails the range check.
bool ParsePercent(const std::string &v, int *out)
{
    char *end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end != '\0' || n < 0 || n > 100)
        return false;
    *out = static_cast<int>(n);
    return true;
}

} // namespace

bool SimRadio::trace_ = false;

void SimRadio::TraceLine(const char *what, const std::vector<uint8_t> &bytes) const
{
    if (!trace_)
        return;
    // Set by the first line traced in the process and shared by all radios, so their times can be
    // compared.
    static const auto start = Clock::now();
    // The count is in microseconds despite its name: 12345 prints as 12.345, which is
    // milliseconds.
    const long long ms = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    std::string hex;
    char b[4];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02x", v);
        hex += b;
    }
    std::fprintf(stderr, "%lld.%03lld %s %s %s\n", ms / 1000, ms % 1000, name_.c_str(), what, hex.c_str());
}

SimRadio::SimRadio(std::string name, const RadioImage &image, std::string dir, std::string imageDir,
                   const Timing &timing)
    : name_(std::move(name)), image_(image), dir_(std::move(dir)), imageDir_(std::move(imageDir)), timing_(timing)
{
    // The name is the seed, so a radio of the same name draws the same sequence of losses and
    // noise in each run.
    std::seed_seq seq(name_.begin(), name_.end());
    rng_.seed(seq);
    PowerUp();
}

SimRadio::~SimRadio()
{
    Unplug();
}

// Changes one setting while the radio runs. A refused value leaves the setting as it was, and
// plugging a radio that is already plugged, or unplugging an unplugged one, succeeds without doing
// anything.
bool SimRadio::Set(const std::string &key, const std::string &value, std::string *error)
{
    auto fail = [&](const std::string &why) {
        if (error)
            *error = why;
        return false;
    };
    bool b = false;
    if (key == "plugged") {
        if (!ParseBool(value, &b))
            return fail("plugged takes yes or no");
        if (b && !Plugged())
            return Plug(error);
        if (!b)
            Unplug();
        return true;
    }
    if (key == "echo" || key == "garbage" || key == "silent") {
        if (!ParseBool(value, &b))
            return fail(key + " takes on or off");
        (key == "echo" ? echo_ : key == "garbage" ? garbage_ : silent_) = b;
        return true;
    }
    if (key == "loss" || key == "corrupt") {
        int pct = 0;
        if (!ParsePercent(value, &pct))
            return fail(key + " takes a share from 0 to 100");
        (key == "loss" ? lossPct_ : corruptPct_) = pct;
        return true;
    }
    if (key == "mismatch") {
        if (value != "silent" && value != "garbage")
            return fail("mismatch takes silent or garbage");
        mismatchGarbage_ = value == "garbage";
        return true;
    }
    if (key == "temp") {
        char *end = nullptr;
        // Base 0 accepts decimal and hex, so "32" and "0x20" mean the same.
        const long t = std::strtol(value.c_str(), &end, 0);
        if (value.empty() || *end != '\0' || t < 0 || t > 255)
            return fail("temp takes a byte value");
        temperature_ = static_cast<uint8_t>(t);
        return true;
    }
    return fail("unknown key '" + key + "'");
}

// Takes rate and parity from the image and drops everything in progress. An image without a valid
// rate code starts at 115200, whereas HardReset() then keeps the rate in use.
void SimRadio::PowerUp()
{
    const int baud = image_.Baud();
    activeBaud_ = baud > 0 ? baud : 115200;
    activeParity_ = image_.Parity();
    commandMode_ = false;
    resetPending_ = false;
    rx_.clear();
    input_.clear();
    output_.clear();
    const auto now = Clock::now();
    inputFree_ = outputFree_ = now;
    // Booting is over long before a host can open the new port.
    deafUntil_ = now;
}

// Saves the snapshot and restarts at once, so the new image's rate and parity apply immediately,
// unlike those written by a command.
void SimRadio::SetImage(const RadioImage &image)
{
    image_ = image;
    ImageChanged();
    PowerUp();
}

// master_ is set only after the link is in place, so each failure on the way leaves the radio
// unplugged with its descriptor closed.
bool SimRadio::Plug(std::string *error)
{
    if (Plugged())
        return true;
    int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
        // The message is made before close(), which could change errno.
        if (error)
            *error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    char buf[128];
    if (ptsname_r(fd, buf, sizeof buf) != 0) {
        if (error)
            *error = "cannot name the pseudo-terminal";
        ::close(fd);
        return false;
    }
    slavePath_ = buf;
    // A fresh pty echoes and edits lines; start it raw so nothing is mangled
    // before the host applies its own settings. The settings outlive this open.
    int s = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (s >= 0) {
        termios t{};
        if (tcgetattr(s, &t) == 0) {
            cfmakeraw(&t);
            cfsetispeed(&t, B9600);
            cfsetospeed(&t, B9600);
            tcsetattr(s, TCSANOW, &t);
        }
        ::close(s);
    }
    // Replace the link in one step so a waiting host never sees a gap.
    const std::string link = LinkPath();
    const std::string tmp = link + ".new";
    ::unlink(tmp.c_str());
    // symlink() fails on an existing name, so the link is made beside the old one and renamed over
    // it.
    if (::symlink(slavePath_.c_str(), tmp.c_str()) != 0 || ::rename(tmp.c_str(), link.c_str()) != 0) {
        if (error)
            *error = "cannot create link " + link + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        ::close(fd);
        return false;
    }
    master_ = fd;
    // The radio starts without a host; Service() notices when one opens the port.
    hostOpen_ = false;
    nextHupCheck_ = Clock::now();
    writeBuf_.clear();
    PowerUp();
    return true;
}

// Closing the master hangs up on a host that has the port open. The image and the fault settings
// stay for the next Plug().
void SimRadio::Unplug()
{
    if (!Plugged())
        return;
    ::unlink(LinkPath().c_str());
    ::close(master_);
    master_ = -1;
    hostOpen_ = false;
    writeBuf_.clear();
    // Ends the byte countdown, so the next Plug() does not start with an old one.
    unplugAfter_ = -1;
    rx_.clear();
    input_.clear();
    output_.clear();
}

// A master without a host reports a hang-up on every poll and would keep the caller spinning.
// poll() ignores -1.
int SimRadio::PollFd() const
{
    return (Plugged() && hostOpen_) ? master_ : -1;
}

// POLLOUT is asked for only while bytes wait; otherwise a writable port would wake the caller
// without end.
short SimRadio::PollEvents() const
{
    return static_cast<short>(POLLIN | (writeBuf_.empty() ? 0 : POLLOUT));
}

void SimRadio::OnEvents(short revents)
{
    if (!Plugged())
        return;
    // Hang-up and error also go to ReadHost(), which takes what is left to read and then finds the
    // closed side by the failing read.
    if (revents & (POLLIN | POLLHUP | POLLERR))
        ReadHost();
    // ReadHost() may have unplugged the radio, so this is checked again.
    if (Plugged() && (revents & POLLOUT))
        FlushWrites();
}

void SimRadio::ReadHost()
{
    uint8_t buf[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            size_t take = static_cast<size_t>(n);
            bool cut = false;
            // With 10 bytes to go, a read of 6 leaves 4; a following read of 7 is cut to 4 and the
            // radio goes away. Reaching the count exactly also cuts.
            if (unplugAfter_ >= 0 && static_cast<long>(take) >= unplugAfter_) {
                take = static_cast<size_t>(unplugAfter_);
                cut = true;
            } else if (unplugAfter_ >= 0) {
                unplugAfter_ -= static_cast<long>(take);
            }
            const auto now = Clock::now();
            Chunk c;
            c.bytes.assign(buf, buf + take);
            // Compared at the time of reading, since the host may change its settings before the
            // chunk is due.
            c.matched = HostLineMatches();
            TraceLine(c.matched ? "rx" : "rx-mismatch", c.bytes);
            if (cut) {
                // The counted bytes still arrive, then the power goes: a command
                // they leave unfinished never reaches the memory, and no answer
                // gets out.
                while (!input_.empty()) {
                    // Earlier chunks go first even if they are not due yet, to keep the bytes in
                    // order.
                    Chunk earlier = std::move(input_.front());
                    input_.pop_front();
                    HandleInput(earlier, now);
                }
                HandleInput(c, now);
                Unplug();
                return;
            }
            // A chunk starts on the wire only when the one before it has ended. At 9600 baud, 12
            // bytes on an idle line are due 12.5 ms later.
            const auto start = std::max(now, inputFree_);
            c.due = timing_.enabled ? start + WireTime(take) : now;
            inputFree_ = c.due;
            input_.push_back(std::move(c));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n < 0 && errno == EINTR)
            continue;
        // EIO: the host closed its side.
        HostClosed();
        return;
    }
}

void SimRadio::HostClosed()
{
    TraceLine("host-closed");
    // A reset waits for its answer to be sent. That answer is thrown away below, so the reset is
    // carried out here instead; without this the radio would stay deaf.
    const bool resetWaiting = resetPending_;
    hostOpen_ = false;
    nextHupCheck_ = Clock::now() + kHupPoll;
    if (resetWaiting)
        HardReset(Clock::now());
    writeBuf_.clear();
    output_.clear();
    input_.clear();
    FlushSlaveInput();
}

void SimRadio::FlushSlaveInput()
{
    // Bytes sent to a closed port must not greet the next program that opens it.
    int s = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (s >= 0) {
        // Drops what was sent to the host but not read; for the slave side those bytes are input.
        tcflush(s, TCIFLUSH);
        ::close(s);
    }
}

// The settings are read through the master because both sides of a pseudo-terminal share them.
// Rate, eight data bits and parity must all fit the active settings, not those in the image.
bool SimRadio::HostLineMatches() const
{
    termios t{};
    if (master_ < 0 || tcgetattr(master_, &t) != 0)
        return false;
    // The pty driver never shows PARENB to the master; mark parity shows as
    // CMSPAR together with PARODD, no parity as neither.
    Parity parity = Parity::Other;
    // With only one of the two flags set, parity stays Other, which fits neither setting of the
    // radio.
    const bool cmspar = (t.c_cflag & CMSPAR) != 0;
    const bool parodd = (t.c_cflag & PARODD) != 0;
    if (cmspar && parodd)
        parity = Parity::Mark;
    else if (!cmspar && !parodd)
        parity = Parity::None;
    const bool bits8 = (t.c_cflag & CSIZE) == CS8;
    return SpeedToBaud(cfgetospeed(&t)) == activeBaud_ && bits8 &&
           parity == (activeParity_ ? Parity::Mark : Parity::None);
}

SimRadio::Clock::duration SimRadio::WireTime(size_t bytes) const
{
    if (!timing_.enabled || activeBaud_ <= 0)
        return Clock::duration::zero();
    // Ten bits are counted for each byte, whatever the parity: 96 bytes at 9600 baud take 100 ms.
    // Multiplying before dividing keeps the loss below a microsecond.
    return std::chrono::microseconds(static_cast<long long>(bytes) * 10LL * 1000000LL / activeBaud_);
}

// Does all work due by now and returns when it wants to run again, or the largest time point when
// nothing is waiting. Input comes before output, so an answer without delay leaves in the same
// call.
SimRadio::Clock::time_point SimRadio::Service(Clock::time_point now)
{
    Clock::time_point next = Clock::time_point::max();
    if (!Plugged())
        return next;

    if (!hostOpen_) {
        if (now < nextHupCheck_)
            return nextHupCheck_;
        pollfd p{master_, POLLIN, 0};
        ::poll(&p, 1, 0);
        // A hang-up here means that no program has the slave side open yet.
        if (p.revents & POLLHUP) {
            nextHupCheck_ = now + kHupPoll;
            return nextHupCheck_;
        }
        hostOpen_ = true;
        // Time spent without a host must not count as a busy line.
        inputFree_ = outputFree_ = now;
        TraceLine("host-open");
    }

    while (!input_.empty() && input_.front().due <= now) {
        Chunk c = std::move(input_.front());
        input_.pop_front();
        HandleInput(c, now);
        if (!Plugged())
            return Clock::time_point::max();
    }

    if (!rx_.empty()) {
        const auto hold = commandMode_ ? kCommandHold : kDataHold;
        if (now - lastRx_ >= hold) {
            // In data mode the held bytes turned out to be plain data and are echoed late; in
            // command mode the unfinished command is dropped.
            if (!commandMode_)
                Echo(rx_, now);
            rx_.clear();
        } else {
            next = std::min(next, lastRx_ + hold);
        }
    }

    while (!output_.empty() && output_.front().due <= now) {
        Chunk c = std::move(output_.front());
        output_.pop_front();
        WriteOut(c);
        // The restart comes after the answer is written, so the host still receives it at the old
        // rate.
        if (c.resetAfter)
            HardReset(now);
    }

    if (!input_.empty())
        next = std::min(next, input_.front().due);
    if (!output_.empty())
        next = std::min(next, output_.front().due);
    return next;
}

void SimRadio::HandleInput(Chunk &chunk, Clock::time_point now)
{
    // Between a reset command and the end of the start-up time the radio hears nothing, so these
    // bytes are lost, not kept for later.
    if (resetPending_ || now < deafUntil_)
        return;
    if (!chunk.matched) {
        // The UART framed nothing useful: whatever was half received is lost.
        rx_.clear();
        if (mismatchGarbage_ && !silent_)
            Schedule(Garbage(chunk.bytes.size()), now, false);
        return;
    }
    rx_.insert(rx_.end(), chunk.bytes.begin(), chunk.bytes.end());
    lastRx_ = now;
    Parse(now);
}

// Works through rx_ until it is empty or more bytes are needed. The mode is checked again on each
// round, so a command that arrives together with the enter sequence is still handled as a command.
void SimRadio::Parse(Clock::time_point now)
{
    while (!rx_.empty() && !resetPending_) {
        if (commandMode_) {
            const size_t used = ParseCommand(now);
            // 0 means the command is incomplete: the bytes stay and wait for more, or for the time
            // limit in Service().
            if (used == 0)
                return;
            rx_.erase(rx_.begin(), rx_.begin() + static_cast<long>(std::min(used, rx_.size())));
            continue;
        }
        auto it = std::search(rx_.begin(), rx_.end(), kEnterAt, kEnterAt + kEnterAtLen);
        if (it != rx_.end()) {
            // Data in front of the sequence is still data and goes out before the answer.
            Echo(std::vector<uint8_t>(rx_.begin(), it), now);
            rx_.erase(rx_.begin(), it + kEnterAtLen);
            commandMode_ = true;
            Reply({0xCC, 0x43, 0x4F, 0x4D}, now);
            continue;
        }
        // Hold back a tail that may still become "AT+++\r" with the next bytes.
        size_t keep = std::min(rx_.size(), kEnterAtLen - 1);
        // Finds the longest tail that begins the sequence. For "helloAT+" it tries 5, then 4, and
        // stops at 3: "hello" is echoed and "AT+" is kept.
        while (keep > 0 && !std::equal(rx_.end() - static_cast<long>(keep), rx_.end(), kEnterAt))
            --keep;
        const auto cut = rx_.end() - static_cast<long>(keep);
        Echo(std::vector<uint8_t>(rx_.begin(), cut), now);
        rx_.erase(rx_.begin(), cut);
        return;
    }
    // Whatever followed the reset command in the same batch is dropped.
    if (resetPending_)
        rx_.clear();
}

// Returns how many bytes to remove from rx_, or 0 when more must arrive. Bytes that start no known
// command are dropped singly, so the parser finds the next real start by itself. rx_ must not be
// empty.
size_t SimRadio::ParseCommand(Clock::time_point now)
{
    const size_t n = rx_.size();
    const uint8_t b0 = rx_[0];
    if (b0 == 'A') {
        const size_t have = std::min(n, kEnterAtLen);
        // Compares only what has arrived, so a wrong byte is noticed before the sequence is
        // complete. A full one is answered again although command mode is already on.
        if (!std::equal(rx_.begin(), rx_.begin() + static_cast<long>(have), kEnterAt))
            return 1;
        if (have < kEnterAtLen)
            return 0;
        Reply({0xCC, 0x43, 0x4F, 0x4D}, now);
        return kEnterAtLen;
    }
    if (b0 != 0xCC)
        return 1;
    if (n < 2)
        return 0;
    switch (rx_[1]) {
    case 0xC0: {
        if (n < 4)
            return 0;
        const int addr = rx_[2];
        const int count = rx_[3];
        // 0xFF reads to the end of the memory: the whole image from address 0.
        const int len = count == 0xFF ? RadioImage::Size - addr : std::min(count, RadioImage::Size - addr);
        // The answer repeats the count that was asked for, even when fewer bytes follow: address
        // 0xF0 with count 0x20 returns only the 16 bytes up to the end.
        std::vector<uint8_t> r{0xCC, rx_[2], rx_[3]};
        r.insert(r.end(), image_.bytes.begin() + addr, image_.bytes.begin() + addr + len);
        Reply(std::move(r), now);
        return 4;
    }
    case 0xC1: {
        if (n < 4)
            return 0;
        const int addr = rx_[2];
        const int count = rx_[3];
        // Nothing is stored until all data bytes are there, so a write that stops halfway leaves
        // the memory as it was.
        if (n < static_cast<size_t>(4 + count))
            return 0;
        // Bytes past the end are not stored but still consumed: four bytes at 0xFE change only
        // 0xFE and 0xFF.
        const int len = std::min(count, RadioImage::Size - addr);
        char entry[8];
        // Each complete write is logged with the count from the command, even if it changes
        // nothing.
        std::snprintf(entry, sizeof entry, "%02X:%02X", addr, count);
        writes_.emplace_back(entry);
        bool changed = false;
        for (int i = 0; i < len; ++i) {
            const uint8_t v = rx_[4 + i];
            if (image_.bytes[addr + i] != v) {
                image_.bytes[addr + i] = v;
                changed = true;
            }
        }
        // Writing the same values again causes no new snapshot.
        if (changed)
            ImageChanged();
        // The answer ends with the last data byte received: for a count of 2 that is rx_[5]. A
        // count of 0 has no data and answers 0x00.
        const uint8_t last = count > 0 ? rx_[3 + count] : 0x00;
        Reply({rx_[2], rx_[3], last}, now);
        return static_cast<size_t>(4 + count);
    }
    case 0x41: {
        const size_t have = std::min(n, sizeof kExitAt);
        if (!std::equal(rx_.begin(), rx_.begin() + static_cast<long>(have), kExitAt))
            return 1;
        if (have < sizeof kExitAt)
            return 0;
        // Bytes behind the sequence in the same batch are already treated as data.
        commandMode_ = false;
        Reply({0xCC, 0x44, 0x41, 0x54}, now);
        return sizeof kExitAt;
    }
    case 0xFF:
        commandMode_ = false;
        // Stops all further parsing until the answer is out and HardReset() clears the flag.
        resetPending_ = true;
        Reply({0xCC, 0x44, 0x41, 0x54}, now, true);
        return 2;
    case 0xA4:
        Reply({0xCC, temperature_}, now);
        return 2;
    default:
        return 1;
    }
}

// A silent radio still queues an empty chunk, because the chunk carries the reset mark; dropping
// it would leave the reset waiting.
void SimRadio::Reply(std::vector<uint8_t> bytes, Clock::time_point now, bool resetAfter)
{
    if (silent_)
        bytes.clear();
    else if (garbage_)
        bytes = Garbage(bytes.size());
    const auto delay = timing_.enabled ? std::chrono::microseconds(timing_.processingUs) : std::chrono::microseconds(0);
    Schedule(std::move(bytes), now + delay, resetAfter);
}

// Loss is decided once for the whole piece of data, while corruption changes a single byte in it.
void SimRadio::Echo(std::vector<uint8_t> bytes, Clock::time_point now)
{
    if (bytes.empty() || !echo_ || silent_)
        return;
    std::uniform_int_distribution<int> pct(0, 99);
    // The draw is 0 to 99, so a share of 100 always loses the data and a share of 1 loses it for
    // one value in a hundred.
    if (lossPct_ > 0 && pct(rng_) < lossPct_)
        return;
    if (corruptPct_ > 0 && pct(rng_) < corruptPct_) {
        std::uniform_int_distribution<size_t> at(0, bytes.size() - 1);
        // Zero is left out because XOR with it would not change the byte.
        std::uniform_int_distribution<int> flip(1, 255);
        bytes[at(rng_)] ^= static_cast<uint8_t>(flip(rng_));
    }
    if (garbage_)
        bytes = Garbage(bytes.size());
    // The air delay applies even when wire timing is switched off.
    Schedule(std::move(bytes), now + std::chrono::milliseconds(timing_.airDelayMs), false);
}

void SimRadio::Schedule(std::vector<uint8_t> bytes, Clock::time_point start, bool resetAfter)
{
    // Output never overtakes output queued earlier, so due times do not run backwards within the
    // queue.
    start = std::max(start, outputFree_);
    if (!timing_.enabled) {
        Chunk c;
        c.due = start;
        c.bytes = std::move(bytes);
        c.resetAfter = resetAfter;
        output_.push_back(std::move(c));
        outputFree_ = start;
        return;
    }
    // Pieces of about 5 ms on the wire, so a long reply trickles in as from a UART.
    const size_t piece = std::max<size_t>(1, static_cast<size_t>(activeBaud_ / 10 / 200));
    size_t sent = 0;
    // The body runs once even for no bytes, so that an empty answer still gets its chunk and reset
    // mark.
    do {
        // A piece is 57 bytes at 115200 baud and 4 at 9600. At 1200 the division gives 0, which is
        // raised to 1 so that the loop moves on.
        const size_t take = std::min(piece, bytes.size() - sent);
        Chunk c;
        c.bytes.assign(bytes.begin() + static_cast<long>(sent), bytes.begin() + static_cast<long>(sent + take));
        sent += take;
        // Counted from the start over all bytes so far, so rounding does not add up from piece to
        // piece.
        c.due = start + WireTime(sent);
        // Only the last piece carries the mark; an earlier restart would come in the middle of the
        // answer.
        c.resetAfter = resetAfter && sent == bytes.size();
        output_.push_back(std::move(c));
    } while (sent < bytes.size());
    outputFree_ = output_.back().due;
}

void SimRadio::WriteOut(const Chunk &chunk)
{
    if (chunk.bytes.empty() || !hostOpen_)
        return;
    // Checked when sending, so a host that changed its settings after the command gets noise or
    // nothing.
    if (!HostLineMatches()) {
        TraceLine("tx-mismatch", chunk.bytes);
        // The host listens at another speed or parity: it hears noise or nothing.
        if (mismatchGarbage_ && !silent_) {
            const std::vector<uint8_t> g = Garbage(chunk.bytes.size());
            writeBuf_.insert(writeBuf_.end(), g.begin(), g.end());
            FlushWrites();
        }
        return;
    }
    TraceLine("tx", chunk.bytes);
    writeBuf_.insert(writeBuf_.end(), chunk.bytes.begin(), chunk.bytes.end());
    FlushWrites();
}

// Sends as much as the port takes. The rest stays in writeBuf_, which makes PollEvents() ask for
// POLLOUT and brings the caller back here.
void SimRadio::FlushWrites()
{
    while (!writeBuf_.empty() && master_ >= 0) {
        const ssize_t n = ::write(master_, writeBuf_.data(), writeBuf_.size());
        if (n > 0) {
            writeBuf_.erase(writeBuf_.begin(), writeBuf_.begin() + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A host that never reads must not make us hoard without bound.
            if (writeBuf_.size() > 65536)
                writeBuf_.erase(writeBuf_.begin(), writeBuf_.end() - 65536);
            return;
        }
        // Other errors count as the host having gone; HostClosed() also empties writeBuf_.
        HostClosed();
        return;
    }
}

void SimRadio::HardReset(Clock::time_point now)
{
    TraceLine("hard-reset");
    // Restart from memory: a new rate or parity written earlier applies only now.
    const int baud = image_.Baud();
    // An image without a valid rate code keeps the radio at its present rate.
    activeBaud_ = baud > 0 ? baud : activeBaud_;
    activeParity_ = image_.Parity();
    commandMode_ = false;
    resetPending_ = false;
    rx_.clear();
    // Bytes read before the restart but not yet handled are lost with it.
    input_.clear();
    inputFree_ = outputFree_ = now;
    // A real radio takes a while to start again and hears nothing meanwhile.
    deafUntil_ = now + std::chrono::milliseconds(timing_.startupMs);
}

std::vector<uint8_t> SimRadio::Garbage(size_t n)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> g(n);
    for (auto &b : g) {
        b = static_cast<uint8_t>(byte(rng_));
        if (b == 0xCC)
            b = 0xF0; // never look like the start of a real answer
    }
    return g;
}

void SimRadio::ImageChanged()
{
    SaveImage();
}

// Without an image folder no snapshots are kept. A failed save is reported on stderr and the radio
// carries on with its image in memory.
void SimRadio::SaveImage()
{
    if (imageDir_.empty())
        return;
    std::string error;
    if (!image_.SaveFile(imageDir_ + "/" + name_ + ".prf", &error))
        std::fprintf(stderr, "mirelsim: %s\n", error.c_str());
}

// Shows the active rate and parity, which differ from the image's after a write that still waits
// for a restart.
std::string SimRadio::StartLine() const
{
    char mac[13];
    const auto m = image_.Mac();
    std::snprintf(mac, sizeof mac, "%02x%02x%02x%02x%02x%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
    return "radio " + name_ + " " + LinkPath() + " " + image_.PartNumber() + " " + std::to_string(activeBaud_) + " " +
           (activeParity_ ? "mark" : "none") + " " + mac;
}

std::string SimRadio::Status() const
{
    std::string s = name_ + "(" + image_.PartNumber() + "," + (Plugged() ? "plugged" : "unplugged") + "," +
                    std::to_string(activeBaud_) + "," + (activeParity_ ? "mark" : "none") + "," +
                    (commandMode_ ? "command" : "data");
    if (Plugged())
        s += "," + slavePath_;
    return s + ")";
}

// Colons and dashes are skipped wherever they stand, so "00:50:C2:00:04:D2" and "0050c20004d2" are
// equal. mac is written only after the whole text is accepted.
bool SimRadio::ParseMac(const std::string &text, std::array<uint8_t, 6> *mac)
{
    std::string digits;
    for (char c : text) {
        if (c == ':' || c == '-')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        digits += c;
    }
    if (digits.size() != 12)
        return false;
    for (int i = 0; i < 6; ++i)
        (*mac)[i] = static_cast<uint8_t>(std::stoi(digits.substr(i * 2, 2), nullptr, 16));
    return true;
}

// An FNV-1a hash of the name supplies the last three bytes, so a name gets the same address in
// each run. Only 24 bits of it are used, so different names are not guaranteed different
// addresses.
std::array<uint8_t, 6> SimRadio::MacFromName(const std::string &name)
{
    uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return {0x00, 0x50, 0xC2, static_cast<uint8_t>(h >> 16), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h)};
}
