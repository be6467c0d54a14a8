#pragma once
#include <QString>

struct Program;

// The rewards of quest `index` of one kind ("junzhu", "shengwang", "lianmeng", "jieri") in a
// quest list answer, as name*num separated by one blank; empty when the kind offers nothing.
// Loads the answer into Js slot 1.
QString DescribeQuestAwards(Program& p, const QString& answer, const QString& kind, int index);
