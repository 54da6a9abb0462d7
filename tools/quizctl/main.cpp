// quizctl: the quiz maker's tool. It checks, dumps, encodes and decodes question catalogues, checks a
// quiz's property file and builds and checks content packages, each exactly as the app reads them.
// The catalogue secret is the app's built-in one unless QUIZ_CATALOGUE_SECRET is set.
#include "CatalogueCommands.h"
#include "PackageCommands.h"
#include "PropsCheck.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <cstdio>

namespace {

// Only printed, never parsed: the options each command accepts are listed again in its parse()
// call, and the two have to be kept in step by hand.
const char *const USAGE =
    "usage: quizctl catalogue check FILE [--encoded] [--app-dir DIR]\n"
    "       quizctl catalogue dump FILE [--encoded]\n"
    "       quizctl catalogue encode IN OUT\n"
    "       quizctl catalogue decode IN OUT\n"
    "       quizctl props check QUIZ_DIR [--json]\n"
    "       quizctl package build QUIZ_DIR [--timestamp MS] [--with-database] -o FILE.zip\n"
    "       quizctl package check FILE.zip [--json]\n"
    "QUIZ_DIR is the folder that holds assets/properties.props. Exit codes: 0 fine, 1 check failed, 2 bad input.\n";

using CatalogueCommands::UsageError;

// A command line taken apart: positional arguments keep their order, and options may stand before,
// between or after them.
struct Arguments {
    QStringList positional;
    QStringList flags;              // options without a value that were given
    QHash<QString, QString> values; // options with a value
    // Looks among the flags only; an option with a value has to be sought in values.
    bool has(const char *flag) const { return flags.contains(QLatin1String(flag)); }
};

// Options that take a value; all others are flags.
const QStringList VALUE_OPTIONS = {QStringLiteral("--app-dir"), QStringLiteral("--timestamp"), QStringLiteral("-o")};

// Sorts the arguments and refuses options the command doesn't list. For package build, "quiz
// --timestamp 5 -o a.zip" gives one positional argument, "quiz", and two values, "5" and "a.zip".
Arguments parse(const QStringList &args, const QStringList &allowedOptions)
{
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Whatever starts with a dash is taken as an option, so a file of such a name needs a path
        // in front, as in "./-a.txt".
        if (!arg.startsWith(QLatin1Char('-'))) {
            parsed.positional.append(arg);
        } else if (!allowedOptions.contains(arg)) {
            throw UsageError(QStringLiteral("unknown option %1").arg(arg).toStdString());
        } else if (!VALUE_OPTIONS.contains(arg)) {
            parsed.flags.append(arg);
        } else if (++i < args.size()) {
            parsed.values.insert(arg, args.at(i));
        } else {
            throw UsageError(QStringLiteral("%1 needs a value").arg(arg).toStdString());
        }
    }
    return parsed;
}

// The callers below use first() and at() without a further test, so this has to run before them.
// Without a text of its own, the message follows from the count.
void expectFiles(const Arguments &args, qsizetype count, const char *what = nullptr)
{
    if (args.positional.size() != count)
        throw UsageError(what ? what : count == 1 ? "expected one FILE" : "expected IN and OUT");
}

// The subcommand is tested before the options, so a mistyped one is named instead of an option it
// doesn't know.
int runProps(const QString &command, const QStringList &rest)
{
    if (command != QLatin1String("check"))
        throw UsageError(QStringLiteral("unknown subcommand '%1'").arg(command).toStdString());
    const Arguments parsed = parse(rest, {"--json"});
    expectFiles(parsed, 1, "expected one QUIZ_DIR");
    return PropsCheck::run(parsed.positional.first(), parsed.has("--json"));
}

