#pragma once
#include "ground/Host.h"

#include <functional>

// The host of play without a window: log lines go to stdout, the event loop is pumped in
// waits, and pressing the start button (no role ticked any more) asks play to stop.
class ConsoleHost final : public Host {
public:
    void pumpEvents() override;
    void logTextChanged(const QString& newLine) override;
    void pressStart() override;
    void message(const QString& text) override;
    void setQuizMode(bool quiz) override;

    std::function<void()> onStopRequested;
    std::function<void(bool quiz)> onQuizMode;
};
