#pragma once
// The "自动使用" dialog's settings: which items the role uses or throws away by itself, and the
// special items' thresholds.
#include <QString>

#include <vector>

struct Program;
struct RoleRecord;

struct ItemUseForm {
    QString useList;            // AutoUseList, ",name,name,"
    QString discardList;        // AutoDiuList
    bool lubanExchange = false; // first character of Luban: exchange prestige when none is at hand
    QString lubanItems;         // the rest of Luban
    QString recruitItems;       // AutoZhengBingLin
    QString executionBelow;     // AutoExecution before ";"
    QString executionItems;     // AutoExecution after ";"
    QString loyaltyBelow;       // AutoLoyalty, as typed
    QString offerings;          // AutoGfs
};

ItemUseForm ReadItemUseForm(const RoleRecord& r);
// The message to show when a box cannot be stored; empty when the form can be saved.
QString CheckItemUseForm(const ItemUseForm& form);
// Gives each role the form's seven settings and writes them (one file write). The form must
// have passed CheckItemUseForm.
void SaveItemUseForm(Program& p, const ItemUseForm& form, const std::vector<quint8>& roles);
