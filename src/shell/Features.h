#pragma once

struct Program;

// The feature areas' part of start-up: the refreshes every login runs and the hooks between
// features. Called once, before play or the window starts.
void InstallFeatures(Program& p);
