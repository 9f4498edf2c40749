; SPDX-License-Identifier: GPL-3.0-or-later
; Copyright (C) 2026 The Keldro developers
; The installer's and the uninstaller's own texts in its three languages (UTF-8; NSIS's pages
; bring their own). $0 is the folder of an earlier install, $1 why it could not be removed.

LangString RunKeldro ${LANG_ENGLISH} "Run Keldro"
LangString RunKeldro ${LANG_GERMAN} "Keldro starten"
LangString RunKeldro ${LANG_FRENCH} "Lancer Keldro"

LangString TablesStay ${LANG_ENGLISH} "Keldro will be removed from your computer. Your high-score \
table in %LOCALAPPDATA%\Keldro stays, as do every other player's."
LangString TablesStay ${LANG_GERMAN} "Keldro wird von Ihrem Computer entfernt. Ihre Bestenliste \
in %LOCALAPPDATA%\Keldro bleibt erhalten, ebenso die aller anderen Spieler."
LangString TablesStay ${LANG_FRENCH} "Keldro va être supprimé de votre ordinateur. Votre liste \
des meilleurs scores dans %LOCALAPPDATA%\Keldro est conservée, comme celles des autres joueurs."

LangString GameRuns ${LANG_ENGLISH} "Keldro is running. Close Keldro, then choose Retry."
LangString GameRuns ${LANG_GERMAN} "Keldro wird ausgeführt. Schließen Sie Keldro, und wählen Sie \
dann Wiederholen."
LangString GameRuns ${LANG_FRENCH} "Keldro est en cours d'exécution. Fermez Keldro, puis \
choisissez Réessayer."

LangString RemovingEarlier ${LANG_ENGLISH} "Removing the earlier Keldro from $0"
LangString RemovingEarlier ${LANG_GERMAN} "Das frühere Keldro wird aus $0 entfernt"
LangString RemovingEarlier ${LANG_FRENCH} "Suppression de l'ancien Keldro de $0"

LangString NoUninstaller ${LANG_ENGLISH} "no uninstaller"
LangString NoUninstaller ${LANG_GERMAN} "kein Deinstallationsprogramm"
LangString NoUninstaller ${LANG_FRENCH} "pas de programme de désinstallation"

LangString NotStarted ${LANG_ENGLISH} "not started"
LangString NotStarted ${LANG_GERMAN} "nicht gestartet"
LangString NotStarted ${LANG_FRENCH} "non lancé"

LangString EarlierStays ${LANG_ENGLISH} "The Keldro installed in $0 could not be removed ($1). \
Nothing was installed."
LangString EarlierStays ${LANG_GERMAN} "Das in $0 installierte Keldro konnte nicht entfernt \
werden ($1). Es wurde nichts installiert."
LangString EarlierStays ${LANG_FRENCH} "Le Keldro installé dans $0 n'a pas pu être supprimé \
($1). Rien n'a été installé."

LangString EntryComment ${LANG_ENGLISH} "Keldro, a puzzle game"
LangString EntryComment ${LANG_GERMAN} "Keldro, ein Denkspiel"
LangString EntryComment ${LANG_FRENCH} "Keldro, un jeu de réflexion"

LangString DesktopShortcut ${LANG_ENGLISH} "Desktop shortcut"
LangString DesktopShortcut ${LANG_GERMAN} "Verknüpfung auf dem Desktop"
LangString DesktopShortcut ${LANG_FRENCH} "Raccourci sur le bureau"

LangString GameSectionText ${LANG_ENGLISH} "The game, its default high-score table and its \
Start-menu entry. Each player's own table is kept in their %LOCALAPPDATA%\Keldro."
LangString GameSectionText ${LANG_GERMAN} "Das Spiel, seine Standard-Bestenliste und sein \
Eintrag im Startmenü. Jeder Spieler behält seine eigene Liste in seinem %LOCALAPPDATA%\Keldro."
LangString GameSectionText ${LANG_FRENCH} "Le jeu, sa liste des meilleurs scores par défaut et \
son entrée du menu Démarrer. Chaque joueur garde sa propre liste dans son %LOCALAPPDATA%\Keldro."

LangString DesktopSectionText ${LANG_ENGLISH} "A shortcut on the desktop that starts the game."
LangString DesktopSectionText ${LANG_GERMAN} "Eine Verknüpfung auf dem Desktop, die das Spiel \
startet."
LangString DesktopSectionText ${LANG_FRENCH} "Un raccourci sur le bureau qui lance le jeu."
