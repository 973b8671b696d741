#pragma once

#include "data/Filter.h"
#include "ui/AppContext.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class DateEdit;

// The student record query "学生档案查询": twenty ticked conditions become the register's filter.
class TxsdacxForm : public QDialog {
    Q_OBJECT
public:
    explicit TxsdacxForm(AppContext& ctx, QWidget* parent = nullptr);

    // The register's preparation before showing: pick lists filled, inputs emptied, "等于", nothing ticked.
    void prepare();

    // The ticked rows as conditions; false (message shown, focus on the input) when one cannot be used.
    bool conditions(Filter& out);

    void BitBtn1Click(); // 确定

    QCheckBox* CheckBox[21]; // CheckBox[1] .. CheckBox[20]
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11,
        *Edit12, *Edit13;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5;
    DateEdit *DateEdit1, *DateEdit2, *DateEdit3, *DateEdit4;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3; // 大于, 等于, 小于
    QPushButton *BitBtn1, *BitBtn2;

private:
    AppContext& ctx_;
};
