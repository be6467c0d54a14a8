#pragma once
#include <QByteArray>
#include <QString>

// The program's multibyte code page is GB18030 (a superset of GBK; nothing is ever lost).
QByteArray ToCodePage(const QString& text);
QString FromCodePage(const QByteArray& bytes);
// Display width of a text: its length in code-page bytes (a Chinese character counts 2).
int CodePageWidth(const QString& text);
// Decodes bytes by a charset label as a web server names it ("utf-8", "gb2312", "GBK", ...).
// GB labels decode as GB18030, an empty label as UTF-8; an unknown label gives the empty text.
QString DecodeByCharset(const QByteArray& bytes, const QString& charset);
