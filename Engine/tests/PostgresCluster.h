// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A private PostgreSQL server for one test program: a new cluster in a temporary folder,
// listening only on a Unix socket in that folder, removed again afterwards. As root the
// server runs as the "postgres" user, which PostgreSQL insists on.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

// Brings up a throwaway database server in the constructor and stops it in the destructor, so a
// test needs to hold just one object. The constructor finds the programs, prepares the folder,
// picks a port, then runs initdb, starts the server and creates the database. The first step that
// fails stores its message and returns, so callers check Ready() and read Error() before they use
// Url(). External programs go through Run(), which relies on the program folder and the root flag
// being settled first. Start() and Stop() keep the same data folder and port, so a test can also
// interrupt the server and bring it back.
class PostgresCluster
{
public:
    PostgresCluster()
    {
        m_dir.setAutoRemove(true);
        m_bin = FindBin();
        if (m_bin.isEmpty()) {
            m_error = "no PostgreSQL server programs (initdb, pg_ctl) under /usr/lib/postgresql: install postgresql";
            return;
        }
        if (!m_dir.isValid()) {
            m_error = "cannot make a temporary folder";
            return;
        }
        // QTemporaryDir creates a folder only its owner can enter. Read and execute permission for
        // the others lets a different account reach the socket inside.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther |
                                                QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        QDir(m_dir.path()).mkpath("data");
        QDir(m_dir.path()).mkpath("socket");
        if (::geteuid() == 0) {
            const passwd *pw = ::getpwnam("postgres");
            if (!pw) {
                m_error = "running as root and there is no postgres user to run the server";
                return;
            }
            // chown does not descend into folders, so each one is handed over separately, before
            // initdb writes there as the postgres user.
            for (const char *sub : {"", "/data", "/socket"}) {
                if (::chown(QFile::encodeName(m_dir.path() + sub).constData(), pw->pw_uid, pw->pw_gid) != 0) {
                    m_error = "cannot hand the cluster folder to the postgres user";
                    return;
                }
            }
            // From here on Run() goes through runuser, so this has to be set before initdb.
            m_asRoot = true;
        }
        m_port = FreePort();
        QString out;
        // "trust" asks for no password, which matches the connection string, as that carries none.
        if (!Run("initdb", {"-D", DataDir(), "-A", "trust", "-U", "postgres", "--no-sync"}, out)) {
            m_error = "initdb failed: " + out;
            return;
        }
        if (!Start()) {
            m_error = "the server did not start: " + m_lastOutput;
            return;
        }
        if (!Run("createdb", {"-h", SocketDir(), "-p", QString::number(m_port), "-U", "postgres", "radios"}, out)) {
            m_error = "createdb failed: " + out;
            return;
        }
        // Set last, so every early return leaves the object not ready. If createdb fails,
        // m_running is still true and the destructor stops the server.
        m_ready = true;
    }

    // The body runs before the members are destroyed, so the server is down before m_dir deletes
    // its files.
    ~PostgresCluster()
    {
        if (m_running)
            Stop();
    }

    bool Ready() const { return m_ready; }
    QString Error() const { return m_error; }
    // The connection string of the test database.
    QString Url() const
    {
        // The host parameter takes precedence over "localhost", and a value starting with a slash
        // means a socket folder. The port still matters because it is part of the socket file's
        // name.
        return QString("postgresql://postgres@localhost:%1/radios?host=%2").arg(m_port).arg(SocketDir());
    }
    int Port() const { return m_port; }
    QString SocketDir() const { return m_dir.path() + "/socket"; }

    bool Start()
    {
        QString out;
        // An empty listen_addresses turns TCP off. Without fsync a crash of the machine could
        // damage the data, which does not matter for a cluster that is thrown away.
        const QString options = QString("-k %1 -p %2 -c listen_addresses='' -c fsync=off").arg(SocketDir()).arg(m_port);
        // -w waits until the server accepts connections, so createdb can follow at once. -l sends
        // the server's output to a file instead of the pipe Run() reads.
        m_running =
            Run("pg_ctl", {"-D", DataDir(), "-o", options, "-l", m_dir.path() + "/server.log", "-w", "start"}, out);
        m_lastOutput = out;
        return m_running;
    }
    // "fast" disconnects open clients instead of waiting for them to leave. After a failed stop
    // m_running stays true, so the destructor tries again.
    bool Stop()
    {
        QString out;
        const bool ok = Run("pg_ctl", {"-D", DataDir(), "-m", "fast", "-w", "stop"}, out);
        m_running = !ok;
        return ok;
    }

private:
    QString DataDir() const { return m_dir.path() + "/data"; }

    static QString FindBin()
    {
        const QStringList versions =
            QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // Goes backwards through the name order: with 15 and 16 installed, 16 is tried first. A
        // folder lacking either server program is passed over.
        for (auto it = versions.rbegin(); it != versions.rend(); ++it) {
            const QString bin = "/usr/lib/postgresql/" + *it + "/bin";
            if (QFile::exists(bin + "/initdb") && QFile::exists(bin + "/pg_ctl"))
                return bin;
        }
        return QString();
    }

    static int FreePort()
    {
        // The server listens on a socket file named after the port; a port free on the
        // loopback keeps the name unique among servers of this machine.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at zero, which makes the kernel choose a free one on bind; getsockname
        // then reads back which.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        int port = 0;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        if (fd >= 0)
            ::close(fd);
        // The fixed number is used only if the socket, the bind or the lookup failed.
        return port > 0 ? port : 54329;
    }

    bool Run(const QString &program, const QStringList &args, QString &output)
    {
        QProcess p;
        // Error text arrives in the same output, so it ends up in the messages the constructor
        // builds.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // The postgres user may have no access to the caller's current folder, but it can enter
        // this one.
        p.setWorkingDirectory(m_dir.path());
        if (m_asRoot)
            p.start("runuser", QStringList{"-u", "postgres", "--", m_bin + "/" + program} + args);
        else
            p.start(m_bin + "/" + program, args);
        // False comes after 60 seconds and also when the program could not be started; both give
        // the same message.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            output = program + " did not finish";
            return false;
        }
        output = QString::fromLocal8Bit(p.readAll()).trimmed();
        // The exit code means something only after a normal exit, so a crashed program counts as
        // failed whatever its code.
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_error;
    QString m_lastOutput;
    int m_port = 0;
    bool m_asRoot = false;
    bool m_running = false;
    bool m_ready = false;
};
