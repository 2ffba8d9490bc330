// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A plain termios client on the host side of a simulated radio's pty, the way
// a serial program would open it; lets the simulator's tests set baud rate and
// parity bits directly. Owned by the test that uses it.
class PtyClient
{
public:
    PtyClient() = default;
    ~PtyClient();
    PtyClient(const PtyClient &) = delete;
    PtyClient &operator=(const PtyClient &) = delete;

    bool Open(const QString &path, int baud, bool markParity, QString *error = nullptr);
    // Mark parity sets CMSPAR|PARODD|PARENB as a serial library does; off clears all three.
    bool SetLine(int baud, bool markParity);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    bool Write(const QByteArray &data);
    // Collects bytes until `count` arrived or `timeoutMs` passed.
    QByteArray Read(int count, int timeoutMs);
    QByteArray Exchange(const QByteArray &data, int replyLength, int timeoutMs = 5000);
    // True once the other side went away (read error or hang-up).
    bool WaitHangup(int timeoutMs);

private:
    int fd_ = -1;
};
