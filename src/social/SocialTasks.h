#pragma once
#include "program/TaskTable.h"

#include <vector>

// The social rows of the scheduler's task table: daily rewards, mail, gifts and friends.
std::vector<TaskRow> SocialTaskRows();

// The attachment the mail task takes from mails of the friend gift event.
inline const char* const WantedGiftEventItem = "招贤书";
