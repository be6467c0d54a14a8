#pragma once
// The engine's handling of one queue entry, shared by the entry steps (Expedition.cpp) and the
// dispatch of the mode groups (ExpeditionDispatch.cpp).
#include "ground/Clock.h"
#include "military/QueueRules.h"
#include "program/Program.h"
#include "store/RoleRecord.h"

#include <QString>

struct EntryRun {
    Program& p;
    quint8 role;
    int index;                 // in the role's ChuZhengList
    QString definition;        // as the run began: the list may change under a wait
    int mode = 0;

    bool judged = false;       // a battle request was sent and judged
    bool lastSucceeded = false;
    bool lastRefusedForLack = false;
    int dispatches = 0;        // battles the game accepted
    bool endsRun = false;      // the queue list was retired: nothing more to do

    RoleRecord& r() const { return p.role(role); }
    double now() const { return p.clock->now(); }
    QString field(int k) const { return DefinitionField(definition, k); }
    // The entry, or null when the list no longer has it.
    QueueEntry* entry() const
    {
        auto& list = p.role(role).ChuZhengList;
        return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
    }
    void setNextRun(double when) const
    {
        if (QueueEntry* e = entry())
            e->nextRun = when;
    }
};

class Js;
// A challenge's status answer (loaded in `js`) without its block is a failed read: logged under
// `label`, and the entry looks again in 10 minutes. True when the block is there.
bool StatusReadable(EntryRun& run, Js& js, const QString& label);

// Step 9: the dispatch of the entry's mode group, after its target, hospital and checks.
void DispatchEntry(EntryRun& run);
