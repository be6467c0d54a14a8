#pragma once
#include <QString>
#include <sys/types.h>

// Another live program using the folder of a settings file, as a window or play does: a child
// process that claims the folder's use and waits until it is ended.
class FolderUser {
public:
    explicit FolderUser(const QString& settingsPath);
    ~FolderUser() { end(); }
    FolderUser(const FolderUser&) = delete;
    FolderUser& operator=(const FolderUser&) = delete;

    pid_t pid() const { return pid_; }
    // Kills it as kill -9 would: its mark stays behind.
    void end();

private:
    pid_t pid_ = -1;
};
