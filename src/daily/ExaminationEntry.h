#pragma once

#include "daily/Examination.h"
#include "ui/EntryWindow.h"

class DateEdit;
class PickTree;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The examination entry "幼儿体检登记": a child picked from the tree of classes, its examination
// typed and saved; the window stays open for the next child, keeping the date, the values and
// the remark.
class TyetjsForm : public EntryWindow {
    Q_OBJECT
public:
    explicit TyetjsForm(AppContext& ctx, QWidget* parent = nullptr);

    // "登记": every box empty, the examination dated today, the tree read again, no class
    // remembered.
    bool prepareAdd() override;

    Examination values() const;
    // The class of the child picked last (until the next "登记").
    const QString& rememberedClass() const { return class_; }

    // A child chosen in the tree: its name, number and birth date from the register.
    void childPicked(const QString& className, const QString& name);
    void BitBtn2Click();

    PickTree* TreeView1;
    QLineEdit* Edit2; // 幼儿姓名, filled from the tree only
    QLineEdit* Edit1; // 学号
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    // 身高 … 健康评价, in the table's order.
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QLineEdit* Edit10;
    QLineEdit* Edit11;
    QLineEdit* Edit12;
    QLineEdit* Edit13;
    QLineEdit* Edit14;
    QLineEdit* Edit15;
    QLineEdit* Edit16;
    QLineEdit* Edit17;
    QLineEdit* Edit18;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn7;

private:
    QList<QLineEdit*> measures() const;
    QString class_;
};
