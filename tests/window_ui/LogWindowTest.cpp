/*
 * Checks that the log window's box mirrors the program's LogText through new lines, cuts,
 * clearing, closing and reopening. Lines go into LogText at once but reach the box later, by an
 * explicit flush or from the event loop, so most comparisons flush first and then compare the two
 * texts. The remaining tests cover the daily log file, the window's place below the main window
 * and its hiding with it, and memory under a long run.
 */
#include "UiTest.h"
#include "program/ActivityLog.h"

#include "ground/CodePage.h"
#include "support/LogLines.h"
#include "support/ResidentMemory.h"
#include "window/main/frmLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// The constructor opens the main window, and the log window with it, so the tests begin with an
// empty, visible log.
class LogWindowTest : public MainWindowTest {
protected:
    LogWindowTest() { open(); }
    frmLog& log() { return window->logWindow(); }
    QPlainTextEdit& box() { return find<QPlainTextEdit>("lstInf"); }
    // What the box must show: LogText, a CR LF pair being one line break.
    QString shown()
    {
        // Without the flush, lines still waiting for the event loop would be missing and the
        // comparison would depend on timing.
        log().flushPending();
        return box().toPlainText();
    }
    // The text of the box has a plain line feed where LogText has CR LF, so LogText is converted
    // before the two are compared.
    static QString asShown(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
};
}

TEST_F(LogWindowTest, ShowsLogTextNewestFirstAndCutLikeIt)
{
    PrependLogLine(t.p, QStringLiteral("12:00:00  first"));
    PrependLogLine(t.p, QStringLiteral("12:00:01  second"));
    EXPECT_EQ(shown(), QStringLiteral("12:00:01  second\n12:00:00  first\n"));

    // 3000 lines of 50 characters: LogText keeps its first 100000, and so does the box,
    // also when the cut falls inside a line.
    for (int i = 0; i < 3000; ++i) {
        // A line has 6 + 1 + 2 + 1 + 39 = 49 characters, 51 with its CR LF. 1960 of them take
        // 99960, so the limit of 100000 falls 40 characters into the next line.
        PrependLogLine(t.p, QStringLiteral("%1 张三 %2").arg(i, 6, 10, QLatin1Char('0')).arg(QString(39, QLatin1Char('x'))));
        // Flushes come at 0, 700, 1400, 2100 and 2800, so the box takes its lines in batches
        // before, across and after the point where the text is full; the last 199 are left for
        // shown().
        if (i % 700 == 0)
            log().flushPending();
    }
    EXPECT_EQ(t.p.LogText.size(), 100000);
    EXPECT_EQ(shown(), asShown(t.p.LogText));
    // A short line on a full text moves the cut by a few characters, so the box must trim its end
    // by the same odd amount.
    PrependLogLine(t.p, QStringLiteral("odd"));
    EXPECT_EQ(shown(), asShown(t.p.LogText));
}

TEST_F(LogWindowTest, ClosingAndReopeningShowsEverythingLoggedMeanwhile)
{
    PrependLogLine(t.p, QStringLiteral("before"));
    auto& button = find<QPushButton>("Command10");
    // The same button closes the log window and opens it again.
    button.click();
    EXPECT_FALSE(t.p.LogWindowOpen);
    EXPECT_FALSE(log().isVisible());
    PrependLogLine(t.p, QStringLiteral("while closed 1"));
    PrependLogLine(t.p, QStringLiteral("while closed 2"));
    button.click();
    EXPECT_TRUE(t.p.LogWindowOpen);
    EXPECT_TRUE(log().isVisible());
    // The box is read without shown() here: reopening must bring it up to date by itself, with no
    // flush from outside.
    EXPECT_EQ(box().toPlainText(), asShown(t.p.LogText));
    // With the cursor at the start the newest line, which is at the top, is in view.
    EXPECT_EQ(box().textCursor().position(), 0);

    log().close();   // the window's own close button only hides it
    EXPECT_FALSE(t.p.LogWindowOpen);
    EXPECT_FALSE(log().isVisible());
}

TEST_F(LogWindowTest, ClearEmptiesTheBoxAndNewLinesAppearAgain)
{
    PrependLogLine(t.p, QStringLiteral("old"));
    log().flushPending();
    find<QPushButton>("cmdClear").click();
    // Clearing empties the program's LogText as well as the box; otherwise the next line would
    // bring the old ones back.
    EXPECT_TRUE(t.p.LogText.isEmpty());
    EXPECT_TRUE(box().toPlainText().isEmpty());
    PrependLogLine(t.p, QStringLiteral("new"));
    EXPECT_EQ(shown(), QStringLiteral("new\n"));

    // LogText is replaced directly, past PrependLogLine, so the window has no pending line to show
    // and has to be told by logTextReset().
    t.p.LogText = QStringLiteral("replaced\r\n");
    window->logTextReset();
    EXPECT_EQ(shown(), QStringLiteral("replaced\n"));
}

