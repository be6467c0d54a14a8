#include "session/FormBody.h"

#include "net/UrlEncoding.h"

#include <QStringList>

namespace {

// The text of attribute `name="..."` in a tag; empty when missing.
QString Attribute(const QString& tag, const QString& name)
{
    const QString marker = name + QStringLiteral("=\"");
    const qsizetype at = tag.indexOf(marker);
    if (at < 0) return {};
    const qsizetype from = at + marker.size();
    const qsizetype to = tag.indexOf(u'"', from);
    return to < 0 ? QString() : tag.mid(from, to - from);
}

}  // namespace

QString BuildFormBody(const QString& page, const QString& user, const QString& password, const QString& captcha)
{
    const qsizetype start = page.indexOf(QStringLiteral("<form"));
    if (start < 0) return {};
    const qsizetype next = page.indexOf(QStringLiteral("<form"), start + 5);
    const QStringList pieces = page.mid(start, next < 0 ? -1 : next - start).split(QStringLiteral("<input"));

    QString body;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString tag = pieces[i].left(pieces[i].indexOf(u'>'));
        QString name = Attribute(tag, QStringLiteral("name"));
        QString value = Attribute(tag, QStringLiteral("value"));
        if (name == u"qq" || name == u"uname" || name == u"username") {
            value = user;
        } else if (name == u"pwd" || name == u"password") {
            value = password;
        } else if (name == u"go_url" || name == u"login_url" || name == u"backURL") {
            value.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        } else if (name == u"autoLogin" || name == u"isauth" || value == u"登录") {
            name.clear();
        } else if (name == u"loginauthcode") {
            name = QStringLiteral("loginauths");
            value = captcha;
        } else if (name == u"gameid") {
            name = QStringLiteral("gameids");
        }
        if (!name.isEmpty()) body += u'&' + EncodeQueryValue(name) + u'=' + EncodeQueryValue(value);
    }
    return body.mid(1);
}
