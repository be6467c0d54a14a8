// The question bank file as other editors leave it: their line ends and encodings are read, a
// bank nobody could keep is refused, and what cannot be read or written is said once.
#include "ground/CodePage.h"
#include "program/ActivityLog.h"
#include "quiz/QuizBank.h"
#include "quiz/QuizBankFile.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString Question = QStringLiteral("题目：蜀汉的开国皇帝是谁？");
const QString Options = QStringLiteral("A.  刘备        B.  曹操        C.  孙权        D.  袁绍        ");
const QString Answer = QStringLiteral("答案：A.  刘备        ");

QString BankPath(const TestProgram& t) { return QDir(t.dir()).filePath(QuestionBankFile); }

void WriteBank(const TestProgram& t, const QByteArray& bytes)
{
    QFile f(BankPath(t));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray Encoded(const QString& text, TextFileEncoding encoding)
{
    static const QByteArray boms[] = {{}, "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    return boms[int(encoding)] + EncodeForTextFile(text, encoding);
}

TEST(QuestionBankFile, EveryLineEndAndEncodingWithAByteOrderMarkIsRead)
{
    const struct {
        const char* what;
        QString lineEnd;
        TextFileEncoding encoding;
    } banks[] = {
        {"CR LF, code page", QStringLiteral("\r\n"), TextFileEncoding::CodePage},
        {"CR alone", QStringLiteral("\r"), TextFileEncoding::CodePage},
        {"LF alone", QStringLiteral("\n"), TextFileEncoding::CodePage},
        {"UTF-8", QStringLiteral("\r\n"), TextFileEncoding::Utf8},
        {"UTF-16 LE, CR alone", QStringLiteral("\r"), TextFileEncoding::Utf16LE},
        {"UTF-16 BE", QStringLiteral("\r\n"), TextFileEncoding::Utf16BE},
    };
    for (const auto& b : banks) {
        SCOPED_TRACE(b.what);
        TestProgram t;
        const QString other = QStringLiteral("题目：别的问题") + b.lineEnd + Options + b.lineEnd + QStringLiteral("答案：B.  曹操        ");
        WriteBank(t, Encoded(other + b.lineEnd + Question + b.lineEnd + Options + b.lineEnd + Answer, b.encoding));
        const QString bank = ReadQuestionBank(t.p);
        EXPECT_EQ(FindBankAnswer(bank, Question), Answer);
        EXPECT_FALSE(bank.contains(QChar(0xFEFF)));

        // A learned answer is added in the file's own encoding and read back with the rest.
        const QString learned = QStringLiteral("题目：新问题") + QStringLiteral("\r\n") + Options + QStringLiteral("\r\n") + Answer;
        AppendTextFile(t.p, QuestionBankFile, QStringLiteral("\r\n") + learned);
        const QString again = ReadQuestionBank(t.p);
        EXPECT_EQ(FindBankAnswer(again, Question), Answer);
        EXPECT_EQ(FindBankAnswer(again, QStringLiteral("题目：新问题")), Answer);
        EXPECT_TRUE(t.warnings.isEmpty());
    }
}

TEST(QuestionBankFile, ABankBeyondTheLimitOrAFolderIsToldOnceAndReadsEmpty)
{
    TestProgram t;
    QFile f(BankPath(t));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(MaxQuestionBankBytes + 1));
    f.close();
    EXPECT_TRUE(ReadQuestionBank(t.p).isEmpty());
    ASSERT_EQ(t.warnings.size(), 1);
    EXPECT_TRUE(t.warnings[0].contains(QStringLiteral("more than a bank can (32 MB)"))) << t.warnings[0].toStdString();

    TestProgram folder;
    ASSERT_TRUE(QDir(folder.dir()).mkdir(QuestionBankFile));
    EXPECT_TRUE(ReadQuestionBank(folder.p).isEmpty());
    AppendTextFile(folder.p, QuestionBankFile, Question);   // a learned answer has nowhere to go
    AppendTextFile(folder.p, QuestionBankFile, Question);
    ASSERT_EQ(folder.warnings.size(), 1) << folder.warnings.join('\n').toStdString();
    EXPECT_TRUE(folder.warnings[0].startsWith(QStringLiteral("cannot write %1: it is a folder").arg(BankPath(folder))))
        << folder.warnings[0].toStdString();
}

TEST(QuestionBankFile, AMissingBankIsMadeEmpty)
{
    TestProgram t;
    EXPECT_TRUE(ReadQuestionBank(t.p).isEmpty());
    EXPECT_TRUE(QFile::exists(BankPath(t)));
    EXPECT_TRUE(t.warnings.isEmpty());
}

// A corrected answer leaves the file as its editor wrote it: encoding, byte-order mark, line
// ends and every other entry.
TEST(QuestionBankFile, ACorrectedAnswerKeepsTheFilesEncodingAndLineEnds)
{
    const QString other = QStringLiteral("题目：魏的开国皇帝是谁？\nA.  曹丕        B.  曹操        \n答案：A.  曹丕        \n");
    const QString corrected = QStringLiteral("答案：B.  曹操        ");
    for (const TextFileEncoding encoding : {TextFileEncoding::CodePage, TextFileEncoding::Utf8, TextFileEncoding::Utf16LE}) {
        SCOPED_TRACE(int(encoding));
        TestProgram t;
        {   // an old editor's file: CR alone ends its lines, and stays so
            WriteBank(t, Encoded(QString(other + Question + QStringLiteral("\n") + Options + QStringLiteral("\n答案：C.  孙权        \n")).replace(u'\n', u'\r'), encoding));
            EXPECT_TRUE(ReplaceAnswerInBankFile(t.p, Question, corrected));
            QFile f(BankPath(t));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), Encoded(QString(other + Question + QStringLiteral("\n") + Options + QStringLiteral("\n") + corrected + QStringLiteral("\n")).replace(u'\n', u'\r'), encoding));
        }
        const QString wrong = Question + QStringLiteral("\n") + Options + QStringLiteral("\n") + QStringLiteral("答案：C.  孙权        \n");
        WriteBank(t, Encoded(other + wrong, encoding));
        EXPECT_TRUE(ReplaceAnswerInBankFile(t.p, Question, corrected));
        QFile f(BankPath(t));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), Encoded(other + Question + QStringLiteral("\n") + Options + QStringLiteral("\n") + corrected + QStringLiteral("\n"), encoding));
        EXPECT_FALSE(ReplaceAnswerInBankFile(t.p, QStringLiteral("题目：没有的题"), corrected));
    }
}

}  // namespace
