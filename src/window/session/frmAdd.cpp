#include "window/session/frmAdd.h"

#include "ground/Browser.h"
#include "ground/Host.h"
#include "program/Program.h"
#include "window/main/Looks.h"
#include "window/main/OpenBrowser.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QString UserCaption = QStringLiteral("游戏登录用户名：");
const QString UrlCaption = QStringLiteral("登录Url：");

QLabel* Caption(const QString& text, const char* objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
}  // namespace

frmAdd::frmAdd(Program& p, QWidget* parent) : QDialog(parent), p_(p), form_(p)
{
    buildControls();
    Command1_->setText(QStringLiteral("新增"));
    form_.setChannel(cobCop_->currentText());
    showForm();
}

frmAdd::frmAdd(Program& p, int role, QWidget* parent) : QDialog(parent), p_(p), form_(p, role)
{
    buildControls();
    Command1_->setText(QStringLiteral("修改"));
    showForm();
}

int frmAdd::exec()
{
    if (!form_.openingMessage().isEmpty())
        p_.host->message(form_.openingMessage());
    return QDialog::exec();
}

void frmAdd::buildControls()
{
    setObjectName(QStringLiteral("frmAdd"));
    setWindowTitle(QStringLiteral("增加帐号"));
    setWindowIcon(AppIcon());

    cobCop_ = new QComboBox(this);
    cobCop_->setObjectName(QStringLiteral("cobCop"));
    cobCop_->addItems(AccountChannels());
    cobCop_->setCurrentIndex(0);

    lblUrl_ = new QLabel(this);
    lblUrl_->setObjectName(QStringLiteral("lblUrl"));
    lblUrl_->setWordWrap(true);
    lblUrl_->setMinimumHeight(lblUrl_->fontMetrics().lineSpacing() * 2);
    lblUrl_->setTextFormat(Qt::PlainText);
    lblUrl_->setCursor(Qt::PointingHandCursor);
    lblUrl_->setStyleSheet(QStringLiteral("QLabel { color: #1a4f8b; }"));
    lblUrl_->installEventFilter(this);

    Label1_ = Caption(UserCaption, "Label1", this);
    txtUser_ = new QLineEdit(this);
    txtUser_->setObjectName(QStringLiteral("txtUser"));
    Label3_ = Caption(QStringLiteral("游戏登录密码："), "Label3", this);
    txtPwd_ = new QLineEdit(this);
    txtPwd_->setObjectName(QStringLiteral("txtPwd"));
    txtPwd_->setEchoMode(QLineEdit::Password);
    Label4_ = Caption(QStringLiteral("游戏服务器："), "Label4", this);
    cobServer_ = new QComboBox(this);
    cobServer_->setObjectName(QStringLiteral("cobServer"));
    cobServer_->setEnabled(false);
    cobServer_->setPlaceholderText(QStringLiteral("点击下方按钮获取服务器列表"));
    txtServer_ = new QLineEdit(this);
    txtServer_->setObjectName(QStringLiteral("txtServer"));
    txtServer_->setPlaceholderText(QStringLiteral("服务器名称，如 1区"));
    serverBoxes_ = new QStackedWidget(this);
    serverBoxes_->addWidget(cobServer_);
    serverBoxes_->addWidget(txtServer_);
    serverBoxes_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    serverBoxes_->setFixedHeight(qMax(cobServer_->sizeHint().height(), txtServer_->sizeHint().height()));

    lblBusy_ = new QLabel(this);
    lblBusy_->setObjectName(QStringLiteral("lblBusy"));
    Command1_ = new QPushButton(this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setDefault(true);
    Command3_ = new QPushButton(QStringLiteral("退出"), this);
    Command3_->setObjectName(QStringLiteral("Command3"));

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->addWidget(Caption(QStringLiteral("游戏渠道："), "LabelCop", this), 0, 0);
    grid->addWidget(cobCop_, 0, 1);
    grid->addWidget(lblUrl_, 1, 1);
    grid->addWidget(Label1_, 2, 0);
    grid->addWidget(txtUser_, 2, 1);
    grid->addWidget(Label3_, 3, 0);
    grid->addWidget(txtPwd_, 3, 1);
    grid->addWidget(Label4_, 4, 0);
    grid->addWidget(serverBoxes_, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblBusy_, 1);
    buttons->addWidget(Command1_);
    buttons->addWidget(Command3_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(fontMetrics().horizontalAdvance(QString(46, u'0')));

    connect(cobCop_, &QComboBox::currentIndexChanged, this, &frmAdd::channelChosen);
    connect(txtUser_, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.setUser(text);
        showForm();
    });
    connect(txtPwd_, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.setPassword(text);
        showForm();
    });
    connect(cobServer_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!filling_)
            form_.setServer(text);
    });
    connect(txtServer_, &QLineEdit::textEdited, this, [this](const QString& text) { form_.setServerText(text); });
    connect(Command1_, &QPushButton::clicked, this, &frmAdd::command1Clicked);
    connect(Command3_, &QPushButton::clicked, this, &QDialog::reject);
}

