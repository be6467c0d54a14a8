#pragma once
// The checks of a long run, each failure named by check, role, task and game day:
// progress (every ticked task does its work on every game day it can), no busy retries, no
// spending without result, nothing growing without bound, stored data whole and sealed.
#include "LongPlay.h"
#include "support/ResidentMemory.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

struct Program;
namespace sim {
class Server;
}

namespace longplay {

// What the world holds for a role at a game hour's start, read without moving it on.
struct WorldSample {
    int role = 0;
    int day = 0;
    qint64 ms = 0;
    QStringList hurtAndCurable;      // generals at home poisoned, with the copper to cure each
    bool academyIdle = false;        // no research running, and one the role could start
    qint64 battlesSent = 0;          // the role's requests so far: battles (a cure comes before each)
    qint64 researchesSent = 0;       // ... research starts
    QStringList lordQuestsWaiting;   // finished lord quests whose reward waits
    int oldAttachments = 0;          // mails with an attachment waiting for more than a day
};
void SampleWorld(sim::Server& server, const Program& p, const Scenario& s, const Recorder& recorder, int day,
                 std::vector<WorldSample>& out);

// Setting.ini as sections of raw (encoded) values.
using SettingsSnapshot = std::map<QString, std::map<QString, QString>>;
SettingsSnapshot ReadSettingsSnapshot(const QString& programDir);


struct CheckInput {
    const Scenario& scenario;
    const Program& p;
    sim::Server& server;
    const Recorder& recorder;
    const std::vector<WorldSample>& samples;
    const std::vector<DayFigures>& days;
    const SettingsSnapshot& settingsBefore;
    const QString& programDir;
};
std::vector<Finding> RunChecks(const CheckInput& in);

// Marks the findings the scenario's exemptions cover, and lists the exemptions nothing fell under.
void MarkKnown(const Scenario& s, Outcome& out);

}  // namespace longplay
