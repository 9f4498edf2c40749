# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The game's catalogues, translations/keldro_<language>.ts, built into the widget layer's
# resources as :/i18n/keldro_<language>.qm: qt_add_translations in its two steps, since the
# English catalogue is made by lupdate -pluralonly and the catalogues go into a static library.
# The English catalogue holds only the plural forms: every other English text is its own source. `cmake --build <dir> --target update_translations`
# runs lupdate over every source that holds a text, the forms included (docs/translators.md).
set(KELDRO_LANGUAGES de fr)
list(TRANSFORM KELDRO_LANGUAGES REPLACE "(.+)" "translations/keldro_\\1.ts"
     OUTPUT_VARIABLE KELDRO_TS_FILES)
set(KELDRO_PLURALS_TS_FILE translations/keldro_en.ts)

# The texts are in the widget layer, the forms, and as keys in the plain parts.
get_target_property(KELDRO_TR_SOURCES keldro_core SOURCES)
list(APPEND KELDRO_TR_SOURCES ${KELDRO_PLAIN_SOURCES} ${KELDRO_PLAIN_HEADERS}
     resources/keldro.ui resources/highscores.ui)
list(FILTER KELDRO_TR_SOURCES EXCLUDE REGEX "\\$<")
list(TRANSFORM KELDRO_TR_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
set(KELDRO_LUPDATE_OPTIONS -locations none -no-obsolete)
qt_add_lupdate(keldro_core TS_FILES ${KELDRO_TS_FILES} SOURCES ${KELDRO_TR_SOURCES}
               OPTIONS ${KELDRO_LUPDATE_OPTIONS})
# A target of its own, as qt_add_lupdate makes one per target.
qt_add_lupdate(keldro TS_FILES ${KELDRO_PLURALS_TS_FILE} SOURCES ${KELDRO_TR_SOURCES}
               OPTIONS ${KELDRO_LUPDATE_OPTIONS} -pluralonly)

# An unfinished entry is never shown: the English source stands in for it.
qt_add_lrelease(keldro_core TS_FILES ${KELDRO_TS_FILES} ${KELDRO_PLURALS_TS_FILE}
                OPTIONS -nounfinished -silent QM_FILES_OUTPUT_VARIABLE KELDRO_QM_FILES)
# Named "keldro_i18n" for Q_INIT_RESOURCE.
qt_add_resources(keldro_core keldro_i18n PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR}
                 FILES ${KELDRO_QM_FILES})

# The sources lupdate reads, for the check that the catalogues are complete (tests/translations).
list(JOIN KELDRO_TR_SOURCES "\n" sources)
set(KELDRO_TR_SOURCES_FILE ${CMAKE_CURRENT_BINARY_DIR}/translated_sources.txt)
file(CONFIGURE OUTPUT ${KELDRO_TR_SOURCES_FILE} CONTENT "${sources}\n")