// Puts the form's state on the controls.
void frmAdd::showForm()
{
    const QScopedValueRollback<bool> filling(filling_, true);
    const int channel = cobCop_->findText(form_.channel());
    if (cobCop_->currentIndex() != channel)
        cobCop_->setCurrentIndex(channel);
    const bool url = form_.urlEntry();
    Label1_->setText(url ? UrlCaption : UserCaption);
    if (txtUser_->text() != form_.user())
        txtUser_->setText(form_.user());
    txtPwd_->setPlaceholderText(form_.changeMode() ? QStringLiteral("不修改密码请留空") : QString());
    Label3_->setVisible(!url);
    txtPwd_->setVisible(!url);
    serverBoxes_->setCurrentWidget(url ? static_cast<QWidget*>(txtServer_) : cobServer_);

    const QString address = form_.portalAddress();
    lblUrl_->setText(address);
    lblUrl_->setToolTip(address);

    QStringList listed;
    for (int k = 0; k < cobServer_->count(); ++k)
        listed << cobServer_->itemText(k);
    if (listed != form_.servers()) {
        cobServer_->clear();
        cobServer_->addItems(form_.servers());
    }
    cobServer_->setCurrentIndex(cobServer_->findText(form_.server()));
    cobServer_->setEnabled(form_.serverListEnabled());
    if (txtServer_->text() != form_.serverText())
        txtServer_->setText(form_.serverText());
}

void frmAdd::channelChosen(int index)
{
    if (filling_)
        return;
    form_.setChannel(cobCop_->itemText(index));
    showForm();
}

bool frmAdd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblUrl_ && event->type() == QEvent::MouseButtonRelease)
        portalAddressClicked();
    return QDialog::eventFilter(watched, event);
}

// The portal page opens in the browser; without one it goes to the clipboard.
void frmAdd::portalAddressClicked()
{
    const QString address = lblUrl_->text();
    if (!IsWebAddress(address))
        return;
    const BrowserLaunch launch = ChooseBrowserLaunch(p_.BrowserPath);
    if (launch != BrowserLaunch::MissingProgram && OpenInBrowser(launch, p_.BrowserPath, address))
        return;
    QApplication::clipboard()->setText(address);
    p_.host->message(QStringLiteral("已复制到粘贴板，可在浏览器上直接粘贴登录！"));
}

void frmAdd::command1Clicked()
{
    QString message;
    setBusy(true);
    const bool stored = form_.confirm(isVisible(), message);
    setBusy(false);
    showForm();
    if (!message.isEmpty())
        p_.host->message(message);
    if (stored)
        accept();
}

// Fetching servers and logging in take a while; the dialog waits with them.
void frmAdd::setBusy(bool busy)
{
    const bool fetching = !form_.urlEntry() && !form_.serverListEnabled();
    lblBusy_->setText(busy ? (fetching ? QStringLiteral("正在获取服务器列表……") : QStringLiteral("正在登录……"))
                           : QString());
    for (QWidget* w : std::initializer_list<QWidget*>{cobCop_, txtUser_, txtPwd_, serverBoxes_, Command1_, Command3_})
        w->setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    if (!busy)
        cobServer_->setEnabled(form_.serverListEnabled());
    QCoreApplication::processEvents();
}
