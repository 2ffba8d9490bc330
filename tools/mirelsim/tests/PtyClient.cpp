// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyClient.h"

#include <QElapsedTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Rates outside this table map to B0, which termios defines as hanging up the line; SetLine
// therefore treats B0 as a refusal and applies nothing.
speed_t ToSpeed(int baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        return B0;
    }
}

} // namespace

PtyClient::~PtyClient()
{
    Close();
}

// Can be called on an open client: the old descriptor is closed first. On failure the client ends
// up closed, even when the device opened and only the line settings were refused.
bool PtyClient::Open(const QString &path, int baud, bool markParity, QString *error)
{
    Close();
    fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        if (error)
            *error = path + ": " + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!SetLine(baud, markParity)) {
        if (error)
            *error = path + ": cannot apply line settings";
        Close();
        return false;
    }
    return true;
}

bool PtyClient::SetLine(int baud, bool markParity)
{
    termios t{};
    if (fd_ < 0 || tcgetattr(fd_, &t) != 0)
        return false;
    cfmakeraw(&t);
    // cfmakeraw has already switched to 8 data bits and cleared PARENB. CLOCAL ignores the modem
    // lines and CREAD enables the receiver.
    t.c_cflag |= CLOCAL | CREAD;
    if (markParity)
        t.c_cflag |= PARENB | PARODD | CMSPAR;
    else
        t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    const speed_t s = ToSpeed(baud);
    if (s == B0)
        return false;
    cfsetispeed(&t, s);
    cfsetospeed(&t, s);
    return tcsetattr(fd_, TCSANOW, &t) == 0;
}

void PtyClient::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// Loops because a non-blocking write may take only part of the data; true means that the kernel
// accepted every byte, not that the other side has read it.
bool PtyClient::Write(const QByteArray &data)
{
    int done = 0;
    while (fd_ >= 0 && done < data.size()) {
        const ssize_t n = ::write(fd_, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 1000);
            continue;
        }
        return false;
    }
    return fd_ >= 0;
}

// Returns whatever arrived, so a result shorter than count means a timeout, a closed port or a
// read error.
QByteArray PtyClient::Read(int count, int timeoutMs)
{
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (fd_ >= 0 && out.size() < count) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            break;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        char buf[1024];
        // Never asks for more than is still missing, so surplus bytes stay queued for the next
        // Read. With count 131 and 100 bytes collected, it asks for 31.
        const ssize_t n = ::read(fd_, buf, static_cast<size_t>(qMin<int>(sizeof buf, count - out.size())));
        if (n > 0)
            out.append(buf, static_cast<int>(n));
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    return out;
}

QByteArray PtyClient::Exchange(const QByteArray &data, int replyLength, int timeoutMs)
{
    if (!Write(data))
        return QByteArray();
    return Read(replyLength, timeoutMs);
}

// Bytes that arrive while waiting are read and thrown away, so collect any expected reply with
// Read beforehand.
bool PtyClient::WaitHangup(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (fd_ >= 0 && clock.elapsed() < timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(timeoutMs - clock.elapsed())) <= 0)
            continue;
        if (p.revents & (POLLHUP | POLLERR))
            return true;
        char buf[256];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return true;
    }
    return false;
}
