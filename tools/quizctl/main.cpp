// quizctl: checks, dumps, encodes and decodes question catalogues exactly as the app reads them.
// The catalogue secret is the app's built-in one unless QUIZ_CATALOGUE_SECRET is set.
#include "CatalogueCommands.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char *const USAGE =
    "usage: quizctl catalogue check FILE [--encoded] [--app-dir DIR]\n"
    "       quizctl catalogue dump FILE [--encoded]\n"
    "       quizctl catalogue encode IN OUT\n"
    "       quizctl catalogue decode IN OUT\n";

using CatalogueCommands::UsageError;

struct Arguments {
    QStringList positional;
    bool encoded = false;
    QString appDir;
};

Arguments parse(const QStringList &args, const QStringList &allowedOptions)
{
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (!arg.startsWith(QLatin1String("--"))) {
            parsed.positional.append(arg);
        } else if (!allowedOptions.contains(arg)) {
            throw UsageError(QStringLiteral("unknown option %1").arg(arg).toStdString());
        } else if (arg == QLatin1String("--encoded")) {
            parsed.encoded = true;
        } else if (++i < args.size()) {
            parsed.appDir = args.at(i);
        } else {
            throw UsageError("--app-dir needs a directory");
        }
    }
    return parsed;
}

void expectFiles(const Arguments &args, qsizetype count)
{
    if (args.positional.size() != count)
        throw UsageError(count == 1 ? "expected one FILE" : "expected IN and OUT");
}

int run(const QStringList &args)
{
    if (args.size() < 2 || args.at(0) != QLatin1String("catalogue"))
        throw UsageError("expected 'catalogue' and a subcommand");
    const QString command = args.at(1);
    const QStringList rest = args.mid(2);
    if (command == QLatin1String("check")) {
        const Arguments parsed = parse(rest, {"--encoded", "--app-dir"});
        expectFiles(parsed, 1);
        return CatalogueCommands::check(parsed.positional.first(), parsed.encoded, parsed.appDir);
    }
    if (command == QLatin1String("dump")) {
        const Arguments parsed = parse(rest, {"--encoded"});
        expectFiles(parsed, 1);
        return CatalogueCommands::dump(parsed.positional.first(), parsed.encoded);
    }
    if (command == QLatin1String("encode") || command == QLatin1String("decode")) {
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
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.contains(QLatin1String("--help"))) {
        std::fputs(USAGE, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    try {
        return run(args);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "quizctl: %s\n", error.what());
        return 2;
    }
}
