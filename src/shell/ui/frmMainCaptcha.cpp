// The main window asks the user for a captcha in its captcha dialog.
#include "captcha/ui/frmCode.h"
#include "shell/ui/frmMain.h"

QString frmMain::askCaptcha(const QString& imagePath, const QString& digits, int seconds)
{
    if (!codeDialog_)
        codeDialog_ = new frmCode(this);
    codeDialog_->prepare(CaptchaPicture(imagePath), digits, seconds);
    return codeDialog_->ask().value_or(QString());
}
