#pragma once

#include "registers/Child.h"
#include "ui/RecordEditor.h"

#include <QImage>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class DateEdit;
class Dataset;
class TyezlkreportForm;
struct ChildCard;

// The child record editor "幼儿档案": adds a child to [学生档案] or changes one.
class TyedasForm : public RecordEditor<Child> {
    Q_OBJECT
public:
    TyedasForm(AppContext& ctx, TyezlkreportForm& card, QWidget* parent = nullptr);

    // "增加": every field empty; "修改": the register's current row.
    bool prepareAdd() override;
    bool prepareEdit(const Dataset& row) override;
    Child values() const override;
    void fill(const Child& c) override;

    QString PhotoPath;

    void SpeedButton4Click(); // 选择照片
    void SpeedButton5Click(); // 清除照片
    void BitBtn1Click();      // 打印卡片
    void BitBtn8Click();      // 保存

    // What the card prints: the fields as they stand now.
    ChildCard cardValues() const;
    QImage photo() const { return photo_; }

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5;
    DateEdit *DateEdit1, *DateEdit2;
    QPlainTextEdit* Memo1;
    QLabel* Image1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
    QPushButton *SpeedButton4, *SpeedButton5, *BitBtn1, *BitBtn8, *BitBtn9;

signals:
    // The setting buttons: the register behind the class, introducer and fee standard lists is
    // wanted (opened by the basic registers, through the gate of its own function).
    void classesWanted();
    void introducersWanted();
    void standardsWanted();

private:
    void fillPickers();
    void showPhoto(const QImage& image);

    TyezlkreportForm& card_;
    QImage photo_;
};
