// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LogRoute.h"
#include "portwise_export.h"

#include <QLoggingCategory>

// The logging categories of the serial transport, the query engine and the radio model.
PORTWISE_EXPORT const QLoggingCategory &lcPort();
PORTWISE_EXPORT const QLoggingCategory &lcQuery();
PORTWISE_EXPORT const QLoggingCategory &lcRadio();
