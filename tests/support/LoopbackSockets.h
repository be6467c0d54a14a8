#pragma once
// Socket helpers of the loopback servers of the tests.
#include <QByteArray>

// Sends all bytes; false when the peer went away.
bool SendAll(int fd, const QByteArray& bytes);
// A listening socket on 127.0.0.1 at a free port (returned in port). Throws std::runtime_error.
int ListenOnLoopback(quint16& port);
