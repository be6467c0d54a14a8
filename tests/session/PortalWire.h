#pragma once
// The channel portals played by the recording server, for wire tests of their logins: every
// portal's address is a path prefix on it ("/9g", "/uc", "/qq", ...).
#include "session/PortalSettings.h"
#include "support/RecordingServer.h"
#include "support/TestProgram.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// Answers captcha questions as a user would: `answer` sees the picture path while the file exists.
class CaptchaHost : public RecordingHost {
public:
    QString askCaptcha(const QString& imagePath, const QString& digits, int seconds) override
    {
        asked << imagePath;
        askedDigits = digits;
        askedSeconds = seconds;
        return answer ? answer(imagePath) : QString();
    }
    std::function<QString(const QString& imagePath)> answer;
    QStringList asked;
    QString askedDigits;
    int askedSeconds = 0;
};

class PortalWireTest : public ::testing::Test {
protected:
    PortalWireTest();

    QString url(const QString& path) const { return server.url(path); }
    QByteArray urlBytes(const QString& path) const { return url(path).toUtf8(); }
    std::vector<RecordedRequest> requests() const { return server.requests(); }
    // "METHOD target" of every request so far.
    QStringList lines() const;
    // Role 1 of `channel`, with a user name and password that need encoding.
    RoleRecord& addRole(const QString& channel);

    TestProgram tp;
    CaptchaHost host;
    RecordingServer server;
    ChannelPortalSettings portals;
};

// Text in the code page the 91 portal answers in.
QByteArray Gb2312(const QString& text);
