/*
 * Works out which role numbers a save reaches and turns typed text and caption lists into values
 * for the settings dialogs.
 */
#include "roles/SettingsForms.h"

#include "program/Program.h"

std::vector<quint8> RolesToSave(const Program& p, SaveTo to)
{
    std::vector<quint8> roles;
    if (to == SaveTo::SelectedRole) {
        // Without a valid selection the list stays empty, so the caller has no role to save to.
        if (p.SelectedRole >= 1 && p.SelectedRole <= p.RoleCount)
            roles.push_back(static_cast<quint8>(p.SelectedRole));
        return roles;
    }
    for (int i = 1; i <= p.RoleCount; ++i)
        if (p.RoleTicked[static_cast<size_t>(i)])
            roles.push_back(static_cast<quint8>(i));
    return roles;
}

std::optional<int> WholeNumber(const QString& text, int min, int max)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Plain digits only: "+5", "-1" and "1.5" are refused here, before toLongLong could accept a
    // sign.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return static_cast<int>(value);
}

QStringList CaptionList(const char* commaList) { return QString::fromUtf8(commaList).split(u','); }
