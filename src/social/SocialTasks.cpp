/*
 * Binds four social jobs to the scheduler as table rows; the second number of a row is its task
 * number, as with mail, task 6.
 */
#include "social/SocialTasks.h"

#include "social/DailyRewards.h"
#include "social/Gifts.h"
#include "social/Mail.h"

#include <QString>

std::vector<TaskRow> SocialTaskRows()
{
    // None of these ends the role's turn early.
    return {
        {3, 12, [](Program& p, quint8 role) { CollectDailyRewards(p, role); return TaskOutcome::Continue; }},
        {4, 6, [](Program& p, quint8 role) {
             // The header keeps the item name as a narrow string, so it is decoded to QString
             // here.
             CollectMailAttachments(p, role, QString::fromUtf8(WantedGiftEventItem));
             return TaskOutcome::Continue;
         }},
        {14, 11, [](Program& p, quint8 role) { SendGifts(p, role); return TaskOutcome::Continue; }},
        {15, 13, [](Program& p, quint8 role) { AddFriendsFromChat(p, role); return TaskOutcome::Continue; }},
    };
}
