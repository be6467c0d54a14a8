#pragma once
// A game server played by the recording server: the start page of one account and a gateway
// that answers by script, for wire-level tests of game entry and the logins.
#include "support/RecordingServer.h"
#include "support/TestProgram.h"

#include <QString>
#include <QStringList>

QByteArray StartPageHtml(const QString& userName, const QString& sname, const QString& uuid = QStringLiteral("U-1"),
                         const QString& pwd = QStringLiteral("sessionpw9"));

class FakeGame {
public:
    // Serves StartPageHtml at /s1/sanguo/index.jsp and an entry answer for an existing player.
    FakeGame();

    QString startUrl() const { return server.url(QStringLiteral("/s1/sanguo/index.jsp?userName=acc1&pwd=sessionpw9")); }
    // Answers the gateway's requests whose body contains `bodyPart` (latest rules first).
    void gateway(const QByteArray& bodyPart, const QByteArray& json, int times = -1);
    // Bodies of the gateway requests so far, in order.
    QStringList gatewayBodies() const;

    RecordingServer server;
};

// A role of the official channel whose stored URL is the fake game's start page.
void SetUpStoredUrlRole(TestProgram& tp, const FakeGame& game, int role = 1);
