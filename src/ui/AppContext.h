#pragma once

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "data/DMForm.h"
#include "printing/PreviewHost.h"
#include "ui/Messages.h"
#include "ui/ModalHost.h"
#include "ui/ProgressHost.h"
#include "ui/Session.h"

// What the whole run shares. It holds no windows: start-up creates them and hands each the
// windows it opens.
struct AppContext {
    AppContext(DMForm& dm, Clock& clock, Messages& messages, ModalHost& modal, FileChooser& files,
               PreviewHost& preview, AppPaths paths)
        : dm(dm), clock(clock), messages(messages), modal(modal), files(files), preview(preview),
          paths(std::move(paths)), settings(this->paths.settingsFile()) {
        // The operations log is signed by the operator of the session, at the run's time.
        dm.logSigner.clock = &clock;
        QObject::connect(&session, &Session::operatorChanged, &session,
                         [&log = dm.logSigner](const QString& name) { log.operatorName = name; });
    }

    DMForm& dm;
    Clock& clock;
    Messages& messages;
    ModalHost& modal;
    FileChooser& files;
    PreviewHost& preview;
    AppPaths paths;
    Settings settings;

    Session session;
    // Where long work shows its progress: the program puts its progress window here, tests a
    // recorder; without one the work runs unseen.
    ProgressHost* progressHost = nullptr;
    ProgressHost& progress() {
        static QuietProgressHost quiet;
        return progressHost ? *progressHost : quiet;
    }

    QDate today() const { return clock.today(); }
};
