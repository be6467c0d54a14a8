#pragma once

class frmMain;
struct Program;

// Puts the settings dialogs behind the main window's buttons.
void InstallSettingsDialogs(frmMain& window, Program& p);
