#pragma once

// Ends the program with status once all its work is done: its ports closed, its files written,
// its threads joined. On Windows the process ends at once, without the system's clean-up of its
// threads' storage, which under Wine was seen to hang for good after an operation had run on a
// worker thread, so that a script or a desktop session waiting for the program never went on.
// Elsewhere it returns status, for main to return.
int finishProgram(int status);
