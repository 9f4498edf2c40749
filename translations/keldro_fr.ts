<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ErrorReport</name>
    <message>
        <source>Press OK to ignore and risk data corruption.</source>
        <translation>Appuyez sur OK pour ignorer l’erreur au risque d’endommager les données.</translation>
    </message>
    <message>
        <source>Press Abort to kill the program.</source>
        <translation>Appuyez sur Abandonner pour arrêter le programme.</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>PlayerFolder</name>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Impossible de créer le dossier %1</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2</source>
        <translation>Impossible de copier %1 vers %2</translation>
    </message>
    <message>
        <source>Cannot enter the folder %1</source>
        <translation>Impossible d’ouvrir le dossier %1</translation>
    </message>
</context>
<context>
    <name>TfHighScores</name>
    <message>
        <source>Keldro HighScores</source>
        <translation>Meilleurs scores de Keldro</translation>
    </message>
    <message>
        <source>Keldro highscores:</source>
        <translation>Meilleurs scores de Keldro&#xa0;:</translation>
    </message>
    <message>
        <source>Delete name</source>
        <translation>Supprimer un nom</translation>
    </message>
    <message>
        <source>Reset highscore list</source>
        <translation>Réinitialiser la liste</translation>
    </message>
    <message>
        <source>Highscores</source>
        <translation>Meilleurs scores</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Cannot add highscore: Table full!</source>
        <translation>Impossible d’ajouter le score&#xa0;: liste pleine&#xa0;!</translation>
    </message>
    <message>
        <source>Keldro highscores</source>
        <translation>Meilleurs scores de Keldro</translation>
    </message>
    <message>
        <source>You cannot delete the default user &quot;%1&quot;!</source>
        <translation>Vous ne pouvez pas supprimer le joueur par défaut «&#xa0;%1&#xa0;»&#xa0;!</translation>
    </message>
    <message>
        <source>Invalid user name &quot;%1&quot;!</source>
        <translation>Nom de joueur non valide&#xa0;: «&#xa0;%1&#xa0;»&#xa0;!</translation>
    </message>
    <message>
        <source>%1 deleted</source>
        <translation>%1 supprimé</translation>
    </message>
    <message>
        <source>table reset</source>
        <translation>liste réinitialisée</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Highscore</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Highscore table has been changed!</source>
        <translation>La liste des meilleurs scores a été modifiée&#xa0;!</translation>
    </message>
</context>
<context>
    <name>TfKeldro</name>
    <message>
        <source>Drop  the  numbered  blibs  into one of the  columns  in order to create a total of 20. If the total in a column  exceeds 20,  or if it is full (5 blibs) for 3 times,  it will no longer be available.  Thus: Try to  stay as long as possible and score for each 20 done!
To chosse the  column,  where to drop the next blib in,  click on the arrow above it...</source>
        <translation>Lâchez les blibs numérotés dans l’une des colonnes pour obtenir un total de 20. Si le total d’une colonne dépasse 20 ou si elle est pleine (5 blibs) 3 fois, elle n’est plus disponible. Donc&#xa0;: tenez le plus longtemps possible et marquez un point pour chaque 20&#xa0;!
Pour choisir la colonne du prochain blib, cliquez sur la flèche au-dessus...</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Game:  KELDRO</source>
        <translation>Jeu&#xa0;:  KELDRO</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Highscore</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Next blib</source>
        <translation>Blib suivant</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Temps</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Jeu</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Time interval</source>
        <translation>Intervalle de temps</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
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
        <translation>Meilleurs scores...</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Touches</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprise</translation>
    </message>
    <message>
        <source>About &quot;%1&quot;</source>
        <translation>À propos de «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Game:</source>
        <translation>Jeu&#xa0;:</translation>
    </message>
    <message>
        <source>Drop numbered blibs into columns to total 20.</source>
        <translation>Lâchez des blibs numérotés dans des colonnes pour faire 20.</translation>
    </message>
    <message>
        <source>Keldro version %1, made by the Keldro developers.</source>
        <translation>Keldro version %1, par les développeurs de Keldro.</translation>
    </message>
    <message>
        <source>Keldro highscores</source>
        <translation>Meilleurs scores de Keldro</translation>
    </message>
    <message>
        <source>Do you want to save your score before exiting the program ?</source>
        <translation>Voulez-vous enregistrer votre score avant de quitter le programme&#xa0;?</translation>
    </message>
    <message>
        <source>Player name</source>
        <translation>Nom du joueur</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be kept in the highscore table: %2.</source>
        <translation>Le nom «&#xa0;%1&#xa0;» ne peut pas figurer dans la liste des meilleurs scores&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Game over</source>
        <translation>Partie terminée</translation>
    </message>
    <message>
        <source>No more column available: End of game!</source>
        <translation>Plus aucune colonne disponible&#xa0;: fin de la partie&#xa0;!</translation>
    </message>
    <message>
        <source>%1 - demo</source>
        <translation>%1 - démo</translation>
    </message>
    <message>
        <source>Demo</source>
        <translation>Démo</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>Conseil</translation>
    </message>
    <message>
        <source>Sounds</source>
        <translation>Sons</translation>
    </message>
    <message>
        <source>Column %1 total</source>
        <translation>Total de la colonne %1</translation>
    </message>
