#include "mainwindow/app.h"

#include "highscores/highscores_dialog.h"
#include "mainwindow/keldro.h"

void CreateWindows() {
    new TfKeldro;
    new TfHighScores(fKeldro);
}

void DestroyWindows() {
    delete fKeldro;  // owns the dialog
    fKeldro = nullptr;
    fHighScores = nullptr;
}
