// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

// Overview text of the point-to-point setup, read from "PointToPointSplash.html".
// Purely informational (its page answers the transitions); owned by the wizard frame.
class PointToPointSplashContent : public QFrame
{
    Q_OBJECT

public:
    explicit PointToPointSplashContent(QWidget *parent = nullptr);
};
