#pragma once
// What the account dialog ("增加帐号") does, without its widgets: the channel list, the portal
// address, fetching an account's servers through its channel's portal, and storing a new or
// changed role with its single login.
#include <QString>
#include <QStringList>

struct Program;

// Every channel of the channel table, then the URL entry (UrlOnlyChannel).
QStringList AccountChannels();

// Server names on the page a portal login ends on: each name before "-</font>" after a
// "<font class=\"input_text\">" (names of at most four characters), and each "realname" of a
// 360 server list.
QStringList ServerNamesOnPage(const QString& page);

class AccountForm {
public:
    // Add mode: a new role.
    explicit AccountForm(Program& p);
    // Change mode for role `role`: its login data are shown (never its password) and, for a
    // portal channel, its servers are fetched at once (a failed fetch is reported).
    AccountForm(Program& p, int role);

    bool changeMode() const { return role_ > 0; }
    // What change mode's fetch on opening had to say (shown when the dialog opens).
    const QString& openingMessage() const { return openingMessage_; }
    int role() const { return role_; }

    // What the user picks and types. A new channel, user or password asks for the server list anew.
    void setChannel(const QString& channel);
    void setUser(const QString& user);
    void setPassword(const QString& password);
    void setServer(const QString& server) { server_ = server; }
    void setServerText(const QString& text) { serverText_ = text; }

    const QString& channel() const { return channel_; }
    const QString& user() const { return user_; }
    const QString& server() const { return server_; }
    const QString& serverText() const { return serverText_; }
    bool urlEntry() const;
    // The servers listed by the last fetch; the list is usable only while enabled.
    const QStringList& servers() const { return servers_; }
    bool serverListEnabled() const { return serverListEnabled_; }
    // The label above the boxes: the channel's portal page, or a hint.
    QString portalAddress() const;
    // Change mode: the password box is left empty and the stored password is kept.
    bool keepsStoredPassword() const { return changeMode() && password_.isEmpty(); }

    // The confirm button ("新增"/"修改"): fetches the servers when the list is not usable yet,
    // otherwise stores the role, logs it in once and saves its section. `message` is what to
    // show the user (empty: nothing); true when the role was stored and the dialog may close.
    bool confirm(bool dialogVisible, QString& message);

    // The messages of the dialog.
    static inline const QString FillEverything = QStringLiteral("请填写完信息后，再点击当前按钮");
    static inline const QString CheckAccount = QStringLiteral("请检查账户、密码是否正确！");
    static inline const QString PickServer = QStringLiteral("请补充游戏所在服务器信息！");
    static inline const QString UrlHint =
        QStringLiteral("请先在浏览器中登录，并在进入游戏后，复制Url粘贴到下面的文本框中进行注册");

private:
    QString typedPassword() const;
    bool fetchServers(bool dialogVisible, QString& message);
    bool storeAccount(QString& message);

    Program& p_;
    int role_ = 0;
    QString channel_, user_, password_, server_, serverText_;
    QStringList servers_;
    QString openingMessage_;
    bool serverListEnabled_ = false;
};
