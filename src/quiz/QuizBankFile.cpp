#include "quiz/QuizBankFile.h"

#include "net/ActivityLog.h"
#include "quiz/QuizBank.h"
#include "shell/CodePage.h"
#include "shell/Program.h"
#include "shell/ProgramFolder.h"
#include "shell/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Every line end (CR LF, LF, or CR alone as an old editor writes it) as CR LF, the bank's own.
QString WithCrLfLineEnds(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            out += QStringLiteral("\r\n");
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString ReadBank(Program& p, const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        TellWriteFailure(p, path, QStringLiteral("it is a folder; the quiz answers without a question bank and keeps no answer it learns"));
        return {};
    }
    if (info.size() > MaxQuestionBankBytes) {
        p.warn(QStringLiteral("the question bank %1 holds %2 MB, more than a bank can (%3 MB): the quiz answers without it")
                   .arg(QDir::toNativeSeparators(path))
                   .arg(info.size() / (1024 * 1024))
                   .arg(MaxQuestionBankBytes / (1024 * 1024)));
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))   // a missing bank is made empty, for the answers to come
        return {};
    return WithCrLfLineEnds(DecodeTextFile(file.readAll()));
}
}

QString ReadQuestionBank(Program& p)
{
    const QString path = FileInProgramFolder(p.programDir, QuestionBankFile);
    const QString bank = path.isEmpty() ? QString() : ReadBank(p, path);
    WaitMs(p, 0);
    return bank;
}
