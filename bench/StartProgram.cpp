// The program's own start, up to the sign-in window (for the benchmark's start-up line).
#include "StartupProbe.h"

#include "app/Startup.h"
#include "ui/Messages.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaintProbe probe(QStringLiteral("TLoginForm"));
    RecordingMessages messages;
    const int rc = runProgram(app, app.arguments(), messages);
    for (const auto& m : messages.log)
        std::fprintf(stderr, "%s: %s\n", qPrintable(m.title), qPrintable(m.text));
    return rc != 0 || !messages.log.isEmpty() ? 1 : 0;
}
