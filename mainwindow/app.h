// Start-up: both windows built from their forms, the global references set first.
#pragma once

// Creates the main window (fKeldro) and then the hidden high-score dialog (fHighScores).
void CreateWindows();
// Destroys both; the references become null.
void DestroyWindows();
