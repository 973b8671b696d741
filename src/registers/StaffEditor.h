#pragma once

#include "registers/Staff.h"
#include "ui/RecordEditor.h"

class DateEdit;
class Dataset;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TjbszForm;

// One staff record on three pages: the basic data, the résumé and the publications.
class TjgzlForm : public RecordEditor<StaffMember> {
    Q_OBJECT
public:
    // standards: the list of the basic registers, opened on the salary standards by SpeedButton1.
    TjgzlForm(AppContext& ctx, TjbszForm& standards, QWidget* parent = nullptr);

    // "增加": every field empty, nothing picked; "修改": the list's current row. False when the
    // salary standard names could not be read (message shown).
    bool prepareAdd() override;
    bool prepareEdit(const Dataset& row) override;
    StaffMember values() const override;
    void fill(const StaffMember& r) override;

    void BitBtn1Click();
    void SpeedButton1Click();

    QTabWidget* PageControl1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    DateEdit* DateEdit1;
    QLineEdit* Edit3;
    QComboBox* ComboBox3;
    QComboBox* ComboBox4;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QLineEdit* Edit10;
    QLineEdit* Edit11;
    QComboBox* ComboBox5;
    QToolButton* SpeedButton1;
    DateEdit* DateEdit2;
    QLineEdit* Edit12;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    bool fillStandards();
    TjbszForm& standards_;
};
