#pragma once
#include <QString>

// The main window: reads the settings, opens the window and runs until it is closed.
int RunGui(int& argc, char** argv, const QString& dataDirOption);
