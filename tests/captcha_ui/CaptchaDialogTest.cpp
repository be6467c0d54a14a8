// The captcha dialog, alone and behind the main window's Host (offscreen).
#include "sim/Captcha.h"
#include "support/QtPrint.h"
#include "support/TestProgram.h"
#include "window/captcha/frmCode.h"
#include "window/main/frmMain.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QKeyEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "test_captcha_ui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);   // never destroyed: Qt's globals outlive tests
    return *app;
}

// A key pressed in a widget, travelling up to the dialog as a typed key does.
void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Comes first among a fixture's bases, so the application exists before its widgets.
struct WithApp {
    WithApp() { App(); }
};

class CaptchaDialog : public WithApp, public ::testing::Test {
protected:
    // Asks, with `user` acting once the dialog shows.
    std::optional<QString> askWhile(std::function<void()> user)
    {
        QTimer::singleShot(0, &dialog, [this, user] {
            EXPECT_TRUE(dialog.isVisible());
            user();
        });
        return dialog.ask();
    }
    QImage picture() const
    {
        sim::Rng rng(3);
        return QImage::fromData(sim::DrawCaptcha(QStringLiteral("4821"), rng));
    }

    frmCode dialog;
};

TEST_F(CaptchaDialog, CountsDownAndConfirmsThePrefilledDigitsByItself)
{
    dialog.prepare(picture(), QStringLiteral("482"), 10);
    QStringList labels;
    const auto answer = askWhile([&] {
        for (int tick = 1; tick <= 10; ++tick) {
            EXPECT_TRUE(dialog.counting()) << tick;
            dialog.Timer1Tick();
            labels << dialog.Label1->text();
        }
    });
    EXPECT_EQ(answer, std::optional<QString>(QStringLiteral("482")));
    EXPECT_EQ(labels.value(0), QStringLiteral("倒计时：  9秒"));
    EXPECT_EQ(labels.value(9), QStringLiteral("倒计时：  0秒"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.counting());
    EXPECT_TRUE(dialog.Text1->text().isEmpty());
}

TEST_F(CaptchaDialog, ButtonConfirmsWhatStandsInTheBoxAndCancellingGivesNothing)
{
    const struct {
        const char* what;
        std::function<void(frmCode&)> user;
        std::optional<QString> answer;
    } cases[] = {
        {"typed", [](frmCode& d) { d.Text1->setText(QStringLiteral("4821")); d.Command1->click(); }, QStringLiteral("4821")},
        {"corrected", [](frmCode& d) { d.Text1->setText(d.Text1->text() + u'1'); PressKey(d.Text1, Qt::Key_Return); },
         QStringLiteral("4821")},
        {"emptied", [](frmCode& d) { d.Text1->clear(); d.Command1->click(); }, QString()},
        {"cancelled", [](frmCode& d) { PressKey(d.Text1, Qt::Key_Escape); }, std::nullopt},
        {"closed", [](frmCode& d) { d.close(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        dialog.prepare(picture(), QStringLiteral("482"), 60);
        EXPECT_EQ(askWhile([&] { c.user(dialog); }), c.answer) << c.what;
        EXPECT_FALSE(dialog.counting()) << c.what;   // no ticking while hidden
    }
}

TEST_F(CaptchaDialog, EachShowingCountsFromItsFullLengthAgain)
{
    dialog.prepare(picture(), QStringLiteral("1"), 10);
    askWhile([&] {
        dialog.Timer1Tick();
        dialog.Timer1Tick();
        dialog.Command1->click();
    });
    dialog.prepare(picture(), QStringLiteral("2"), 5);
    int ticksAtShow = -1;
    QString labelAtShow;
    const auto answer = askWhile([&] {
        ticksAtShow = dialog.ticks();
        labelAtShow = dialog.Label1->text();
        for (int tick = 0; tick < 5; ++tick)
            dialog.Timer1Tick();
    });
    EXPECT_EQ(ticksAtShow, 0);
    EXPECT_EQ(labelAtShow, QStringLiteral("倒计时：  5秒"));
    EXPECT_EQ(answer, std::optional<QString>(QStringLiteral("2")));
}

TEST_F(CaptchaDialog, UnreadablePictureStillLetsTheUserAnswer)
{
    dialog.prepare(QImage(), QString(), 60);
    EXPECT_FALSE(dialog.Picture1->text().isEmpty());
    EXPECT_EQ(askWhile([&] { dialog.Text1->setText(QStringLiteral("7")); dialog.Command1->click(); }),
              std::optional<QString>(QStringLiteral("7")));
}

class MainWindowCaptcha : public WithApp, public ::testing::Test {
protected:
    // The main window's dialog, once it shows during askCaptcha.
    void whenAsked(std::function<void(frmCode&)> user)
    {
        QTimer::singleShot(0, window.get(), [this, user] {
            frmCode* dialog = window->findChild<frmCode*>();
            ASSERT_NE(dialog, nullptr);
            user(*dialog);
        });
    }

    TestProgram t;
    std::unique_ptr<frmMain> window = std::make_unique<frmMain>(t.p);
};

TEST_F(MainWindowCaptcha, HostShowsThePictureItIsGivenWithTheDigitsAndReturnsTheAnswer)
{
    // The picture as the program's decoder drew it: what the recognizer read, whatever another
    // reader would make of the file.
    QImage drawn(50, 20, QImage::Format_RGB32);
    drawn.fill(qRgb(240, 240, 240));
    drawn.setPixel(3, 5, qRgb(10, 20, 30));

    ASSERT_EQ(t.p.host, window.get());
    QImage shown;
    QString prefilled;
    whenAsked([&](frmCode& d) {
        shown = d.Picture1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        prefilled = d.Text1->text();
        d.Text1->setText(QStringLiteral("4821"));
        d.Command1->click();
    });
    EXPECT_EQ(t.p.host->askCaptcha(drawn, QStringLiteral("48"), 10), QStringLiteral("4821"));
    EXPECT_EQ(shown, drawn);
    EXPECT_EQ(prefilled, QStringLiteral("48"));

    whenAsked([](frmCode& d) { d.reject(); });
    EXPECT_EQ(t.p.host->askCaptcha(drawn), QString());
    EXPECT_EQ(window->findChildren<frmCode*>().size(), 1);   // one dialog for the whole run
}

}  // namespace
