#pragma once
#include <QString>

// A host name that reaches only this machine: "localhost", an address of 127.0.0.0/8, "::1"
// (with or without its brackets).
bool IsLoopbackHost(const QString& host);
