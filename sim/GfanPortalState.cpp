/*
 * Keeps two queues in memory, oldest entry first, and drops the front one when an addition exceeds
 * Remembered.
 */
#include "sim/GfanPortalState.h"

namespace sim {

void GfanPortalState::addCaptcha(const QString& text, qint64 nowMs)
{
    captchas_.emplace_back(text, nowMs);
    if (captchas_.size() > Remembered) captchas_.pop_front();
}

bool GfanPortalState::takeCaptcha(const QString& text, qint64 nowMs)
{
    // A captcha drawn at 0 passes at 600000 and fails at 600001; one drawn later than nowMs fails
    // too.
    for (auto it = captchas_.begin(); it != captchas_.end(); ++it)
        if (it->first == text && nowMs - it->second <= CaptchaLifeMs && nowMs >= it->second) {
            captchas_.erase(it);
            return true;
        }
    return false;
}

void GfanPortalState::addVisit(const QString& token)
{
    visits_.emplace_back(token, QString());
    if (visits_.size() > Remembered) visits_.pop_front();
}

bool GfanPortalState::knowsVisit(const QString& token) const
{
    for (const auto& v : visits_)
        if (v.first == token) return true;
    return false;
}

void GfanPortalState::bindVisit(const QString& token, const QString& gameUser)
{
    // An unknown or forgotten token binds nothing and gives no error.
    for (auto& v : visits_)
        if (v.first == token) v.second = gameUser;
}

QString GfanPortalState::visitAccount(const QString& token) const
{
    for (const auto& v : visits_)
        if (v.first == token) return v.second;
    // Empty also stands for an unknown token; knowsVisit tells it from a visit not yet bound.
    return {};
}

}  // namespace sim
