// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every error type of the general namespace, for code that throws or catches several.
#include "AccessingNullPtrError.h"
#include "ArchiveError.h"
#include "BadAllocException.h"
#include "BadCastException.h"
#include "BadRefCount.h"
#include "ErrorType.h"
#include "FluxorError.h"
#include "FluxorTableError.h"
#include "IndexOutOfBoundsError.h"
#include "MatchNotFoundError.h"
#include "MessageException.h"
#include "SizeError.h"
#include "StateError.h"
#include "SystemError.h"
#include "TransformException.h"
#include "TransitionTableError.h"
#include "UnImplementedError.h"
#include "UnhandledEvent.h"
#include "UnknownDataTypeError.h"
