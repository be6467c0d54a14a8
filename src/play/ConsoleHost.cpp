/*
 * Connects play to a terminal, with log lines on stdout, messages on stderr and start or quiz
 * requests passed to optional callbacks.
 */
#include "play/ConsoleHost.h"

#include <QCoreApplication>
#include <cstdio>

void ConsoleHost::pumpEvents() { QCoreApplication::processEvents(); }

void ConsoleHost::logTextChanged(const QString& newLine)
{
    QString line = newLine;
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    // Piped output is usually block-buffered; flushing shows each line at once.
    std::fflush(stdout);
}

void ConsoleHost::pressStart()
{
    if (onStopRequested)
        onStopRequested();
}

void ConsoleHost::setQuizMode(bool quiz)
{
    if (onQuizMode)
        onQuizMode(quiz);
}

void ConsoleHost::message(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}
