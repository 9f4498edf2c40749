// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The plain parts word nothing for the player themselves: a message they return is a key, its
// English text marked for the catalogue with QT_TRANSLATE_NOOP, which the widget layer
// translates with QCoreApplication::translate(context, key). Without Qt the mark is the text.
#pragma once

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