</context>
<context>
    <name>board_text</name>
    <message>
        <source>closed</source>
        <translation>fermée</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>vide</translation>
    </message>
    <message>
        <source>, closed</source>
        <translation>, fermée</translation>
    </message>
    <message>
        <source>Next blib %1, not drawn yet</source>
        <translation>Blib suivant %1, pas encore tiré</translation>
    </message>
    <message>
        <source>Next blib %1, to column %2</source>
        <translation>Blib suivant %1, vers la colonne %2</translation>
    </message>
    <message>
        <source>Column marker</source>
        <translation>Repère de colonne</translation>
    </message>
    <message>
        <source>Column marker over column %1</source>
        <translation>Repère au-dessus de la colonne %1</translation>
    </message>
    <message>
        <source>Drop into column %1</source>
        <translation>Lâcher dans la colonne %1</translation>
    </message>
    <message>
        <source>Drops the next blib into column %1 at once; key %1 does the same</source>
        <translation>Lâche aussitôt le blib suivant dans la colonne %1&#xa0;; la touche %1 fait de même</translation>
    </message>
    <message>
        <source>Blib %1</source>
        <translation>Blib %1</translation>
    </message>
    <message>
        <source>Column %1, place %2 from the bottom</source>
        <translation>Colonne %1, place %2 depuis le bas</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 vers %2</translation>
    </message>
    <message>
        <source>column %1 closed</source>
        <translation>colonne %1 fermée</translation>
    </message>
    <message>
        <source>too late, %1 fell into %2</source>
        <translation>trop tard, %1 est tombé dans %2</translation>
    </message>
    <message>
        <source>Turns of %1 seconds for a screen reader, Settings, Time interval changes them. </source>
        <translation>Tours de %1 secondes pour un lecteur d’écran, Paramètres, Intervalle de temps les change. </translation>
    </message>
    <message>
        <source>playing as %1, best %2</source>
        <translation>joueur %1, record %2</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Nouvelle partie</translation>
    </message>
    <message>
        <source>Game over, score %1, a new best</source>
        <translation>Partie terminée, score %1, un nouveau record</translation>
    </message>
    <message>
        <source>Game over, score %1, best %2</source>
        <translation>Partie terminée, score %1, record %2</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 en %2</translation>
    </message>
    <message>
        <source>Its blibs from the bottom up, its total and its strikes. A total of 20 scores a point and empties the column; going over 20, or five blibs short of 20, is a strike; the third strike closes the column.</source>
        <translation>Ses blibs de bas en haut, son total et ses fautes. Un total de 20 marque un point et vide la colonne&#xa0;; dépasser 20, ou cinq blibs sans atteindre 20, est une faute&#xa0;; la troisième faute ferme la colonne.</translation>
    </message>
    <message>
        <source>Lime for no strike, then yellow, orange, and red for the third.</source>
        <translation>Vert clair sans faute, puis jaune, orange, et rouge à la troisième.</translation>
    </message>
    <message>
        <source>Drops into the marked column when the time runs out, or at once into the column of the arrow pressed.</source>
        <translation>Tombe dans la colonne repérée quand le temps est écoulé, ou aussitôt dans la colonne de la flèche pressée.</translation>
    </message>
    <message>
        <source>nothing drawn yet</source>
        <translation>rien de tiré pour l’instant</translation>
    </message>
    <message numerus="yes">
        <source>%1, %n second(s)</source>
        <translation>
            <numerusform>%1, %n seconde</numerusform>
            <numerusform>%1, %n secondes</numerusform>
        </translation>
    </message>
    <message>
        <source>Hint: column %1</source>
        <translation>Conseil&#xa0;: colonne %1</translation>
    </message>
    <message>
        <source>hint, column %1</source>
        <translation>conseil, colonne %1</translation>
    </message>
    <message>
        <source>Column %1 closed</source>
        <translation>Colonne %1 fermée</translation>
    </message>
    <message>
        <source>Point in column %1, score %2</source>
        <translation>Point dans la colonne %1, score %2</translation>
    </message>
    <message>
        <source>Strike %1 in column %2</source>
        <translation>Faute %1 dans la colonne %2</translation>
    </message>
    <message>
        <source>Space starts, pauses or resumes the game</source>
        <translation>Espace démarre, met en pause ou reprend la partie</translation>
    </message>
    <message>
        <source>F6 says the blib and its column again</source>
        <translation>F6 redit le blib et sa colonne</translation>
    </message>
    <message>
        <source>F5 says each column&apos;s total and blibs, and the turn length</source>
        <translation>F5 dit le total et les blibs de chaque colonne, et la durée du tour</translation>
    </message>
    <message>
        <source>F2 goes to the name box</source>
        <translation>F2 va dans la zone du nom</translation>
    </message>
    <message>
        <source>H gives a hint, the column the game would choose</source>
        <translation>H donne un conseil, la colonne que le jeu choisirait</translation>
    </message>
    <message>
        <source>D plays a demo, the game plays itself until a key or click</source>
        <translation>D joue une démo, le jeu joue seul jusqu’à une touche ou un clic</translation>
    </message>
    <message>
        <source>F1 shows these keys</source>
        <translation>F1 montre ces touches</translation>
    </message>
    <message>
        <source>For a new game, Game, New, or Control N</source>
        <translation>Pour une nouvelle partie, Jeu, Nouveau, ou Contrôle N</translation>
    </message>
    <message>
        <source>Name box, %1</source>
        <translation>Zone du nom, %1</translation>
    </message>
    <message numerus="yes">
        <source>column %1, total %2, %n blib(s), strikes %3</source>
        <translation>
            <numerusform>colonne %1, total %2, %n blib, fautes %3</numerusform>
            <numerusform>colonne %1, total %2, %n blibs, fautes %3</numerusform>
        </translation>
    </message>
    <message>
        <source>Column %1: %2; total %3; strikes %4 of %5</source>
        <translation>Colonne %1&#xa0;: %2&#xa0;; total %3&#xa0;; fautes %4 sur %5</translation>
    </message>
    <message>
        <source>Column %1 strikes: %2 of %3%4</source>
        <translation>Fautes de la colonne %1&#xa0;: %2 sur %3%4</translation>
    </message>
    <message>
        <source>Keys Space starts and pauses, 1 to %1 drop the blib, F5 tells the board, F1 all keys</source>
        <translation>Touches. Espace démarre et met en pause, 1 à %1 lâchent le blib, F5 décrit le plateau, F1 toutes les touches</translation>
    </message>
    <message>
        <source>1 to %1 drop the blib into that column</source>
        <translation>1 à %1 lâchent le blib dans cette colonne</translation>
    </message>
    <message>
        <source>Ctrl+1 to Ctrl+%1 say that column&apos;s total, blibs and strikes</source>
        <translation>Ctrl+1 à Ctrl+%1 disent le total, les blibs et les fautes de cette colonne</translation>
    </message>
