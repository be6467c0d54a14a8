// The main window asks the user for a captcha in its captcha dialog.
#include "window/captcha/frmCode.h"
#include "window/main/frmMain.h"

QString frmMain::askCaptcha(const QImage& picture, const QString& digits, int seconds)
{
    if (!codeDialog_)
        codeDialog_ = new frmCode(this);
    codeDialog_->prepare(picture, digits, seconds);
    return codeDialog_->ask().value_or(QString());
}
