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

// Text files other programs may have written: the program's own are in the code page; a byte-
// order mark says UTF-8 or UTF-16 instead.
enum class TextFileEncoding { CodePage, Utf8, Utf16LE, Utf16BE };
// The encoding the first bytes of a file name (a byte-order mark), else the code page.
TextFileEncoding EncodingOfTextFile(const QByteArray& head);
// The file's text, without its byte-order mark.
QString DecodeTextFile(const QByteArray& bytes);
// Text to add to a file of that encoding (no byte-order mark).
QByteArray EncodeForTextFile(const QString& text, TextFileEncoding encoding);
