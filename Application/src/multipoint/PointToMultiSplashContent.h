// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

// Overview text of the point-to-multipoint setup, read from "PointToMultipointSplash.html".
// Purely informational (its page answers the transitions); owned by the wizard frame.
class PointToMultiSplashContent : public QFrame
{
    Q_OBJECT

public:
    explicit PointToMultiSplashContent(QWidget *parent = nullptr);
};
