#pragma once

#include "daily/Examination.h"
#include "ui/DeskWindow.h"

class DateEdit;
class QPlainTextEdit;

// The examination entry "幼儿体检登记": a child picked from the tree of classes, its examination
// typed and saved; the window stays open for the next child, keeping the date, the values, the
// remark and the class.
class TyetjsForm : public DeskWindow {
    Q_OBJECT
public:
    explicit TyetjsForm(AppContext& ctx, QWidget* parent = nullptr);

    // "登记": every box empty, the examination dated today, the tree read again, no class
    // remembered.
    bool prepareAdd() override;

    Examination values() const;
    // The class of the child picked last (until the next "登记").
    const QString& rememberedClass() const { return chosenGroup(); }

    void BitBtn2Click();

    // Edit2 幼儿姓名 (filled from the tree only), Edit1 学号.
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    // 身高 … 健康评价, in the table's order.
    QLineEdit *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12, *Edit13,
        *Edit14, *Edit15, *Edit16, *Edit17, *Edit18;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn7;

protected:
    // The child's birth date from the register.
    void picked(const picklists::Member& member) override;

private:
    QList<QLineEdit*> measures() const;
};
