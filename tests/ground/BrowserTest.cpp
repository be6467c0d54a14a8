#include "ground/Browser.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(Browser, ChoosesTheProgramTheOpenerOrRefuses)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("browser"));
    QFile(program).open(QIODevice::WriteOnly);
    EXPECT_EQ(ChooseBrowserLaunch(program), BrowserLaunch::Program);
    EXPECT_EQ(ChooseBrowserLaunch(dir.filePath(QStringLiteral("missing"))), BrowserLaunch::MissingProgram);
    EXPECT_EQ(ChooseBrowserLaunch(dir.path()), BrowserLaunch::MissingProgram);   // a folder is no program
#ifndef Q_OS_WIN
    EXPECT_EQ(ChooseBrowserLaunch(QStringLiteral("C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe")),
              BrowserLaunch::PlatformOpener);
    EXPECT_EQ(ChooseBrowserLaunch(QString()), BrowserLaunch::PlatformOpener);
    EXPECT_EQ(ChooseBrowserLaunch(QStringLiteral("  ")), BrowserLaunch::PlatformOpener);
#endif
}

TEST(Browser, OnlyWebAddressesAreOpened)
{
    EXPECT_TRUE(IsWebAddress(QStringLiteral("http://s12.example.test/sanguo/index.html?u=1")));
    EXPECT_TRUE(IsWebAddress(QStringLiteral("https://example.test")));
    EXPECT_FALSE(IsWebAddress(QString()));
    EXPECT_FALSE(IsWebAddress(QStringLiteral("--new-window")));
    EXPECT_FALSE(IsWebAddress(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(IsWebAddress(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(IsWebAddress(QStringLiteral("http://")));
}
