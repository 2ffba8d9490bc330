// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RadioImage.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

// One simulated radio on its own pseudo-terminal: the symbolic link that names
// it, the UART whose line settings must match the host's, command mode with
// reads, writes and resets of its image, the remote echo of data, and the
// faults a test can switch on. Owned by the Simulator, driven by its poll loop.
class SimRadio
{
public:
    using Clock = std::chrono::steady_clock;

    struct Timing
    {
        bool enabled = true;
        int airDelayMs = 20;     // round trip over the air for echoed data
        int processingUs = 2000; // time the radio takes before it answers
        int startupMs = 250;     // starting up after a hard reset: hears nothing meanwhile
    };

    SimRadio(std::string name, const RadioImage &image, std::string dir, std::string imageDir, const Timing &timing);
    ~SimRadio();
    SimRadio(const SimRadio &) = delete;
    SimRadio &operator=(const SimRadio &) = delete;

    // Keys of --radio and `set` other than the image-building ones handled by the caller.
    bool Set(const std::string &key, const std::string &value, std::string *error);

    bool Plug(std::string *error);
    void Unplug();
    void UnplugAfter(long bytes) { unplugAfter_ = bytes; }
    bool Plugged() const { return master_ >= 0; }

    // Poll-loop hooks: the descriptor to watch (-1: none) and the events wanted.
    int PollFd() const;
    short PollEvents() const;
    void OnEvents(short revents);
    // Does everything that is due; returns when it next needs to run.
    Clock::time_point Service(Clock::time_point now);

    const std::string &Name() const { return name_; }
    std::string LinkPath() const { return dir_ + "/" + name_; }
    const RadioImage &Image() const { return image_; }
    // Replaces the image, as a power cycle with a new memory would.
    void SetImage(const RadioImage &image);
    // Every write command received since start: "AA:NN" (hex address and count), oldest first.
    const std::vector<std::string> &Writes() const { return writes_; }
    std::string StartLine() const;
    std::string Status() const;
    void SaveImage();

    // Every byte in and out, on stderr.
    static void SetTrace(bool on) { trace_ = on; }

    static bool ParseMac(const std::string &text, std::array<uint8_t, 6> *mac);
    static std::array<uint8_t, 6> MacFromName(const std::string &name);

private:
    struct Chunk
    {
        Clock::time_point due;
        std::vector<uint8_t> bytes;
        bool matched = true;     // input only: the host's line settings matched
        bool resetAfter = false; // output only: hard reset once written
    };
    enum class Parity { None, Mark, Other };

    bool HostLineMatches() const;
    void PowerUp();
    void HostClosed();
    void FlushSlaveInput();
    void ReadHost();
    void HandleInput(Chunk &chunk, Clock::time_point now);
    void Parse(Clock::time_point now);
    size_t ParseCommand(Clock::time_point now);
    void Reply(std::vector<uint8_t> bytes, Clock::time_point now, bool resetAfter = false);
    void Echo(std::vector<uint8_t> bytes, Clock::time_point now);
    void Schedule(std::vector<uint8_t> bytes, Clock::time_point start, bool resetAfter);
    void WriteOut(const Chunk &chunk);
    void FlushWrites();
    void HardReset(Clock::time_point now);
    void ImageChanged();
    void TraceLine(const char *what, const std::vector<uint8_t> &bytes = {}) const;
    Clock::duration WireTime(size_t bytes) const;
    std::vector<uint8_t> Garbage(size_t n);

    std::string name_;
    RadioImage image_;
    std::string dir_;
    std::string imageDir_;
    Timing timing_;

    int master_ = -1;
    std::string slavePath_;
    bool hostOpen_ = false;
    Clock::time_point nextHupCheck_{};

    int activeBaud_ = 115200;
    bool activeParity_ = false;
    bool commandMode_ = false;
    bool resetPending_ = false;
    Clock::time_point deafUntil_{};

    std::vector<uint8_t> rx_;
    Clock::time_point lastRx_{};
    std::deque<Chunk> input_;
    Clock::time_point inputFree_{};
    std::deque<Chunk> output_;
    Clock::time_point outputFree_{};
    std::vector<uint8_t> writeBuf_;

    std::vector<std::string> writes_;
    long unplugAfter_ = -1;
    bool echo_ = true;
    int lossPct_ = 0;
    int corruptPct_ = 0;
    bool garbage_ = false;
    bool silent_ = false;
    bool mismatchGarbage_ = false;
    uint8_t temperature_ = 0x19;
    std::mt19937 rng_;
    static bool trace_;
};
