/*
 * Picks the technology to research from the role record alone, without asking the game.
 * ChooseResearch tries the preferred group and then the others through PickResearch, which puts
 * level-1 technologies of any group ahead of the ticked ones. The searches return idx + 1 so that
 * 0 can mean nothing found; ChooseResearch turns this back into idx.
 */
#include "economy/ResearchRules.h"

#include "ground/Dates.h"
#include "store/RoleRecord.h"

namespace {

constexpr int PreferenceCharacter = 30;   // 0-based: the 31st character

const ResearchEntry& Tech(const RoleRecord& r, int idx) { return r.research[static_cast<size_t>(idx)]; }

bool AcademyAllows(const RoleRecord& r, int idx) { return r.academyLevel >= Tech(r, idx).requiredAcademy; }

// Past the end of a short setting mid() gives an empty text, which counts as not ticked.
bool Ticked(const RoleRecord& r, int idx) { return r.Shuyuan.mid(idx, 1) == u"1"; }

}  // namespace

int ResearchItemsOf(int group) { return group < 2 ? 4 : ResearchItems; }

int PreferredResearchGroup(const QString& shuyuan)
{
    // A text of 30 characters or fewer gives a null character, which fails the range test and
    // leads to the default group.
    const QChar c = shuyuan.size() > PreferenceCharacter ? shuyuan.at(PreferenceCharacter) : QChar();
    return c >= u'0' && c <= u'4' ? c.digitValue() : DefaultResearchGroup;
}

int FindLevelOneResearch(const RoleRecord& r)
{
    for (int item = 0; item < ResearchItems; ++item) {
        // Groups vary fastest, so the order is idx 0, 6, 12, 18, 24, then 1, 7 and so on.
        for (int group = 0; group < ResearchGroups; ++group) {
            if (item >= ResearchItemsOf(group))
                continue;
            const int idx = group * ResearchItems + item;
            if (AcademyAllows(r, idx) && Tech(r, idx).level == 1 && Tech(r, idx).status == 0)
                return idx + 1;
        }
    }
    return 0;
}

int PickResearch(const RoleRecord& r, int group)
{
    if (const int levelOne = FindLevelOneResearch(r))
        return levelOne;
    for (int item = 0; item < ResearchItemsOf(group); ++item) {
        const int idx = group * ResearchItems + item;
        if (Ticked(r, idx) && AcademyAllows(r, idx) && Tech(r, idx).status == 0 && Tech(r, idx).level != FinishedResearchLevel)
            return idx + 1;
    }
    return 0;
}

int ChooseResearch(RoleRecord& r, double now)
{
    const int preferred = PreferredResearchGroup(r.Shuyuan);
    int chosen = PickResearch(r, preferred);
    // With group 2 preferred the order is 2, 0, 1, 3, 4; the loop stops at the first hit.
    for (int group = 0; group < ResearchGroups && chosen == 0; ++group)
        if (group != preferred)
            chosen = PickResearch(r, group);
    if (chosen == 0)
        r.ResearchDue = now + 30 * OneMinute;
    return chosen - 1;
}
