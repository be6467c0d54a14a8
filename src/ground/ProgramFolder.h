#pragma once
#include <QString>

// The program folder (Setting.ini, the log folder, report files): the --data-dir option, else
// $QUILLMOOR_HOME, else the executable's folder when writable, else the per-user data folder.
QString ResolveProgramDir(const QString& dataDirOption);

// The path of a file directly inside the program folder. A leading backslash or slash is
// accepted; a name that would leave the folder (or name no file) gives the empty text.
QString FileInProgramFolder(const QString& programDir, const QString& name);
