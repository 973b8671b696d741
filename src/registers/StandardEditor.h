#pragma once

#include "registers/Standards.h"
#include "ui/RecordEditor.h"

class CurrencyEdit;
class QLineEdit;
class QPushButton;

// The editor of a named set of amounts: the standard's name and one amount box per item
// (CurrencyEdit1 …, in the items' order), laid out in the given number of columns.
class StandardEditor : public RecordEditor<Standard> {
    Q_OBJECT
public:
    Standard values() const override;
    void fill(const Standard& r) override;

    void BitBtn1Click();

    QLineEdit* Edit1;
    QList<CurrencyEdit*> CurrencyEdits;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    StandardEditor(AppContext& ctx, StandardKind kind, Dataset& list, int columns, QWidget* parent);

    Standard read(const Dataset& row) const override { return standards::read(kind_, row); }

private:
    StandardKind kind_;
    const QList<BookItem>& items_;
    Dataset& list_;
};

// One fee standard: its name and the ten fee items ("增加": no name, 0.00 everywhere).
class TsfbzszForm : public StandardEditor {
    Q_OBJECT
public:
    explicit TsfbzszForm(AppContext& ctx, QWidget* parent = nullptr);
};

// One salary standard: its name and the four pay items.
class TgzbzForm : public StandardEditor {
    Q_OBJECT
public:
    explicit TgzbzForm(AppContext& ctx, QWidget* parent = nullptr);
};
