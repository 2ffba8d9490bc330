// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimRadio.h"

#include <memory>
#include <string>
#include <vector>

// Runs the simulated radios: creates them from their --radio descriptions,
// drives them and the control channels (stdin and a Unix socket in the folder)
// from one poll loop, and answers control commands. Owned by main.
class Simulator
{
public:
    struct Options
    {
        std::string dir;
        std::string imageDir;
        SimRadio::Timing timing;
        std::vector<std::string> radios;
        bool exitOnEof = false; // stdin closing ends the run (the harness's parent died)
    };

    ~Simulator();

    bool Setup(const Options &options, std::string *error);
    // Runs until `quit` or a termination signal; returns the exit status.
    int Run();
    // One control command; the answer is one line starting "ok" or "error".
    std::string Execute(const std::string &line);

    static std::string DefaultDir();
    static std::string SocketPath(const std::string &dir);
    static bool ValidName(const std::string &name);

private:
    struct Client
    {
        int fd = -1;
        std::string in;
        std::string out;
    };

    bool AddRadio(const std::string &spec, std::string *error);
    SimRadio *Find(const std::string &name);
    bool OpenControl(std::string *error);
    void AcceptClient();
    void ReadClient(Client &c);
    void ReadStdin();
    void Shutdown();

    Options options_;
    std::vector<std::unique_ptr<SimRadio>> radios_;
    int listen_ = -1;
    std::vector<Client> clients_;
    std::string stdinBuf_;
    bool stdinOpen_ = true;
    bool quit_ = false;
    bool shutDown_ = false;
};
