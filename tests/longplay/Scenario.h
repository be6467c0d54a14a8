#pragma once
// A long-play scenario as data: the accounts of the simulated world, the roles the program plays
// with the settings their dialogs store, the faults of the world, the days, the limits of the
// checks and the faults already known (each a named exemption).
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace longplay {

// One role, as the user sets it up through the dialogs.
struct ScenarioRole {
    QString channel;           // the account dialog's channel name
    QString portal;            // the sim's portal of the account ("official", "360", ...)
    QString user;
    QString password;
    QString server;            // "1区"
    QString playerName;        // its character; empty: created at the first entry
    int nation = 1;
    QString tasks;             // 21 digits (the task list's check marks)
    QJsonObject building;      // "建设/书院": {"kinds":[0..7], "choice":n, "research":[box..], "first":n}
    QJsonObject other;         // "其它设置": {"farm":n, "shares":"a:b:c", "stars":[p,a,l], "treat":[4 flags]}
    QJsonObject items;         // "自动使用": {"use":..., "discard":..., "offerings":..., "loyaltyBelow":...}
    std::vector<int> queue;    // "攻击设置": one entry per mode, generals 关平 and 廖化
    QStringList recruitSlots;  // "卡点刷将": slot texts
    std::vector<int> smallAccounts;   // role numbers that pad its slots
    int freeQuality = 0;       // 0: the dialog's default
    int giftFriends = 0;       // "赠送设置": its first n friends get the gift below
    QString gift;
    QJsonObject city;          // the world's start for its player: {"copper":..,"yuanbao":..,"items":{name:n}}
};

// A fault found that is somebody else's to mend, or left for a reason: failures of this check
// (and task, and role, when given) are reported as known instead of failing the run.
struct KnownFault {
    QString check;   // "progress", "busy", "spending", "growth", "stored"
    QString task;    // task name; empty = any
    int role = 0;    // 0 = any
    QString reason;
};

struct Limits {
    int sameAnswerPerHour = 6;       // the same request with the same answer, per role and game hour
    int taskRunsPerHour = 12;        // runs of a task that ask the game and achieve nothing, per role and game hour, before it counts as a loop
    double rssGrowth = 1.5;          // RSS of the last day against the first
    double logGrowth = 3.0;          // the daily log of the last day against the busiest earlier one
    int reportsPerDay = 0;           // report windows unattended play may open in a day
};

struct Scenario {
    QString name;
    quint64 seed = 1;
    int days = 2;
    QString start;                  // the program's local time at the start, "2027-03-01T05:00:00"
    QString timeZone;               // the program's time zone (TZ); empty: the machine's
    int sessionIdleMinutes = 30;
    qint64 marchMinuteMs = 60000;
    QJsonArray accounts;            // extra sim accounts (the sim's accounts-file form)
    QJsonArray faults;              // the sim's fault rules (its admin form)
    std::vector<std::vector<int>> friends;   // groups of roles whose players are friends
    std::vector<ScenarioRole> roles;
    Limits limits;
    std::vector<KnownFault> known;
};

// Throws std::runtime_error naming what is wrong.
Scenario ReadScenario(const QString& path);
Scenario ParseScenario(const QJsonObject& json);

// The sim's portal name for a channel of the account dialog; empty for the URL channel.
QString PortalOfChannel(const QString& channel);

}  // namespace longplay
