#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// One worn piece of equipment of a general.
struct EquipSlot {
    QString name;
    QString id;
    qint16 rlWeili = 0;
    qint16 maxRlWeili = 0;
    quint8 useLevel = 0;
    qint16 weili = 0;
    quint8 nowQianghuaLevel = 0;
    quint8 maxQianghuaLevel = 0;
    qint16 hasQianghuaDaojuCount = 0;
    qint16 needQianghuaDaojuCount = 0;
    qint16 nextWeili = 0;
    quint8 successGailv = 0;       // strengthening success rate, percent
    QString qianghuaShowName;      // the strengthening item
};

struct GeneralRecord {
    QString name;
    QString id;
    QString state;
    QString status;
    quint8 level = 0;
    qint16 assignedSoldiers = 0;
    qint16 troopCapacity = 0;
    qint32 fightValue = 0;
    qint16 loyalty = 0;
    QString arm;
    double returnTime = 0;
    std::array<EquipSlot, 5> equipment{};
    quint8 qualityRank = 0;
};

struct TargetRecord {
    QString name;
    QString id;
    double marchTime = 0;
    qint32 food = 0;
    qint32 fight = 0;
    quint8 targetType = 0;
    quint8 battleDigit = 0;
    quint8 banditKind = 0;
};

// What a role's surprise-attack list showed when it was last read in its session (it lends the
// list to the other roles of its server), and until when that is taken as the game's.
struct SurpriseSighting {
    std::vector<TargetRecord> targets;
    double until = 0;
    bool loginFailed = false;   // the role could not be logged in to look
};

// One expedition queue; only the definition text is stored in the settings file.
struct QueueEntry {
    QString definition;
    qint16 runsToday = 0;
    double dayStamp = 0;
    qint16 targetIndex = 0;
    double nextRun = 0;
    double paceStamp = 0;
};

struct BuildingSlot {
    quint8 kind = 0;
    quint8 tile = 0;
    quint8 state = 0;
    quint8 level = 0;
    double doneAt = 0;
};

struct ResearchEntry {
    QString name;
    quint8 id = 0;
    quint8 researchClass = 0;
    quint8 level = 0;          // 11 = finished
    quint8 requiredAcademy = 0;
    quint8 status = 0;
    double doneAt = 0;
};

struct BackpackEntry {
    QString name;
    qint16 cell = 0;
    QString id;
    qint16 count = 0;
    bool canUseFlag = false;   // the game's "canUse" as it came: 0 (false) marks an item usable now
    quint8 quality = 0;
    quint8 category = 0;
};

// Friends' or enemies' farms and money trees.
struct RelationList {
    std::vector<double> stealAt;
    std::vector<double> treeAt;
    std::vector<QString> fid;
    std::vector<QString> name;
    std::vector<qint16> treeShaken;
    double NextStealAt = 0;
    qint16 nextStealIndex = 0;
    double NextTreeAt = 0;
    qint16 nextTreeIndex = 0;
    qint16 count = 0;
};

inline constexpr int BuildingSlotCount = 35;
inline constexpr int ResearchEntryCount = 30;
inline constexpr int BackpackCapacity = 121;

// How unattended play spaces the turns of a role whose turns fail, so that the other roles keep
// theirs: no turn before restUntil (a backoff after failed turns, or a pause after a failed login).
struct RoleTurns {
    double restUntil = 0;
    bool loginPaused = false;          // the rest is a pause after a failed login
    bool pauseTold = false;            // that pause was posted; again once a login has succeeded
    quint8 failedTurns = 0;            // turns in a row that ended in an error
    bool loggedIn = false;             // the running turn logged the role in
    std::vector<double> failedLogins;  // when the role logged in for turns that failed, last hour
};

