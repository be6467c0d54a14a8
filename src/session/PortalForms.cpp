#include "session/PortalForms.h"

#include "net/UrlEncoding.h"

#include <QStringList>
#include <QUrl>

namespace {

struct FormField {
    QString name;
    QString value;
};

// The text between `marker` and the next `end` inside `tag`; empty when either is missing.
QString Attribute(const QString& tag, const QString& marker)
{
    const qsizetype at = tag.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype from = at + marker.size();
    const qsizetype to = tag.indexOf(u'"', from);
    return to < 0 ? QString() : tag.mid(from, to - from);
}

// The field as it is sent, or an empty name when it stays out of the body.
FormField SentField(const QString& name, const QString& value, const QString& user, const QString& password,
                    const QString& captcha)
{
    static const QStringList userFields = {QStringLiteral("qq"), QStringLiteral("uname"), QStringLiteral("username")};
    static const QStringList passwordFields = {QStringLiteral("pwd"), QStringLiteral("password")};
    static const QStringList addressFields = {QStringLiteral("go_url"), QStringLiteral("login_url"),
                                              QStringLiteral("backURL")};
    if (userFields.contains(name))
        return {name, EncodeQueryValue(user)};
    if (passwordFields.contains(name))
        return {name, EncodeQueryValue(password)};
    if (addressFields.contains(name))
        return {name, EncodeUrlParam(PageLink(value))};
    // The button is recognised by its caption, whatever its name; this comes after the lists
    // above, so a user or password field is sent even with that caption.
    if (name == u"autoLogin" || name == u"isauth" || value == QStringLiteral("登录"))
        return {};
    // The page calls the field "loginauthcode", but it is sent as "loginauths"; "gameid" is
    // renamed in the same way.
    if (name == u"loginauthcode")
        return {QStringLiteral("loginauths"), EncodeQueryValue(captcha)};
    if (name == u"gameid")
        return {QStringLiteral("gameids"), EncodeQueryValue(value)};
    return {name, EncodeQueryValue(value)};
}

}  // namespace

QString BuildFormBody(const QString& page, const QString& user, const QString& password, const QString& captcha)
{
    const qsizetype formAt = page.indexOf(QStringLiteral("<form"));
    if (formAt < 0)
        return {};
    // The 5 is the length of "<form", so the search passes the form just found; without a second
    // form, -1 takes the rest of the page.
    const qsizetype nextForm = page.indexOf(QStringLiteral("<form"), formAt + 5);
    const QString form = page.mid(formAt, nextForm < 0 ? -1 : nextForm - formAt);
    const QStringList pieces = form.split(QStringLiteral("<input"));
    QString body;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString tag = pieces[i].left(pieces[i].indexOf(u'>'));
        const FormField field = SentField(Attribute(tag, QStringLiteral("name=\"")),
                                          Attribute(tag, QStringLiteral("value=\"")), user, password, captcha);
        if (!field.name.isEmpty())
            body += u'&' + EncodeQueryValue(field.name) + u'=' + field.value;
    }
    // Each field brings its own "&", so the first one is dropped here; an empty body stays empty.
    return body.mid(1);
}

QString EncodeUrlParam(const QString& text)
{
    QString out = text;
    // Done later, this would also hit the new escapes: ":" would end as "%253A".
    out.replace(u'%', QStringLiteral("%25"));
    out.replace(u':', QStringLiteral("%3A"));
    out.replace(u'/', QStringLiteral("%2F"));
    out.replace(u'?', QStringLiteral("%3F"));
    out.replace(u'&', QStringLiteral("%26"));
    out.replace(u'=', QStringLiteral("%3D"));
    out.replace(u'@', QStringLiteral("%40"));
    return out;
}

QString UrlDirectory(const QString& url)
{
    const qsizetype query = url.indexOf(u'?');
    // The query goes first, so a "/" inside it cannot be taken for the folder's end:
    // "/a/b.jsp?u=/c" gives "/a/".
    const QString path = query < 0 ? url : url.left(query);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString LinkInFolder(const QString& dir, const QString& link)
{
    return QUrl(dir).resolved(QUrl(link)).toString(QUrl::FullyEncoded);
}

QString PageLink(const QString& link)
{
    return QString(link).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}
