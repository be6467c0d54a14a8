/*
 * Builds the lines of a question list and finds, matches and replaces answers in the bank, which
 * is handled here as one text in memory. An entry is three lines (question, options, answer), so
 * both searches compare whole lines with the question and take the line two further on.
 * MatchOption then turns the answer line found into an option number of the current list.
 */
#include "quiz/QuizBank.h"

#include <QList>
#include <QStringView>

#include <utility>
#include <vector>

namespace {
const QString Crlf = QStringLiteral("\r\n");
const QString OptionTail = QString(8, QLatin1Char(' '));
constexpr qsizetype OptionTextStart = 4;   // after "A.  "
}

QString OneLine(const QString& text)
{
    QString line = text;
    // CR LF goes first, as one blank; taken singly by the loop below it would become two.
    line.replace(Crlf, QStringLiteral(" "));
    for (const QChar breakChar : {QChar(u'\r'), QChar(u'\n'), QChar(0x2028), QChar(0x2029)})
        line.replace(breakChar, QLatin1Char(' '));
    return line;
}

QChar OptionLetter(int k) { return QChar(u'A' + (k - 1)); }

void FillQuestionList(QuestionList& q, const QString& question, const std::array<QString, 4>& options)
{
    q[0] = QStringLiteral("题目：") + OneLine(question);
    // Letter, separator and tail also end up in the bank's text. MatchOption skips the first four
    // characters and compares the rest, tail included, so a change to either would keep older
    // entries from matching.
    for (int k = 1; k <= 4; ++k)
        q[size_t(k)] = OptionLetter(k) + QStringLiteral(".  ") + OneLine(options[size_t(k - 1)]) + OptionTail;
    q[5].clear();
}

QString BankEntry(const QuestionList& q)
{
    return q[0] + Crlf + q[1] + q[2] + q[3] + q[4] + Crlf + q[5];
}

QString FindBankAnswer(const QString& bank, const QString& questionLine)
{
    if (questionLine.isEmpty())
        return {};
    const QList<QStringView> lines = QStringView(bank).split(u'\n');
    auto line = [&lines](qsizetype i) {
        QStringView l = lines.at(i);
        return l.endsWith(u'\r') ? l.chopped(1) : l;
    };
    for (qsizetype i = 0; i + 2 < lines.size(); ++i)
        if (line(i) == questionLine)
            return line(i + 2).toString();
    return {};
}

int MatchOption(const QuestionList& q, const QString& answerLine)
{
    // The answer line is "答案：" + the option as it was shown then; its letter may differ today.
    const QStringView answer = QStringView(answerLine).mid(AnswerPrefix.size());
    // The empty line FindBankAnswer gives for an unknown question stops here; further on it would
    // equal an option of a list not yet filled.
    if (answer.size() <= OptionTextStart)
        return 0;
    for (int k = 1; k <= 4; ++k)
        if (QStringView(q[size_t(k)]).mid(OptionTextStart) == answer.mid(OptionTextStart))
            return k;
    return 0;
}

QString RefusalReason(int error)
{
    switch (error) {
    case 1: return QStringLiteral("题目已切换");
    case 2: return QStringLiteral("答题未开启");
    case 5: return QStringLiteral("回答错误");
    default: return QStringLiteral("其他原因");
    }
}

QString ReplaceBankAnswer(const QString& bank, const QString& questionLine, const QString& answerLine, bool* replaced)
{
    if (replaced)
        *replaced = false;
    if (questionLine.isEmpty())
        return bank;
    // Lines as [start, end) without their line end (CR LF, LF, or CR alone as the bank is read),
    // so that every other byte stays as it was.
    std::vector<std::pair<qsizetype, qsizetype>> lines;
    // The bound includes bank.size(), so that the text after the last line end counts as a line,
    // even an empty one. "a\r\nb" gives [0,1) and [3,4); start is then 5 and the loop ends.
    for (qsizetype start = 0; start <= bank.size();) {
        qsizetype end = start;
        while (end < bank.size() && bank.at(end) != u'\n' && bank.at(end) != u'\r')
            ++end;
        qsizetype next = end + 1;
        if (end + 1 < bank.size() && bank.at(end) == u'\r' && bank.at(end + 1) == u'\n')
            ++next;
        lines.emplace_back(start, end);
        start = next;
    }
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        if (QStringView(bank).mid(lines[i].first, lines[i].second - lines[i].first) != questionLine)
            continue;
        // The range leaves out the line end, so bank.mid(to) brings it back unchanged.
        const auto [from, to] = lines[i + 2];
        if (replaced)
            *replaced = true;
        return bank.left(from) + answerLine + bank.mid(to);
    }
    return bank;
}
