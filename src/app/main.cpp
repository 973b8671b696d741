#include "app/Startup.h"
#include "core/CommandLine.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    // Read before the application is made: "--help" needs no screen.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    const cmdline::Parsed options = cmdline::parse(cmdline::Command::Program, args);
    if (!options.ok()) {
        std::fprintf(stderr, "%s\n",
                     cmdline::refusal(cmdline::Command::Program, options.error).toLocal8Bit().constData());
        return cmdline::kUsageError;
    }
    if (options.help || options.version) {
        const QString text = options.help
                                 ? cmdline::usage(cmdline::Command::Program, cmdline::DefaultFolder::Own)
                                 : cmdline::version(cmdline::Command::Program) + QLatin1Char('\n');
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    return runProgram(app);
}
