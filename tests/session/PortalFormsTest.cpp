// Filling a portal's login form, and the address helpers of the portal logins.
#include "session/PortalForms.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Values go into the tag unescaped, so a case that needs an entity such as &amp; writes it out
// itself.
QString Input(const char* name, const char* value, const char* type = "hidden")
{
    // One arg call with all three texts replaces the markers in a single pass, so a percent sign
    // inside a value, as in "a%b", is never taken for a marker.
    return QStringLiteral("<input type=\"%1\" name=\"%2\" value=\"%3\">").arg(QLatin1String(type), QString::fromUtf8(name),
                                                                              QString::fromUtf8(value));
}

TEST(BuildFormBody, FillsTheFirstFormByItsFieldNames)
{
    // Fields are sent in page order. The stored &amp; is decoded before encoding, so it arrives as
    // %26. The third case drops autoLogin, isauth and the submit buttons, sends loginauthcode as
    // loginauths and gameid as gameids, and keeps a field with an empty value as "empty=".
    const struct {
        const char* what;
        QString page;
        QString body;
    } cases[] = {
        {"the login form of the QQ portal",
         "<form action=\"/x\">" + Input("qq", "", "text") + Input("pwd", "", "password") + Input("go_url", "/b?c=1&amp;d=2")
             + "<input type=\"submit\" value=\"登录\"></form>",
         "qq=10001&pwd=pa%24%24&go_url=%2Fb%3Fc%3D1%26d%3D2"},
        {"user, password and address fields by every name",
         "<form>" + Input("username", "") + Input("uname", "") + Input("password", "") + Input("login_url", "http://h/a@b")
             + Input("backURL", "a%b") + "</form>",
         "username=10001&uname=10001&password=pa%24%24&login_url=http%3A%2F%2Fh%2Fa%40b&backURL=a%25b"},
        {"left out, renamed and kept fields",
         "<form>" + Input("autoLogin", "1", "checkbox") + Input("isauth", "1") + Input("ok", "登录", "submit")
             + Input("loginauthcode", "") + Input("gameid", "7") + Input("token", "a+b=") + Input("empty", "")
             + "<input type=\"submit\" value=\"go\"></form>",
         "loginauths=12%2034&gameids=7&token=a%2Bb%3D&empty="},
        {"fields of a later form are not sent",
         "<form>" + Input("qq", "") + "</form><form>" + Input("other", "1") + "</form>", "qq=10001"},
        {"a page without form", Input("qq", ""), ""},
        {"a form without fields", "<form><p>维护中</p></form>", ""},
    };
    // The same user, password and code go to every page; they show up only where a form has a
    // field for them, as pa%24%24 or 12%2034.
    for (const auto& c : cases)
        EXPECT_EQ(BuildFormBody(c.page, QStringLiteral("10001"), QStringLiteral("pa$$"), QStringLiteral("12 34")), c.body)
            << c.what;
}

TEST(BuildFormBody, UserValuesCannotAddFields)
{
    const QString page = "<form>" + Input("qq", "") + Input("pwd", "") + "</form>";
    // The & and = typed into the user name become %26 and %3D, so the body still has exactly two
    // fields. The password is encoded from its UTF-8 bytes, with the space as %20.
    EXPECT_EQ(BuildFormBody(page, QStringLiteral("a&pwd=x"), QStringLiteral("密码 1"), QString()),
              QStringLiteral("qq=a%26pwd%3Dx&pwd=%E5%AF%86%E7%A0%81%201"));
}

TEST(PortalAddresses, EncodeDirectoryAndLinks)
{
    EXPECT_EQ(EncodeUrlParam(QStringLiteral("a%b")), QStringLiteral("a%25b"));   // escapes are encoded again
    // Colon, slash, question mark, equals sign, ampersand and percent sign are encoded, while @
    // stays.
    EXPECT_EQ(EncodeUrlParam(QStringLiteral("http://u@h/p?a=1&b=%41")),
              QStringLiteral("http%3A%2F%2Fu%40h%2Fp%3Fa%3D1%26b%3D%2541"));
    // Space and plus stay too, whereas BuildFormBody turns them into %20 and %2B. The two
    // encodings are not interchangeable.
    EXPECT_EQ(EncodeUrlParam(QStringLiteral("a b+c")), QStringLiteral("a b+c"));

    EXPECT_EQ(UrlDirectory(QStringLiteral("/a/b.php?x=1")), QStringLiteral("/a/"));
    EXPECT_EQ(UrlDirectory(QStringLiteral("/a/b.php")), QStringLiteral("/a/"));
    // The cut is made after the last slash before the query, so the slashes in "r=/x/y" do not
    // count.
    EXPECT_EQ(UrlDirectory(QStringLiteral("http://h/a/b?r=/x/y")), QStringLiteral("http://h/a/"));
    // Without a slash there is no directory, and the result is empty.
    EXPECT_EQ(UrlDirectory(QStringLiteral("b.php")), QString());

    const QString dir = QStringLiteral("http://h/a/");
    // The folder must end with its slash, since the relative link is simply put behind it.
    EXPECT_EQ(LinkInFolder(dir, QStringLiteral("b.php?x=1&y=2")), QStringLiteral("http://h/a/b.php?x=1&y=2"));
    // A leading slash replaces the whole path and keeps only scheme and host; a link with its own
    // scheme, as below, ignores the folder.
    EXPECT_EQ(LinkInFolder(dir, QStringLiteral("/c")), QStringLiteral("http://h/c"));
    EXPECT_EQ(LinkInFolder(dir, QStringLiteral("https://other/d")), QStringLiteral("https://other/d"));
}

}  // namespace
