#pragma once
#include <QString>

struct Program;

// Task 6: takes the attachments of the role's mails, remembers friends who sent gifts (the gift
// task thanks them), then tidies the backpack. Mails of the friend gift event are taken only
// when they carry `wanted`. Sets MailDue (an hour on, unless already later).
void CollectMailAttachments(Program& p, quint8 role, const QString& wanted);
