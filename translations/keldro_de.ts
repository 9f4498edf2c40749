<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ErrorReport</name>
    <message>
        <source>Press OK to ignore and risk data corruption.</source>
        <translation>Drücken Sie OK, um den Fehler zu übergehen und beschädigte Daten in Kauf zu nehmen.</translation>
    </message>
    <message>
        <source>Press Abort to kill the program.</source>
        <translation>Drücken Sie Abbrechen, um das Programm sofort zu beenden.</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>PlayerFolder</name>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2</source>
        <translation>%1 kann nicht nach %2 kopiert werden</translation>
    </message>
    <message>
        <source>Cannot enter the folder %1</source>
        <translation>Der Ordner %1 kann nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>TfHighScores</name>
    <message>
        <source>Keldro HighScores</source>
        <translation>Keldro-Bestenliste</translation>
    </message>
    <message>
        <source>Keldro highscores:</source>
        <translation>Keldro-Bestenliste:</translation>
    </message>
    <message>
        <source>Delete name</source>
        <translation>Name löschen</translation>
    </message>
    <message>
        <source>Reset highscore list</source>
        <translation>Bestenliste zurücksetzen</translation>
    </message>
    <message>
        <source>Highscores</source>
        <translation>Bestenliste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Rücksetzen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cannot add highscore: Table full!</source>
        <translation>Bestwert kann nicht eingetragen werden: Liste voll!</translation>
    </message>
    <message>
        <source>Keldro highscores</source>
        <translation>Keldro-Bestenliste</translation>
    </message>
    <message>
        <source>You cannot delete the default user &quot;%1&quot;!</source>
        <translation>Den Standardspieler „%1“ können Sie nicht löschen!</translation>
    </message>
    <message>
        <source>Invalid user name &quot;%1&quot;!</source>
        <translation>Ungültiger Spielername „%1“!</translation>
    </message>
    <message>
        <source>%1 deleted</source>
        <translation>%1 gelöscht</translation>
    </message>
    <message>
        <source>table reset</source>
        <translation>Liste zurückgesetzt</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Highscore</source>
        <translation>Bestwert</translation>
    </message>
    <message>
        <source>Highscore table has been changed!</source>
        <translation>Die Bestenliste wurde geändert!</translation>
    </message>
</context>
<context>
    <name>TfKeldro</name>
    <message>
        <source>Drop  the  numbered  blibs  into one of the  columns  in order to create a total of 20. If the total in a column  exceeds 20,  or if it is full (5 blibs) for 3 times,  it will no longer be available.  Thus: Try to  stay as long as possible and score for each 20 done!
To chosse the  column,  where to drop the next blib in,  click on the arrow above it...</source>
        <translation>Lassen Sie die nummerierten Blibs in eine der Spalten fallen, um eine Summe von 20 zu bilden. Übersteigt die Summe einer Spalte 20 oder ist die Spalte 3-mal voll (5 Blibs), ist sie nicht mehr verfügbar. Also: Halten Sie so lange wie möglich durch und punkten Sie mit jeder 20!
Um die Spalte für den nächsten Blib zu wählen, klicken Sie auf den Pfeil darüber ...</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Game:  KELDRO</source>
        <translation>Spiel:  KELDRO</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Highscore</source>
        <translation>Bestwert</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Next blib</source>
        <translation>Nächster Blib</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Time interval</source>
        <translation>Zeitintervall</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>1 sec</source>
        <translation>1 s</translation>
    </message>
    <message>
        <source>2 sec</source>
        <translation>2 s</translation>
    </message>
    <message>
        <source>4 sec</source>
        <translation>4 s</translation>
    </message>
    <message>
        <source>Highscores ...</source>
        <translation>Bestenliste ...</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>About &quot;%1&quot;</source>
        <translation>Info über „%1“</translation>
    </message>
    <message>
        <source>Game:</source>
        <translation>Spiel:</translation>
    </message>
    <message>
        <source>Drop numbered blibs into columns to total 20.</source>
        <translation>Lassen Sie nummerierte Blibs in Spalten fallen, bis sie 20 ergeben.</translation>
    </message>
    <message>
        <source>Keldro version %1, made by the Keldro developers.</source>
        <translation>Keldro Version %1, von den Keldro-Entwicklern.</translation>
    </message>
    <message>
        <source>Keldro highscores</source>
        <translation>Keldro-Bestenliste</translation>
    </message>
    <message>
        <source>Do you want to save your score before exiting the program ?</source>
        <translation>Möchten Sie Ihre Punkte speichern, bevor Sie das Programm beenden?</translation>
    </message>
    <message>
        <source>Player name</source>
        <translation>Spielername</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be kept in the highscore table: %2.</source>
        <translation>Der Name „%1“ kann nicht in der Bestenliste stehen: %2.</translation>
    </message>
    <message>
        <source>Game over</source>
        <translation>Spielende</translation>
    </message>
    <message>
        <source>No more column available: End of game!</source>
        <translation>Keine Spalte mehr verfügbar: Das Spiel ist zu Ende!</translation>
    </message>
    <message>
        <source>%1 - demo</source>
        <translation>%1 - Demo</translation>
    </message>
    <message>
        <source>Demo</source>
        <translation>Demo</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>Tipp</translation>
    </message>
    <message>
        <source>Sounds</source>
        <translation>Töne</translation>
    </message>
    <message>
        <source>Column %1 total</source>
        <translation>Summe Spalte %1</translation>
    </message>
