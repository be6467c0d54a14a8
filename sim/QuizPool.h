#pragma once
#include <array>
#include <vector>

namespace sim {

struct QuizPoolEntry {
    const char* text;
    std::array<const char*, 4> options;   // the right one first
};

const std::vector<QuizPoolEntry>& QuizPool();

}  // namespace sim
