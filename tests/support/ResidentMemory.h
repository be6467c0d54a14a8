#pragma once
#include <QtGlobal>

// The resident memory of this process in KiB (VmRSS of /proc/self/status); 0 where that is not
// to be read.
qint64 ResidentKb();