</context>
<context>
    <name>board_text</name>
    <message>
        <source>closed</source>
        <translation>geschlossen</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>, closed</source>
        <translation>, geschlossen</translation>
    </message>
    <message>
        <source>Next blib %1, not drawn yet</source>
        <translation>Nächster Blib %1, noch nicht gezogen</translation>
    </message>
    <message>
        <source>Next blib %1, to column %2</source>
        <translation>Nächster Blib %1, in Spalte %2</translation>
    </message>
    <message>
        <source>Column marker</source>
        <translation>Spaltenmarke</translation>
    </message>
    <message>
        <source>Column marker over column %1</source>
        <translation>Spaltenmarke über Spalte %1</translation>
    </message>
    <message>
        <source>Drop into column %1</source>
        <translation>In Spalte %1 fallen lassen</translation>
    </message>
    <message>
        <source>Drops the next blib into column %1 at once; key %1 does the same</source>
        <translation>Lässt den nächsten Blib sofort in Spalte %1 fallen; die Taste %1 tut dasselbe</translation>
    </message>
    <message>
        <source>Blib %1</source>
        <translation>Blib %1</translation>
    </message>
    <message>
        <source>Column %1, place %2 from the bottom</source>
        <translation>Spalte %1, Platz %2 von unten</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>column %1 closed</source>
        <translation>Spalte %1 geschlossen</translation>
    </message>
    <message>
        <source>too late, %1 fell into %2</source>
        <translation>zu spät, %1 fiel in %2</translation>
    </message>
    <message>
        <source>Turns of %1 seconds for a screen reader, Settings, Time interval changes them. </source>
        <translation>Züge von %1 Sekunden für einen Bildschirmleser, Einstellungen, Zeitintervall ändert sie. </translation>
    </message>
    <message>
        <source>playing as %1, best %2</source>
        <translation>Spieler %1, Bestwert %2</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Neues Spiel</translation>
    </message>
    <message>
        <source>Game over, score %1, a new best</source>
        <translation>Spielende, %1 Punkte, ein neuer Bestwert</translation>
    </message>
    <message>
        <source>Game over, score %1, best %2</source>
        <translation>Spielende, %1 Punkte, Bestwert %2</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 mit %2</translation>
    </message>
    <message>
        <source>Its blibs from the bottom up, its total and its strikes. A total of 20 scores a point and empties the column; going over 20, or five blibs short of 20, is a strike; the third strike closes the column.</source>
        <translation>Ihre Blibs von unten nach oben, ihre Summe und ihre Fehler. Eine Summe von 20 bringt einen Punkt und leert die Spalte; über 20 oder fünf Blibs unter 20 ist ein Fehler; der dritte Fehler schließt die Spalte.</translation>
    </message>
    <message>
        <source>Lime for no strike, then yellow, orange, and red for the third.</source>
        <translation>Hellgrün ohne Fehler, dann Gelb, Orange und Rot beim dritten.</translation>
    </message>
    <message>
        <source>Drops into the marked column when the time runs out, or at once into the column of the arrow pressed.</source>
        <translation>Fällt in die markierte Spalte, wenn die Zeit abläuft, oder sofort in die Spalte des gedrückten Pfeils.</translation>
    </message>
    <message>
        <source>nothing drawn yet</source>
        <translation>noch nichts gezogen</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n second(s)</source>
        <translation>
            <numerusform>%1, %n Sekunde</numerusform>
            <numerusform>%1, %n Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Hint: column %1</source>
        <translation>Tipp: Spalte %1</translation>
    </message>
    <message>
        <source>hint, column %1</source>
        <translation>Tipp, Spalte %1</translation>
    </message>
    <message>
        <source>Column %1 closed</source>
        <translation>Spalte %1 geschlossen</translation>
    </message>
    <message>
        <source>Point in column %1, score %2</source>
        <translation>Punkt in Spalte %1, %2 Punkte</translation>
    </message>
    <message>
        <source>Strike %1 in column %2</source>
        <translation>Fehler %1 in Spalte %2</translation>
    </message>
    <message>
        <source>Space starts, pauses or resumes the game</source>
        <translation>Leertaste startet, pausiert oder setzt das Spiel fort</translation>
    </message>
    <message>
        <source>F6 says the blib and its column again</source>
        <translation>F6 sagt den Blib und seine Spalte noch einmal</translation>
    </message>
    <message>
        <source>F5 says each column&apos;s total and blibs, and the turn length</source>
        <translation>F5 sagt Summe und Blibs jeder Spalte und die Zuglänge</translation>
    </message>
    <message>
        <source>F2 goes to the name box</source>
        <translation>F2 geht in das Namensfeld</translation>
    </message>
    <message>
        <source>H gives a hint, the column the game would choose</source>
        <translation>H gibt einen Tipp, die Spalte, die das Spiel wählen würde</translation>
    </message>
    <message>
        <source>D plays a demo, the game plays itself until a key or click</source>
        <translation>D spielt eine Demo, das Spiel spielt sich selbst bis zu einer Taste oder einem Klick</translation>
    </message>
    <message>
        <source>F1 shows these keys</source>
        <translation>F1 zeigt diese Tasten</translation>
    </message>
    <message>
        <source>For a new game, Game, New, or Control N</source>
        <translation>Neues Spiel mit Spiel, Neu, oder Steuerung N</translation>
    </message>
    <message>
        <source>Name box, %1</source>
        <translation>Namensfeld, %1</translation>
    </message>
    <message numerus="yes">
        <source>column %1, total %2, %n blib(s), strikes %3</source>
        <translation>
            <numerusform>Spalte %1, Summe %2, %n Blib, Fehler %3</numerusform>
            <numerusform>Spalte %1, Summe %2, %n Blibs, Fehler %3</numerusform>
        </translation>
    </message>
    <message>
        <source>Column %1: %2; total %3; strikes %4 of %5</source>
        <translation>Spalte %1: %2; Summe %3; Fehler %4 von %5</translation>
    </message>
    <message>
        <source>Column %1 strikes: %2 of %3%4</source>
        <translation>Spalte %1 Fehler: %2 von %3%4</translation>
    </message>
    <message>
        <source>Keys Space starts and pauses, 1 to %1 drop the blib, F5 tells the board, F1 all keys</source>
        <translation>Tasten. Leertaste startet und pausiert, 1 bis %1 lassen den Blib fallen, F5 sagt das Spielfeld, F1 alle Tasten</translation>
    </message>
    <message>
        <source>1 to %1 drop the blib into that column</source>
        <translation>1 bis %1 lassen den Blib in diese Spalte fallen</translation>
    </message>
    <message>
        <source>Ctrl+1 to Ctrl+%1 say that column&apos;s total, blibs and strikes</source>
        <translation>Strg+1 bis Strg+%1 sagen Summe, Blibs und Fehler dieser Spalte</translation>
    </message>
