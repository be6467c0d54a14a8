#pragma once
#include <QString>

// The body a portal's login form would post: the first form of the page, its input fields in
// order, the account's values put into the fields the portals name for them:
//   "qq", "uname", "username"      the user name
//   "pwd", "password"              the password
//   "go_url", "login_url", "backURL"  the field's own value with "&amp;" read as "&"
//   "autoLogin", "isauth", and the submit button (value "登录")  left out
//   "loginauthcode"                sent as "loginauths" with the captcha text
//   "gameid"                       sent as "gameids" with its own value
//   any other field                its own value
// Every name and value is percent-encoded, so nothing from the page or the account can add or
// change a parameter. Empty when the page has no form with fields.
QString BuildFormBody(const QString& page, const QString& user, const QString& password, const QString& captcha);
