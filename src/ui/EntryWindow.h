#pragma once

#include "ui/AppContext.h"

#include <QDialog>
#include <QVariantMap>
#include <initializer_list>
#include <utility>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class DateEdit;
class CurrencyEdit;

// What every editor and entry window shares: Enter as Tab (not in multi-line fields), the focus
// highlight, required fields trimmed and tested first, dates refused when invalid, AddMode/EditBh,
// the save through ADOQ_change and the list's dataset reopened with its filter still in force.
class EntryWindow : public QDialog {
    Q_OBJECT
public:
    explicit EntryWindow(AppContext& ctx, QWidget* parent = nullptr);

    // yes: the save inserts a new row; no: it updates the row whose key is EditBh.
    bool AddMode = true;
    qint64 EditBh = 0;

protected:
    // Call once the fields exist: installs Enter-as-Tab and the highlight on every field.
    void finishFields();

    // A required field: its trimmed text must not be empty, else the message and the focus.
    bool require(QLineEdit* edit, const QString& message);
    bool require(QComboBox* box, const QString& message);
    // Every date box must hold a date or nothing; each pair is (box, its caption).
    bool validDates(std::initializer_list<std::pair<DateEdit*, QString>> boxes);
    bool validAmounts(std::initializer_list<std::pair<CurrencyEdit*, QString>> boxes);

    // Stored values: texts trimmed; an empty date box is NULL.
    static QString value(const QLineEdit* edit);
    static QString value(const QComboBox* box);
    static QString value(const QPlainTextEdit* memo);
    static QVariant value(const DateEdit* date);

    // Runs one statement on ADOQ_change; an engine refusal is shown and gives false.
    bool change(const QString& sql, const QVariantMap& params);
    // Reopens a list's dataset (its filter stays in force), on its first row.
    bool reopen(Dataset& ds);

    AppContext& ctx_;
};