</context>
<context>
    <name>hs</name>
    <message>
        <source>it contains a comma, which separates a name from its score</source>
        <translation>er enthält ein Komma, das einen Namen von seinen Punkten trennt</translation>
    </message>
    <message>
        <source>it contains a line break, which would split its line in two</source>
        <translation>er enthält einen Zeilenumbruch, der seine Zeile zerteilen würde</translation>
    </message>
    <message>
        <source>&quot;last&quot; is the word that marks the last player</source>
        <translation>„last“ ist das Wort, das den letzten Spieler kennzeichnet</translation>
    </message>
    <message>
        <source>it begins or ends with a blank or a control character</source>
        <translation>er beginnt oder endet mit einem Leer- oder Steuerzeichen</translation>
    </message>
    <message>
        <source>it contains a NUL, which no text file holds</source>
        <translation>er enthält ein NUL-Zeichen, das keine Textdatei aufnehmen kann</translation>
    </message>
</context>
<context>
    <name>rtl</name>
    <message>
        <source>&quot;%1&quot; is an invalid integer</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>Not a text file</source>
        <translation>Keine Textdatei</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Pfad nicht gefunden</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Access denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Disk Full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Datei zu groß</translation>
    </message>
    <message>
        <source>File in use</source>
        <translation>Datei wird verwendet</translation>
    </message>
</context>
</TS>
