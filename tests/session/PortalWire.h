#pragma once
// The channel portals played by the recording server, for wire tests of their logins: every
// portal's address is a path prefix on it ("/9g", "/uc", "/qq", ...).
#include "session/PortalSettings.h"
#include "support/RecordingServer.h"
#include "support/TestProgram.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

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
    RecordingHost host;
    RecordingServer server;
    ChannelPortalSettings portals;
};

// Text in the code page the 91 portal answers in.
QByteArray Gb2312(const QString& text);
