/*
 * Forks a child that claims the settings folder and sleeps until killed.
 */
#include "support/FolderUser.h"

#include "store/IniFile.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

FolderUser::FolderUser(const QString& settingsPath)
{
    int ready[2];
    if (pipe(ready) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        IniFile file(settingsPath);
        file.claimUse();
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char c = 0;
    // Waits until the child's claimUse call has returned.
    if (pid_ > 0)
        (void)!read(ready[0], &c, 1);
    close(ready[0]);
    close(ready[1]);
}

void FolderUser::end()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    // Reaps the child; a zombie would still hold its pid.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}
