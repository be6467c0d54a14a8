/*
 * Reads the question bank for the quiz and corrects single answers in its file. ReadQuestionBank
 * gives out text with uniform line ends, so the correction does not start from that text: it reads
 * the file's bytes again, lets ReplaceBankAnswer change one line and writes the result in the
 * encoding it found. Both keep to MaxQuestionBankBytes, but only the reading reports a file that
 * is too large.
 */
#include "quiz/QuizBankFile.h"

#include "ground/CodePage.h"
#include "ground/ProgramFolder.h"
#include "ground/Wait.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "quiz/QuizBank.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
            // The LF of a CR LF pair is skipped, or one line end would become two and shift the
            // answer away from its question.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// A folder or a file larger than a bank can be is told and read as no bank.
bool BankUsable(Program& p, const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        TellWriteFailure(p, path, QStringLiteral("it is a folder; the quiz answers without a question bank and keeps no answer it learns"));
        return false;
    }
    if (info.size() > MaxQuestionBankBytes) {
        p.warn(QStringLiteral("the question bank %1 holds %2 MB, more than a bank can (%3 MB): the quiz answers without it")
                   .arg(QDir::toNativeSeparators(path))
                   .arg(info.size() / (1024 * 1024))
                   .arg(MaxQuestionBankBytes / (1024 * 1024)));
        return false;
    }
    return true;
}
}

QString ReadQuestionBank(Program& p)
{
    const QString path = FileInProgramFolder(p.programDir, QuestionBankFile);
    if (!path.isEmpty() && !BankUsable(p, path)) {
        WaitMs(p, 0);
        return {};
    }
    // A missing bank is made empty, for the answers to come.
    return WithCrLfLineEnds(ReadTextFile(p, QuestionBankFile));
}

bool ReplaceAnswerInBankFile(Program& p, const QString& questionLine, const QString& answerLine)
{
    const QString path = FileInProgramFolder(p.programDir, QuestionBankFile);
    QFile in(path);
    // A missing file has size 0 and so passes the size test; it fails in open.
    if (path.isEmpty() || QFileInfo(path).size() > MaxQuestionBankBytes || !in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    // Closed before the commit below, as Windows does not replace a file that is still open.
    in.close();
    const TextFileEncoding encoding = EncodingOfTextFile(bytes);
    bool replaced = false;
    const QString text = ReplaceBankAnswer(DecodeTextFile(bytes), questionLine, answerLine, &replaced);
    if (!replaced)
        return false;
    // Length of the byte-order mark: three bytes in UTF-8, none in the code page, two in the
    // remaining encodings. It is copied from the old bytes ahead of the new text.
    const int bom = encoding == TextFileEncoding::Utf8 ? 3 : encoding == TextFileEncoding::CodePage ? 0 : 2;
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and puts it in place only in commit, so a failure at
    // any of the three steps leaves the old bank.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.left(bom) + EncodeForTextFile(text, encoding)) < 0 || !out.commit()) {
        TellWriteFailure(p, path, QStringLiteral("the corrected answer is kept for this run only"));
        return false;
    }
    return true;
}
