// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The player's own folder, where the game keeps hi.txt when started from the Windows Start menu:
// what the launcher does on Linux, done by the program itself where there is no shell.
#pragma once

#include <QString>

// The folder for the player's table: Keldro in the user's local application data.
QString PlayerFolder();

// Makes `folder` (and its parents), copies `defaultTable` into it as hi.txt unless a hi.txt (or a
// link of that name, even a dangling one) is already there, and makes it the working directory.
// A table already there is never replaced. Returns an empty string, or what went wrong; a missing
// default table is not an error: the game then starts without hi.txt and says so itself.
QString EnterPlayerFolder(const QString& folder, const QString& defaultTable);
