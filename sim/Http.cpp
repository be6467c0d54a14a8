/*
 * Looks up request values, builds replies and converts text between its form, link, HTML and log
 * shapes. The lookups search in order and return the first match, so an empty result can mean
 * either absent or blank; has() tells the two apart for parameters. The Reply builders start from
 * the struct's defaults and override what differs, and header() returns the reply so that calls
 * can be chained.
 */
#include "sim/Http.h"

#include <QLocale>
#include <QUrl>

namespace sim {

bool Request::has(const QString& key) const
{
    for (const auto& [name, value] : params)
        if (name == key) return true;
    return false;
}

QString Request::param(const QString& key) const
{
    for (const auto& [name, value] : params)
        if (name == key) return value;
    return {};
}

QString Request::cookie(const QString& name) const
{
    for (const QByteArray& pair : cookies.split(';')) {
        // Cutting at the first '=' keeps later ones in the value. A piece without a name or
        // without '=' is skipped.
        const qsizetype eq = pair.indexOf('=');
        if (eq > 0 && QString::fromLatin1(pair.left(eq).trimmed()) == name)
            return QString::fromLatin1(pair.mid(eq + 1).trimmed());
    }
    return {};
}

Reply Reply::json(const Json& answer)
{
    Reply reply;
    reply.contentType = "application/json;charset=UTF-8";
    reply.body = answer.dump();
    return reply;
}

Reply Reply::page(const Json& answer)
{
    Reply reply = json(answer);
    reply.body = "\r\n" + reply.body + "\r\n";
    return reply;
}

Reply Reply::html(const QString& page, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = page.toUtf8();
    return reply;
}

Reply Reply::redirect(const QString& location)
{
    Reply reply;
    reply.status = 302;
    reply.header("Location", location.toUtf8());
    return reply;
}

Reply& Reply::header(const QByteArray& name, const QByteArray& value)
{
    headers.emplace_back(name, value);
    return *this;
}

static QString DecodeFormPart(QByteArray part)
{
    // Must come before the percent decoding, or an encoded plus would turn into a blank: "a+b%2Bc"
    // gives "a b+c".
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

void ParseForm(const QByteArray& text, QList<QPair<QString, QString>>& out)
{
    for (const QByteArray& pair : text.split('&')) {
        if (pair.isEmpty()) continue;
        const qsizetype eq = pair.indexOf('=');
        // A bare key is kept with an empty value, so has() finds it.
        if (eq < 0)
            out.append({DecodeFormPart(pair), QString()});
        else
            out.append({DecodeFormPart(pair.left(eq)), DecodeFormPart(pair.mid(eq + 1))});
    }
}

QString EncodeQueryValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QByteArray HttpDate(const QDateTime& utc)
{
    // The time is converted to UTC first because " GMT" is added as plain text; the C locale keeps
    // day and month names English.
    return QLocale::c().toString(utc.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1()
        + " GMT";
}

QString HtmlEscape(const QString& text)
{
    return text.toHtmlEscaped();
}

QString MaskSecrets(const QByteArray& formText)
{
    static const QList<QByteArray> secretKeys = {"password", "pwd", "code", "txtPassword", "checkcode",
                                                 "ticket", "session", "sid", "openkey"};
    QList<QByteArray> pairs = formText.split('&');
    for (QByteArray& pair : pairs) {
        const qsizetype eq = pair.indexOf('=');
        // An empty value is left as it is, so the log still shows that nothing was sent:
        // "pwd=abc&sid=" becomes "pwd=***&sid=".
        if (eq > 0 && eq + 1 < pair.size() && secretKeys.contains(pair.left(eq)))
            pair = pair.left(eq + 1) + "***";
    }
    return QString::fromUtf8(pairs.join('&'));
}

}  // namespace sim