// One game account the program plays: its login, its settings and the game state read on
// its visits. Only the settings survive a restart.
struct RoleRecord {
    // Login and identity.
    QString GameCop;
    QString GameServer;
    QString GameUser;
    QString GamePwd;
    QString EntryPlayerId;
    QString GamePlayerName;
    QString GamePlayerID;
    QString GameUrl;
    QString GamePlayerNation;
    // The proxy every request of the role's session goes through (http, https, socks5 or
    // socks5h URL; empty = none), with its user and password (sealed like GamePwd).
    QString ProxyUrl;
    QString ProxyUser;
    QString ProxyPwd;
    // Scheduler visits in a row whose login failed (the user is told at the third).
    quint8 failedLoginVisits = 0;
    RoleTurns turns;
    // Secrets stored under a key this program does not have (key -> the stored text): written
    // back as they stand while their field stays empty, until the user types them again.
    QHash<QString, QString> unopenedSecrets;
    // Server clock.
    double ServerDayStart = 0;
    double QuizStart = 0;
    double QuizClockReadAt = 0;   // when the server's clock was last read for the two above
    // Recruitment.
    qint16 recruitScrolls = 0;
    qint16 tavernLevel = 0;
    qint32 tavernYuanbao = 0;
    qint32 recruitmentsPossible = 0;
    qint16 scrollPackPrice = 0;
    qint16 scrollPurchaseCells = 0;
    std::vector<QString> AutoShuaJiangStr;
    QString AutoShuaJiangLitleStr;
    qint16 AutoShuaJiangNumber = 0;
    double RecruitDue = 0;
    QString RecruitState;
    double lastRecruitmentRun = 0;
    double nextFreeTavernRefresh = 0;
    qint16 AutoShuaJiangQ = 6;
    // Arena.
    QString ArenaTargets;
    double ArenaTargetsDay = 0;   // the server day ArenaTargets belongs to (0: not known yet)
    qint32 ArenaRank = 0;
    double ArenaDue = 0;
    qint16 ArenaState = 0;
    QString JingjiChangPeibing;
    // Resources and player.
    qint32 money = 0;
    qint32 ore = 0;
    qint32 food = 0;
    qint32 wood = 0;
    qint32 yuanbao = 0;
    quint8 nationNumber = 0;
    qint16 contribution = 0;
    // Buildings.
    std::array<BuildingSlot, BuildingSlotCount> buildings{};
    qint32 prosperity = 0;
    qint32 prosperityCap = 0;
    qint32 prosperityNeeded = 0;
    double BuildDue = 0;
    quint8 ConstructionCount = 0;
    double ResourceWaitUntil = 0;
    quint8 KindFiveAnchor = 0;
    // Farm and trees.
    double FarmDue = 0;
    double TreeDue = 0;
    RelationList friends;
    RelationList enemies;
    qint32 farmMoney = 0;
    qint16 execution = 0;
    QString BuildEffects;
    qint16 vipLevel = 0;
    // Research.
    std::array<ResearchEntry, ResearchEntryCount> research{};
    qint16 academyLevel = 0;
    double ResearchDue = 0;
    // Generals and military.
    std::vector<GeneralRecord> generals;
    quint8 generalCount = 0;
    quint8 generalCapacity = 0;
    quint8 surpriseAllowed = 0;
    quint8 surpriseDone = 0;
    quint8 passLimit = 0;
    quint8 passRetries = 0;
    quint8 towerLimit = 0;
    quint8 tombLimit = 0;
    qint32 prestige = 0;
    qint16 targetCount = 0;
    std::vector<TargetRecord> targets;
    SurpriseSighting surpriseSeen;
    quint8 surpriseLender = 0;   // the role whose list the last surprise target came from; 0 own
    QString dispatchCities;
    std::vector<QueueEntry> ChuZhengList;
    qint16 ChuZhengCount = 0;
    double ExpeditionDue = 0;
    double secondExpeditionTime = 0;
    // Backpack.
    std::array<BackpackEntry, BackpackCapacity> backpack{};
    quint8 cellsUsed = 0;
    quint8 cellsMax = 0;
    qint32 giftMoney = 0;
    double VisitDue = 0;
    quint32 QuizNextTick = 0;   // a tick count (role 1 only): the quiz timer waits until then
    // Gifts, mail, daily features.
    QString ZengSong;
    QString GetZengSongUID;
    double GiftDue = 0;
    double MailDue = 0;
    double DailyDue = 0;
    double AddFriendDue = 0;
    double LordQuestDue = 0;
    QString LordQuestAwards;
    QStringList unknownHotspots;   // "type:id" of notifications already reported as unknown
    // Entries dealt with once while the game keeps listing them (social/ListedOnce.h).
    QStringList loggedHotspots;    // "type:id" of messages already logged
    QStringList shownWarReports;   // war reports already shown whole
    QStringList mailsLeft;         // mails left in the box on purpose (a gift event's other prize)
    QStringList mailsUnopened;     // mails the game would not open on the day mailsUnopenedDay
    double mailsUnopenedDay = 0;
    double WallDue = 0;
    // Settings of the features.
    QString AutoUseList;
    QString AutoDiuList;
    QString TaskList;
    QString YiGuanYL;
    QString GameTaskStar;
    QString Building;
    qint16 MinJuN = 9;
    QString Shuyuan;
    QString equipmentWorkList;
    QString equipmentWearers;
    QString FarmCord;
    QString Luban;
    qint16 LubanItemFlag = 0;
    QString AutoZhengBingLin;
    QString AutoExecution;
    qint16 AutoLoyalty = 0;
    QString AutoGfs;
    QString AutoHeiShiBuy;
    qint16 AutoKuoBeibao = 1;   // "自动扩充背包": buy cells with yuanbao when the backpack is nearly full
    double BlackMarketDue = 0;
    double OfferingDue = 0;
    double RingDue = 0;
};

// Resets every setting of a role to its default; the login data stay.
void ResetRoleSettings(RoleRecord& role);

// The role table: entries 1 .. capacity, entry 0 unused.
inline constexpr int RoleCapacity = 255;
