#pragma once
#include <QString>

// The program folder (Setting.ini, the log folder, report files): the --data-dir option, else
// $QUILLMOOR_HOME, else the executable's folder when writable, else the per-user data folder.
QString ResolveProgramDir(const QString& dataDirOption);
