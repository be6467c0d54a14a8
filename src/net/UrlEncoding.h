#pragma once
#include <QString>

// What the HTTP client does to a request body before sending it: ASCII passes unchanged
// (so "&", "=", "+", "%" and blanks stay as they are), every other character becomes its
// UTF-8 bytes written as %XX with upper-case hex digits.
QString EncodeNonAscii(const QString& text);

// A value that comes from outside (a typed name, an id read from an answer or a chat text)
// made safe for a query: everything but letters, digits and "-_.~" is percent-encoded as
// UTF-8, so it can never add a parameter or change one. Fixed protocol texts built by the
// program (such as "%2C" lists) are not passed through here.
QString EncodeQueryValue(const QString& value);
