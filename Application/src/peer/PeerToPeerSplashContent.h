// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

// Overview text of the peer-to-peer setup, read from "PeerToPeerSplash.html".
// Purely informational (its page answers the transitions); owned by the wizard frame.
class PeerToPeerSplashContent : public QFrame
{
    Q_OBJECT

public:
    explicit PeerToPeerSplashContent(QWidget *parent = nullptr);
};
