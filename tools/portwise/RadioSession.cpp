#include "RadioSession.h"

#include "DeviceFactory.h"
#include "Interruption.h"
#include "MirelDevice.h"
#include "Output.h"
#include "PortwiseApplication.h"
#include "Preferences.h"
#include "QueryDevice.h"
#include "SearchManager.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

RadioSession::RadioSession(Output &output, bool verbose, QObject *parent)
    : QObject(parent), m_output(output), m_verbose(verbose)
{
}

RadioSession::~RadioSession()
{
    m_radios.clear();
    if (m_manager) {
        m_manager->CloseAll();
        delete m_manager;
    }
}

QStringList RadioSession::PortsToSearch(const QStringList &requested)
{
    if (!requested.isEmpty()) {
        for (const QString &port : requested)
            Preferences::Instance().AddExtraPort(port);
        return requested;
    }
    const QStringList ignored = Preferences::Instance().IgnoredPorts();
    QStringList ports;
    for (const QString &port : SerialSettings::AvailableSerialPorts())
        if (!ignored.contains(port) && !ports.contains(port))
            ports << port;
    return ports;
}

int RadioSession::DefaultSearchTimeout(int portCount)
{
    // A port without a radio is tried at eight rates without and with parity, then
    // again with resets: 32 attempts, each bounded by the reply timeout.
    const int perAttempt = Preferences::Instance().CommTimeout() + 600;
    return qMax(1, portCount) * 34 * perAttempt + 10000;
}

bool RadioSession::WaitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(20);
    bool told = false;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&]() {
        if (Interruption::Requested() && Interruption::Held() && !told) {
            std::fprintf(stderr, "portwise: interrupted; finishing the write first so the radio is not left "
                                 "half-written\n");
            told = true;
        }
        const bool interrupted = Interruption::Requested() && !Interruption::Held();
        if (done() || PortwiseApplication::HasError() || interrupted || clock.elapsed() >= ms)
            loop.quit();
    });
    tick.start();
    if (!done() && !PortwiseApplication::HasError())
        loop.exec();
    return done() && !PortwiseApplication::HasError();
}

RadioSession::Radio *RadioSession::RadioOn(const QString &port)
{
    for (Radio &radio : m_radios)
        if (radio.port == port)
            return &radio;
    return nullptr;
}

void RadioSession::OnFound(QueryDevice *query)
{
    if (!query)
        return;
    const QString port = QString::fromStdString(query->PortName());
    if (RadioOn(port))
        return;
    std::unique_ptr<Device> made(DeviceFactory::Get().CreateDevice(query->DevicePtr()->Memory()));
    auto *device = dynamic_cast<MirelDevice *>(made.get());
    if (!device) {
        const QString family = QString::fromStdString(MirelDevice::Family(query->DevicePtr()->Memory()));
        m_problems << QStringLiteral("%1: a radio answered, but its model ('%2') is not supported").arg(port, family);
        m_output.Progress(m_problems.last());
        return;
    }
    made.release();
    Radio radio;
    radio.port = port;
    radio.query = query;
    radio.found = query->FoundSettings();
    device->SerialSets(radio.found);
    radio.device.reset(device);
    m_output.Progress(QStringLiteral("%1: found %2").arg(port, QString::fromStdString(device->Identity())));
    m_radios.push_back(std::move(radio));
}

bool RadioSession::Search(const QStringList &ports, int timeoutMs, int untilFound)
{
    if (!m_manager) {
        // Created after the requested ports were added, so they count as present.
        m_manager = new SearchManager();
        m_manager->Trace(m_verbose);
        connect(m_manager, QOverload<QueryDevice *>::of(&SearchManager::DeviceFound), this, &RadioSession::OnFound);
        connect(m_manager, &SearchManager::SearchComplete, this, [this]() { m_complete = true; });
        connect(m_manager,
                QOverload<std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds>::of(
                    &SearchManager::DeviceNotFound),
                this, [this](std::string port, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds) {
                    m_problems << QStringLiteral("%1: no radio answered").arg(QString::fromStdString(port));
                });
        connect(m_manager,
                QOverload<std::string, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds>::of(
                    &SearchManager::DeviceReset),
                this, [this](std::string port, std::ostringstream &, std::ostringstream &, std::chrono::milliseconds) {
                    m_output.Progress(QStringLiteral("%1: no answer at any rate, trying a reset")
                                          .arg(QString::fromStdString(port)));
                });
        connect(m_manager, QOverload<SerialSettings>::of(&SearchManager::DeviceError), this, [this](SerialSettings settings) {
            m_problems << QStringLiteral("%1: the port cannot be used").arg(QString::fromStdString(settings.PortName()));
        });
        // A radio that answered once and then went quiet ends its port's search; the
        // manager does not go on to the next port by itself then.
        connect(m_manager, QOverload<QueryDevice *, SerialSettings &>::of(&SearchManager::DeviceLost), this, [this](QueryDevice *query, SerialSettings &) {
            const QString port = query ? QString::fromStdString(query->PortName()) : QString();
            m_problems << QStringLiteral("%1: the radio answered once, then stopped answering").arg(port);
            m_output.Progress(m_problems.last());
            m_lost << port;
            m_manager->SearchNext();
        });
        connect(m_manager, &SearchManager::DeviceOpened, this, [this](SerialSettings settings) {
            if (m_verbose)
                m_output.Progress(QStringLiteral("%1: trying %2 baud%3")
                                      .arg(QString::fromStdString(settings.PortName()))
                                      .arg(settings.Baud())
                                      .arg(settings.Parity() == QSerialPort::MarkParity ? " (mark parity)" : ""));
        });
    }

    const QList<QString> present = SerialSettings::AvailableSerialPorts();
    for (const QString &port : ports)
        if (!present.contains(port))
            m_problems << QStringLiteral("%1: no such port").arg(port);

    m_complete = false;
    m_lost.clear();
    m_manager->SetSearchPorts(ports);
    m_output.Progress(QStringLiteral("searching %1 ...").arg(ports.join(", ")));
    m_manager->SearchAll();
    const size_t before = m_radios.size();
    const bool ended = WaitUntil(
        [&]() {
            if (m_complete || (untilFound > 0 && m_radios.size() - before >= static_cast<size_t>(untilFound)))
                return true;
            // Every port has an outcome when the lost ones are counted too.
            return !m_lost.isEmpty() && m_manager->FoundCount() + m_manager->ErrorCount() + m_lost.size() >= ports.size();
        },
        timeoutMs);
    return ended;
}
