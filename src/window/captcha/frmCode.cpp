#include "window/captcha/frmCode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmCode::frmCode(QWidget* parent)
    : QDialog(parent), Picture1(new QLabel(this)), Text1(new QLineEdit(this)), Label1(new QLabel(this)),
      Command1(new QPushButton(QStringLiteral("确定(&O)"), this)), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("frmCode"));
    setWindowTitle(QStringLiteral("请输入验证码"));
    setModal(true);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setMinimumSize(90, 33);
    Picture1->setAlignment(Qt::AlignCenter);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(16);
    Label1->setObjectName(QStringLiteral("Label1"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Timer1->setInterval(1000);

    auto* entry = new QHBoxLayout;
    entry->addWidget(Text1, 1);
    entry->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Picture1);
    layout->addLayout(entry);
    layout->addWidget(Label1);
    Text1->raise();

    connect(Command1, &QPushButton::clicked, this, &frmCode::Confirm);
    connect(Timer1, &QTimer::timeout, this, &frmCode::Timer1Tick);
}

void frmCode::prepare(const QImage& picture, const QString& digits, int seconds)
{
    Picture1->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    Picture1->setText(picture.isNull() ? QStringLiteral("（验证码图片无法显示）") : QString());
    Text1->setText(digits);
    InputTime = seconds;
}

std::optional<QString> frmCode::ask()
{
    confirmed_.clear();
    return exec() == QDialog::Accepted ? std::optional<QString>(confirmed_) : std::nullopt;
}

bool frmCode::counting() const { return Timer1->isActive(); }

void frmCode::showCountdown()
{
    Label1->setText(QStringLiteral("倒计时：  ") + QString::number(InputTime - ticks_) + QStringLiteral("秒"));
}

void frmCode::Timer1Tick()
{
    ++ticks_;
    showCountdown();
    if (ticks_ >= InputTime)
        Confirm();
}

void frmCode::Confirm()
{
    confirmed_ = Text1->text();
    Text1->clear();
    Timer1->stop();
    accept();
}

void frmCode::showEvent(QShowEvent* event)
{
    ticks_ = 0;
    showCountdown();
    Timer1->start();
    Text1->setFocus();
    QDialog::showEvent(event);
}

// Confirmed, cancelled or closed: the countdown stops with the dialog.
void frmCode::hideEvent(QHideEvent* event)
{
    Timer1->stop();
    QDialog::hideEvent(event);
}
