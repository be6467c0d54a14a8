#pragma once
// The sim's own view of one HTTP exchange, independent of the server library, so the page and
// gateway handlers are plain functions that tests can call without a socket.
#include "sim/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <vector>

namespace sim {

struct Request {
    QString method;                          // "GET", "POST", ...
    // Decoded, without the query; a part of the world's own path behind its route prefix
    // ("/91passport/AjaxAction/..." for "passport.91.localhost/AjaxAction/...").
    QString path;
    QString part;                            // the route prefix the Host named; empty for none
    QList<QPair<QString, QString>> params;   // query parameters, then form body parameters
    QByteArray query;                        // raw, as received
    QByteArray body;                         // raw, as received
    QByteArray cookies;                      // the Cookie header, as received
    QByteArray referer;                      // the Referer header, as received

    bool has(const QString& key) const;
    QString param(const QString& key) const;   // first value; empty when absent
    QString cookie(const QString& name) const;  // empty when not sent
};

struct Reply {
    int status = 200;
    QByteArray contentType = "text/html;charset=UTF-8";
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;

    static Reply json(const Json& answer);
    // A game answer as the game's web server writes it: the page directive's line break
    // before the JSON and a final line break after it.
    static Reply page(const Json& answer);
    static Reply html(const QString& page, int status = 200);
    static Reply redirect(const QString& location);
    Reply& header(const QByteArray& name, const QByteArray& value);
};

// Decodes "a=1&b=%E5%BC%A0" form text ('+' is a blank) and appends the pairs to `out`.
void ParseForm(const QByteArray& text, QList<QPair<QString, QString>>& out);

// Percent-encodes a value for a link the sim hands out.
QString EncodeQueryValue(const QString& value);

// "Sun, 13 Dec 2026 20:29:47 GMT"
QByteArray HttpDate(const QDateTime& utc);

QString HtmlEscape(const QString& text);

// Form or query text with the values of credential keys replaced by "***", for log lines.
QString MaskSecrets(const QByteArray& formText);

}  // namespace sim