</context>
<context>
    <name>hs</name>
    <message>
        <source>it contains a comma, which separates a name from its score</source>
        <translation>il contient une virgule, qui sépare un nom de son score</translation>
    </message>
    <message>
        <source>it contains a line break, which would split its line in two</source>
        <translation>il contient un saut de ligne, qui couperait sa ligne en deux</translation>
    </message>
    <message>
        <source>&quot;last&quot; is the word that marks the last player</source>
        <translation>«&#xa0;last&#xa0;» est le mot qui désigne le dernier joueur</translation>
    </message>
    <message>
        <source>it begins or ends with a blank or a control character</source>
        <translation>il commence ou finit par une espace ou un caractère de contrôle</translation>
    </message>
    <message>
        <source>it contains a NUL, which no text file holds</source>
        <translation>il contient un caractère NUL, qu’aucun fichier texte ne contient</translation>
    </message>
</context>
<context>
    <name>rtl</name>
    <message>
        <source>&quot;%1&quot; is an invalid integer</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas un nombre entier valide</translation>
    </message>
    <message>
        <source>Not a text file</source>
        <translation>Pas un fichier texte</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Chemin introuvable</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Access denied</source>
        <translation>Accès refusé</translation>
    </message>
    <message>
        <source>Disk Full</source>
        <translation>Disque plein</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Fichier trop volumineux</translation>
    </message>
    <message>
        <source>File in use</source>
        <translation>Fichier en cours d’utilisation</translation>
    </message>
</context>
</TS>
