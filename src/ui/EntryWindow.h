#pragma once

#include "data/Records.h"
#include "ui/AppContext.h"

#include <QDialog>
#include <QVariantMap>
#include <functional>
#include <initializer_list>
#include <utility>

class QComboBox;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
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

    // How a list opens its editor: prepareAdd() readies the window for a new record ("增加"),
    // prepareEdit() for the list's current row ("修改", double click). False keeps the window from
    // showing (a message said why).
    virtual bool prepareAdd() { return true; }
    virtual bool prepareEdit(const Dataset& row) {
        Q_UNUSED(row);
        return false;
    }

    // yes: the save inserts a new row; no: it updates the row whose key is EditBh.
    bool AddMode = true;
    qint64 EditBh = 0;
    // The key the save writes to: 0 for a new row.
    qint64 editKey() const { return AddMode ? 0 : EditBh; }

protected:
    // Layout of the fields: a caption label (right-aligned, the field's buddy) and its field in
    // column pair col of row; labelAlign for tall fields (memos) whose caption stands at the top;
    // fieldSpan > 1 lets the field run over the following grid columns.
    QLabel* addField(QGridLayout* grid, int row, int col, const QString& caption, QWidget* field,
                     Qt::Alignment labelAlign = Qt::AlignRight | Qt::AlignVCenter, int fieldSpan = 1);
    // The window's body: content above, the save and cancel buttons at the bottom right; the
    // window takes the size its layout asks for.
    void finishLayout(QLayout* content, QPushButton* save, QPushButton* cancel);

    // Call once the fields exist: installs Enter-as-Tab and the highlight on every field.
    void finishFields();

    // A record's check: a refusal is shown and its column's box (boxes: column, box) takes the
    // focus; true when the record passed.
    bool passes(const Check& check, std::initializer_list<std::pair<const char*, QWidget*>> boxes);
    // A required field: its trimmed text must not be empty, else the message and the focus.
    bool require(QLineEdit* edit, const QString& message);
    bool require(QComboBox* box, const QString& message);
    // Every date box must hold a date or nothing; each pair is (box, its caption).
    bool validDates(std::initializer_list<std::pair<DateEdit*, QString>> boxes);
    // A booking's dates: each box must hold a calendar date; an empty box is refused too.
    bool requiredDates(std::initializer_list<std::pair<DateEdit*, QString>> boxes);
    bool validAmounts(std::initializer_list<std::pair<CurrencyEdit*, QString>> boxes);

    // Stored values: texts trimmed; an empty date box is NULL.
    static QString value(const QLineEdit* edit);
    static QString value(const QComboBox* box);
    static QString value(const QPlainTextEdit* memo);
    static QVariant value(const DateEdit* date);
    // An amount, bound exactly (Money, never a double).
    static QVariant value(const CurrencyEdit* amount);

    // Filling the fields from a row: NULL gives an empty field; a pick list selects the entry equal
    // to the stored text. A stored text that is not (or no longer) in the list is shown as an entry
    // of its own and kept unless the operator picks another, so that saving never erases it.
    static void fill(QLineEdit* edit, const QVariant& v);
    static void fill(QComboBox* box, const QVariant& v);
    static void fill(QPlainTextEdit* memo, const QVariant& v);
    static void fill(DateEdit* date, const QVariant& v);
    static void fill(CurrencyEdit* amount, const QVariant& v);

    // A pick list filled again from its register (names(dm), in the order read) before the window
    // shows: nothing selected, no selection change signalled. An engine refusal is shown and gives
    // false (the window then does not show).
    bool refillPickList(QComboBox* box, const std::function<QStringList(DMForm&)>& names);
    // What the "…" beside a pick list does: open shows the register behind it (modally), and once
    // it is closed the list is filled again from names, with what it showed still chosen (no
    // selection change is signalled, so amounts taken from it stay as the operator left them).
    void openSetting(QComboBox* box, const std::function<QStringList(DMForm&)>& names,
                     const std::function<void()>& open);

    // Every one-line box shows the beginning of its text (a long address its first words, not its
    // last), as after a filling from a record.
    void showBeginnings();

    // Brings the page holding the field to the front (editors laid out on several pages).
    static void reveal(QWidget* field);

    // The save of an editor or entry window: closes the list's dataset, runs write (a record's
    // store function; an engine refusal is shown), and opens the dataset again with its filter in
    // force. The list is read again also after a refusal, so it never stays empty behind the
    // window; the result tells whether the record was written. A text longer than its box takes
    // (entry::setLimit) is refused first with a message, and nothing is written.
    bool save(Dataset& list, const std::function<void()>& write);

    AppContext& ctx_;
};
