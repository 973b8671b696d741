#pragma once

#include <QString>
#include <functional>

class QComboBox;
class DMForm;
class Dataset;
class Messages;

// What the main window's openers do to a list window before showing it; every module opener
// uses these, so a list always opens the same way whichever entry it came from.
namespace openers {

// Empties box, puts firstEntry first, then the first column of every row of sql in the order read;
// the first entry is selected. Throws DbError.
void fillPickList(QComboBox* box, DMForm& dm, const QString& firstEntry, const QString& sql);
// "所有班级" and then every class.
void fillClassList(QComboBox* box, DMForm& dm);

// Opens (or reopens) a list's dataset with its filter in force; an engine refusal is shown and
// gives false (the window is then not shown).
bool openDataset(Messages& messages, Dataset& ds);

// The one close-write-reopen step of every save: closes the list's dataset, runs write (an
// engine refusal is shown) and opens the dataset again, also after a refusal, so that the list
// never stays empty behind the window. True when write ran through.
bool rewrite(Messages& messages, Dataset& list, const std::function<void()>& write);

} // namespace openers
