#pragma once
#include <QFont>
#include <QIcon>

// The font of every list and text that lines up columns with blanks: monospaced, with a Chinese
// character exactly two columns wide, so that PadText alignment holds on screen (the system's
// fixed font when that font is not installed).
QFont AlignedFont();

// The program's window and tray icon.
QIcon AppIcon();
