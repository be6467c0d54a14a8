#pragma once
#include <QString>

// The main window: reads the settings, opens the window and runs until it is closed.
int RunGui(int& argc, char** argv, const QString& dataDirOption);
// The same inside an existing QApplication, for a resolved program folder; autoStart presses
// the start button once the window is up.
int ShowMainWindow(const QString& programDir, bool autoStart);
