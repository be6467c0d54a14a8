#pragma once
#include <QDialog>
#include <QImage>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// "请输入验证码": the user reads a captcha picture and types or corrects its digits. The
// dialog confirms by itself when its countdown runs out; closing it cancels. Made once and
// used again for every captcha of the run.
class frmCode : public QDialog {
    Q_OBJECT
public:
    explicit frmCode(QWidget* parent = nullptr);

    // One showing: the picture, the digits read so far, the countdown in seconds. Called after
    // the dialog exists, so nothing of its own start-up resets them.
    void prepare(const QImage& picture, const QString& digits, int seconds);
    // Shows the dialog modally: what stood in the text box when it was confirmed, or nothing
    // when it was cancelled.
    std::optional<QString> ask();

    // One second of the countdown (Timer1).
    void Timer1Tick();
    // Command1, or the end of the countdown.
    void Confirm();

    int InputTime = 60;   // countdown length in seconds
    int ticks() const { return ticks_; }
    bool counting() const;

    QLabel* Picture1;
    QLineEdit* Text1;
    QLabel* Label1;
    QPushButton* Command1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showCountdown();

    QTimer* Timer1;
    int ticks_ = 0;
    QString confirmed_;
};
