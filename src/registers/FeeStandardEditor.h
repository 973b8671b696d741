#pragma once

#include "ui/EntryWindow.h"

#include <array>

class CurrencyEdit;
class Dataset;
class QLineEdit;
class QPushButton;

// One fee standard: its name and the amount of each of the ten fee items.
class TsfbzszForm : public EntryWindow {
    Q_OBJECT
public:
    explicit TsfbzszForm(AppContext& ctx, QWidget* parent = nullptr);

    // For "增加": no name and 0 in every amount; the save inserts.
    void prepareAdd();
    // For "修改": the row under the list's cursor; the save updates it.
    void prepareEdit(const Dataset& row);

    void BitBtn1Click();

    QLineEdit* Edit1;
    // CurrencyEdit1 .. CurrencyEdit10, in the order of the fee items.
    std::array<CurrencyEdit*, 10> CurrencyEdits{};
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
