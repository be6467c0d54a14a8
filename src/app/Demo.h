#pragma once
#include <QStringList>

// `demo [--headless] [--for SECONDS]`: the simulated world on a free loopback port, a demo
// program folder with five roles, and play: in the window when a display is there.
int RunDemo(int& argc, char** argv, const QStringList& args);
