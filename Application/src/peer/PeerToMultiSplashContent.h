// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

// Overview text of the peer-to-multipeer setup, read from "PeerToMultiSplash.html".
// Purely informational (its page answers the transitions); owned by the wizard frame.
class PeerToMultiSplashContent : public QFrame
{
    Q_OBJECT

public:
    explicit PeerToMultiSplashContent(QWidget *parent = nullptr);
};