TEST_F(LogWindowTest, LinesArriveWithoutAnExplicitFlush)
{
    PrependLogLine(t.p, QStringLiteral("soon"));
    QElapsedTimer waited;
    waited.start();
    // No flush is called; the event loop alone must deliver the line. Five seconds is the limit,
    // after which the comparison below fails on an empty box.
    while (box().toPlainText().isEmpty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(box().toPlainText(), QStringLiteral("soon\n"));
}

TEST_F(LogWindowTest, DetailsButtonShowsTodaysLogFile)
{
    find<QPushButton>("cmdLog").click();
    EXPECT_EQ(window->messages, QStringList{QStringLiteral("日志不存在")});

    // The path is built from the program's clock, so the file is the one the button looks for,
    // whatever the real date is.
    QFile file(DailyLogPath(t.p, t.p.clock->now()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The daily file is written in the code page and not in UTF-8, and the viewer must turn it
    // back into the same characters.
    file.write(ToCodePage(QStringLiteral("2025-12-09 12:00:00    【S12】 1.张三      收获成功\r\n")));
    file.close();
    find<QPushButton>("cmdLog").click();
    // Still the one message from the first click: with the file there, the viewer opens instead.
    EXPECT_EQ(window->messages.size(), 1);
    auto* viewer = window->findChild<QPlainTextEdit*>(QStringLiteral("reportViewer"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->toPlainText().contains(QStringLiteral("1.张三      收获成功")));
}

TEST_F(LogWindowTest, FollowsTheMainWindowAndHidesWhenItIsMinimised)
{
    window->move(window->pos() + QPoint(40, 30));
    // The handler is called directly, so the log window follows without waiting for the timer.
    window->Timer5Tick();
    const QRect main = window->frameGeometry();
    // Top plus height is the first row below the frame; QRect::bottom() would be one less.
    EXPECT_EQ(log().pos(), QPoint(main.left(), main.top() + main.height()));

    window->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(log().isVisible());
    // Hidden along with the main window is not closed: the flag keeps the user's choice, and
    // restoring the window goes by it.
    EXPECT_TRUE(t.p.LogWindowOpen);
    window->showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log().isVisible());
}

TEST_F(LogWindowTest, ComesBackWithTheMainWindowFromTheTray)
{
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open);
        // The button toggles, so it is clicked only when the state differs from the wanted one. In
        // the first pass the log is already open; the second pass closes it.
        if (t.p.LogWindowOpen != open)
            find<QPushButton>("Command10").click();
        window->showMinimized();
        QCoreApplication::processEvents();
        window->hide();   // what the tray does to the minimised window
        QCoreApplication::processEvents();
        EXPECT_FALSE(log().isVisible());

        window->RestoreMe();
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->isVisible());
        // A log closed beforehand must stay closed when the main window returns, and an open one
        // must come back.
        EXPECT_EQ(log().isVisible(), open);
        EXPECT_EQ(t.p.LogWindowOpen, open);
    }
}

TEST_F(LogWindowTest, ShowsTheActivityLogsOwnLines)
{
    WriteLog(t.p, 0, QStringLiteral("开始挂机"));
    WriteLog(t.p, 0, QStringLiteral("停止挂机"));
    EXPECT_EQ(shown(), asShown(t.p.LogText));
    // One line break for each entry: WriteLog reaches the window once per call.
    EXPECT_EQ(shown().count(QLatin1Char('\n')), 2);
}

// Weeks of play put millions of lines through the window: its text stays LogText's size, and
// the memory behind it stops growing once the box is full.
TEST_F(LogWindowTest, MemoryStaysFlatUnderEndlessLines)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer holds freed memory back, so resident memory says nothing here";
#endif
    // The counter is passed by reference and runs on across calls, so the line numbers and the
    // rhythm of a flush every 20 lines continue.
    const auto writeLines = [this](int count, int& n) {
        for (int i = 0; i < count; ++i, ++n) {
            PrependLogLine(t.p, QStringLiteral("12:00:%1 3 [张三] 收资源：收获成功，获得粮食 %2").arg(n % 60).arg(n));
            if (n % 20 == 0)
                log().flushPending();
        }
        log().flushPending();
    };
    int n = 0;
    // A line has at least 30 characters, so 10000 of them are over 300000 and fill the box several
    // times before the first measurement.
    writeLines(10000, n);   // the box is full and every buffer has grown to its working size
    const qint64 warm = ResidentKb();
    writeLines(30000, n);
    // Only the growth after warming up is judged; the first filling takes memory that is rightly
    // kept.
    const qint64 grown = ResidentKb() - warm;
    EXPECT_LT(grown, 4 * 1024) << "kB grown over 30000 more lines";
    // A QTextDocument counts one character more than its text, for the final paragraph mark.
    EXPECT_LE(box().document()->characterCount(), LogTextLimit + 1);
    EXPECT_EQ(shown(), asShown(t.p.LogText));
}