// Handles check at once; what follows is for build alone.
int runPackage(const QString &command, const QStringList &rest)
{
    if (command == QLatin1String("check")) {
        const Arguments parsed = parse(rest, {"--json"});
        expectFiles(parsed, 1, "expected one FILE.zip");
        return PackageCommands::check(parsed.positional.first(), parsed.has("--json"));
    }
    if (command != QLatin1String("build"))
        throw UsageError(QStringLiteral("unknown subcommand '%1'").arg(command).toStdString());
    const Arguments parsed = parse(rest, {"--timestamp", "--with-database", "-o"});
    expectFiles(parsed, 1, "expected one QUIZ_DIR");
    PackageCommands::BuildOptions options;
    options.quizDir = parsed.positional.first();
    options.output = parsed.values.value(QStringLiteral("-o"));
    // Catches both a missing -o and one given an empty name.
    if (options.output.isEmpty())
        throw UsageError("expected -o FILE.zip");
    options.withDatabase = parsed.has("--with-database");
    // Left unset, the timestamp is derived by build() from the quiz's own.
    if (parsed.values.contains(QStringLiteral("--timestamp"))) {
        bool valid = false;
        // Reads decimal digits only, so "0x10" and "1e3" are invalid, as is a number too large for
        // 64 bits.
        options.timestamp = parsed.values.value(QStringLiteral("--timestamp")).toLongLong(&valid);
        // Zero passes here; whether the timestamp is high enough for the quiz is decided in
        // build().
        if (!valid || *options.timestamp < 0)
            throw UsageError("--timestamp needs milliseconds since 1970 as a whole number");
    }
    return PackageCommands::build(options);
}

// Expects the arguments without the program name: the first picks the group, the second the
// subcommand, the rest goes to parse().
int run(const QStringList &args)
{
    // Has to precede at(1) below, which needs two arguments.
    if (args.size() < 2)
        throw UsageError("expected 'catalogue', 'props' or 'package' and a subcommand");
    const QString command = args.at(1);
    const QStringList rest = args.mid(2);
    if (args.at(0) == QLatin1String("props"))
        return runProps(command, rest);
    if (args.at(0) == QLatin1String("package"))
        return runPackage(command, rest);
    if (args.at(0) != QLatin1String("catalogue"))
        throw UsageError("expected 'catalogue', 'props' or 'package' and a subcommand");
    if (command == QLatin1String("check")) {
        const Arguments parsed = parse(rest, {"--encoded", "--app-dir"});
        expectFiles(parsed, 1);
        // Without --app-dir the folder is passed on as an empty string.
        return CatalogueCommands::check(parsed.positional.first(), parsed.has("--encoded"), parsed.values.value(QStringLiteral("--app-dir")));
    }
    if (command == QLatin1String("dump")) {
        const Arguments parsed = parse(rest, {"--encoded"});
        expectFiles(parsed, 1);
        return CatalogueCommands::dump(parsed.positional.first(), parsed.has("--encoded"));
    }
    if (command == QLatin1String("encode") || command == QLatin1String("decode")) {
        // The empty list means that encode and decode take no options, so each one is refused.
        const Arguments parsed = parse(rest, {});
        expectFiles(parsed, 2);
        const QString &in = parsed.positional.at(0);
        const QString &out = parsed.positional.at(1);
        return command == QLatin1String("encode") ? CatalogueCommands::encode(in, out) : CatalogueCommands::decode(in, out);
    }
    throw UsageError(QStringLiteral("unknown subcommand '%1'").arg(command).toStdString());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Taken from the application object, which has already decoded them to QString; mid(1) drops
    // the program name.
    const QStringList args = app.arguments().mid(1);
    // --help wins wherever it stands, even behind a complete command, which then isn't run.
    if (args.isEmpty() || args.contains(QLatin1String("--help"))) {
        // Asked for, the usage is regular output with exit code 0; after an empty command line it
        // is an error message with code 2.
        std::fputs(USAGE, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    // The commands throw from any depth, and this one handler turns that into a line on stderr and
    // exit code 2, distinct from the 1 of a failed check.
    try {
        return run(args);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "quizctl: %s\n", error.what());
        return 2;
    }
}
