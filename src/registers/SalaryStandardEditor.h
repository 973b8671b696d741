#pragma once

#include "ui/EntryWindow.h"

#include <array>

class CurrencyEdit;
class Dataset;
class QLineEdit;
class QPushButton;

// One salary standard: its name and the four pay items.
class TgzbzForm : public EntryWindow {
    Q_OBJECT
public:
    explicit TgzbzForm(AppContext& ctx, QWidget* parent = nullptr);

    // For "增加": no name and 0 in every amount; the save inserts.
    void prepareAdd();
    // For "修改": the row under the list's cursor; the save updates it.
    void prepareEdit(const Dataset& row);

    void BitBtn1Click();

    QLineEdit* Edit1;
    // CurrencyEdit1 .. CurrencyEdit4: 基本工资, 补贴, 奖金, 其它.
    std::array<CurrencyEdit*, 4> CurrencyEdits{};
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
