/*
 * Holds the global --card value and the argument and output helpers shared by all subcommands.
 * Options are removed from the list as they are taken, so ExpectPositional, called last, sees only
 * what is left.
 */
#include "app/cli/CliCommand.h"

#include "common/NativePath.h"

#include <cstdio>

namespace {
// Stays empty until SetCardOption is called.
QString cardOption;
}

const QString& CardOption() {
    return cardOption;
}

void SetCardOption(const QString& path) {
    cardOption = path;
}

void PrintLine(const QString& text) {
    // NativePath gives the bytes to write, and the newline is appended to those bytes.
    const QByteArray bytes = NativePath(text) + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // A script reading through a pipe follows each line as it comes, not all at the end.
    std::fflush(stdout);
}

// Not flushed, since C's standard error is not fully buffered.
void PrintError(const QString& text) {
    const QByteArray bytes = NativePath(text) + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

QString TakeOption(QStringList& args, const QString& name, const QString& fallback) {
    // Only the first occurrence is taken, and a repeated option is left for ExpectPositional to
    // reject. For example, ["--kind", "event", "x"] returns "event" and leaves ["x"].
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return fallback;
    // An option name as the last argument, with no value after it, is wrong use.
    if (at + 1 >= args.size())
        throw UsageError{};
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

QString PathArgument(const QString& value) {
    if (value.isEmpty())
        throw UsageError{EmptyPathError};
    return value;
}

QString TakePathOption(QStringList& args, const QString& name) {
    // An absent option returns null here, before PathArgument would throw on the empty fallback.
    if (!args.contains(name))
        return {};
    return PathArgument(TakeOption(args, name));
}

bool TakeFlag(QStringList& args, const QString& name) {
    // Removes every copy, so a repeated flag counts once.
    return args.removeAll(name) > 0;
}

void ExpectPositional(const QStringList& args, qsizetype count) {
    if (args.size() != count)
        throw UsageError{};
    // A leftover "--" argument is an unknown or repeated option.
    for (const QString& arg : args)
        if (arg.startsWith(QStringLiteral("--")))
            throw UsageError{};
}
