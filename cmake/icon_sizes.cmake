# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
#
# The sizes, in pixels, of the icon's images (resources/icons/keldro-<N>.png and the sizes inside
# resources/keldro.ico), smallest first. The program's resources, the window icon, the installed
# hicolor folders, the icon maker and the checks of all of them take their list from here.
set(KELDRO_ICON_SIZES 16 32 48 64 128 256)
