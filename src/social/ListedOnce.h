#pragma once
#include <QString>
#include <QStringList>

// Entries of a list the game sends again at every look (notifications, war reports, mails
// left in the box) that the program deals with once while they stay listed. `kept` is the
// role's memory of the entries met before; an entry gone from the list is forgotten once a
// pass went through the whole list, so it counts as new should it come back.
class ListedOnce {
public:
    explicit ListedOnce(QStringList& kept) : kept_(kept) {}

    // True the first time `key` is met while it stays listed.
    bool first(const QString& key)
    {
        listed_ << key;
        if (kept_.contains(key))
            return false;
        kept_ << key;
        return true;
    }
    // Whether `key` was met before, noting it as still listed.
    bool metBefore(const QString& key)
    {
        listed_ << key;
        return kept_.contains(key);
    }
    // Remembers `key` as dealt with.
    void remember(const QString& key)
    {
        listed_ << key;
        if (!kept_.contains(key))
            kept_ << key;
    }
    // The pass went through the whole list: what is no longer listed is forgotten.
    void finish()
    {
        QStringList still;
        for (const QString& key : kept_)
            if (listed_.contains(key))
                still << key;
        kept_ = still;
    }

private:
    QStringList& kept_;
    QStringList listed_;
};
