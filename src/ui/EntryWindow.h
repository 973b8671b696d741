#pragma once

#include "ui/AppContext.h"

#include <QDialog>
#include <QVariantMap>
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

    // yes: the save inserts a new row; no: it updates the row whose key is EditBh.
    bool AddMode = true;
    qint64 EditBh = 0;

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
    // An amount, bound exactly (Money, never a double).
    static QVariant value(const CurrencyEdit* amount);

    // Filling the fields from a row: NULL gives an empty field; a pick list selects the entry equal
    // to the stored text, or none when the text is not in the list.
    static void fill(QLineEdit* edit, const QVariant& v);
    static void fill(QComboBox* box, const QVariant& v);
    static void fill(QPlainTextEdit* memo, const QVariant& v);
    static void fill(DateEdit* date, const QVariant& v);
    static void fill(CurrencyEdit* amount, const QVariant& v);

    // Brings the page holding the field to the front (editors laid out on several pages).
    static void reveal(QWidget* field);

    // Runs one statement on ADOQ_change; an engine refusal is shown and gives false.
    bool change(const QString& sql, const QVariantMap& params);
    // Reopens a list's dataset (its filter stays in force), on its first row.
    bool reopen(Dataset& ds);
    // The save of an editor: closes the list's dataset, runs the statement, reopens the dataset.
    // The list is read again also when the statement is refused, so it never stays empty behind
    // the editor; the result tells whether the statement was written.
    bool write(Dataset& list, const QString& sql, const QVariantMap& params);

    AppContext& ctx_;
};
