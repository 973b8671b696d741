#pragma once

class QCoreApplication;

namespace language {

// The program speaks Chinese whatever the desktop's language: the Simplified Chinese font, Qt's
// own texts (standard buttons, the file, print and page set-up dialogs) from Qt's Chinese
// translation, the calendar, dates and numbers by the Chinese locale, and Qt's own file dialog in
// place of the desktop's, which would follow the desktop's language. Once per run; later calls
// change nothing.
void useChinese(QCoreApplication& app);

} // namespace language
