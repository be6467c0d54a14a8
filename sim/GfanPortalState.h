#pragma once
// What the gfan portal remembers between the requests of one login: the captchas it drew (each
// good for one login attempt within ten minutes) and the visits of its game page. A visit's
// token stands in the login form and in the page's continuation link; a login binds it to the
// account, and the continuation link then shows that account's servers.
#include <QString>

#include <deque>
#include <utility>

namespace sim {

class GfanPortalState {
public:
    static constexpr qint64 CaptchaLifeMs = 10 * 60 * 1000;
    static constexpr size_t Remembered = 256;   // the oldest captchas and visits are forgotten

    void addCaptcha(const QString& text, qint64 nowMs);
    // True when the text is a captcha drawn within its life and not used yet; uses it up.
    bool takeCaptcha(const QString& text, qint64 nowMs);
    size_t captchasWaiting() const { return captchas_.size(); }

    void addVisit(const QString& token);
    bool knowsVisit(const QString& token) const;
    void bindVisit(const QString& token, const QString& gameUser);
    // The game account a visit logged in as; empty before its login.
    QString visitAccount(const QString& token) const;

private:
    std::deque<std::pair<QString, qint64>> captchas_;   // text, drawn at
    std::deque<std::pair<QString, QString>> visits_;    // token, game user
};

}  // namespace sim
