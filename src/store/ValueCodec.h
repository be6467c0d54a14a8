#pragma once
#include <QString>

// Settings values are stored two characters per code-page byte over a fixed alphabet of the
// program's own. The alphabet must never change: every stored file depends on it.
inline constexpr char IniAlphabet[] = "Q7mK2xVf9TcR4bNp";

QString EncodeIniText(const QString& plain);
// Decodes a stored value. A character outside the alphabet (or a dangling half pair) makes the
// value undecodable: the result is empty and ok is set to false.
QString DecodeIniText(const QString& encoded, bool* ok = nullptr);
