// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator seen through QSerialPort, the way Tunewright's port manager
// opens it: a symbolic link as port name, baud-rate and parity changes on an
// open port.

#include "SimHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>

#include <gtest/gtest.h>
#include <termios.h>

namespace {

const QByteArray kEnterAt = QByteArray::fromHex("41542b2b2b0d");
const QByteArray kCom = QByteArray::fromHex("cc434f4d");
const int kQuietMs = 300;

QByteArray Exchange(QSerialPort &port, const QByteArray &data, int replyLength, int timeoutMs = 5000)
{
    port.write(data);
    port.waitForBytesWritten(1000);
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    while (reply.size() < replyLength && clock.elapsed() < timeoutMs) {
        if (port.bytesAvailable() > 0 || port.waitForReadyRead(static_cast<int>(timeoutMs - clock.elapsed())))
            reply += port.readAll();
    }
    return reply;
}

// What the port manager does when it applies no parity: Qt leaves the mark
// bits behind, so they are cleared by hand.
void ClearMarkBits(QSerialPort &port)
{
    termios t{};
    ASSERT_EQ(tcgetattr(port.handle(), &t), 0);
    t.c_cflag &= ~(CMSPAR | PARODD);
    ASSERT_EQ(tcsetattr(port.handle(), TCSANOW, &t), 0);
}

TEST(SerialPortTest, MarkParityThenNoneAgainOnOneOpenPort)
{
    SimHarness sim;
    SimHarness::Radio r;
    r.name = "radio1";
    QString error;
    ASSERT_TRUE(sim.Start({r}, {"--no-timing"}, &error)) << error.toStdString();

    QSerialPort port(sim.PortPath("radio1"));
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
    port.setBaudRate(57600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    EXPECT_TRUE(Exchange(port, kEnterAt, 4, kQuietMs).isEmpty());

    ASSERT_TRUE(port.setBaudRate(115200));
    ASSERT_TRUE(port.setParity(QSerialPort::MarkParity));
    EXPECT_TRUE(Exchange(port, kEnterAt, 4, kQuietMs).isEmpty());

    ASSERT_TRUE(port.setParity(QSerialPort::NoParity));
    ClearMarkBits(port);
    EXPECT_EQ(Exchange(port, kEnterAt, 4).toHex(), kCom.toHex());
}

// Bytes 0xFF must arrive once each at mark parity (no parity-error marking).
TEST(SerialPortTest, MarkParityRadioImageReadsExactly)
{
    SimHarness sim;
    SimHarness::Radio r;
    r.name = "radio1";
    r.model = "WN318";
    r.baud = 9600;
    r.parity = true;
    QString error;
    ASSERT_TRUE(sim.Start({r}, {"--no-timing"}, &error)) << error.toStdString();
    const QByteArray image = sim.Image("radio1");
    ASSERT_EQ(image.size(), 256);
    ASSERT_TRUE(image.contains('\xff'));

    QSerialPort port(sim.PortPath("radio1"));
    port.setBaudRate(9600);
    port.setParity(QSerialPort::MarkParity);
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
    ASSERT_EQ(Exchange(port, kEnterAt, 4).toHex(), kCom.toHex());
    const QByteArray first = Exchange(port, QByteArray::fromHex("ccc00080"), 131);
    const QByteArray second = Exchange(port, QByteArray::fromHex("ccc08080"), 131);
    EXPECT_EQ(first.mid(3) + second.mid(3), image);
    EXPECT_EQ(first.left(3).toHex(), QByteArray("cc0080"));
    EXPECT_EQ(second.left(3).toHex(), QByteArray("cc8080"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
