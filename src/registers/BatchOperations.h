#pragma once

#include "ui/AppContext.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace batch {

// Every child of class `before` is put into class `after`; only [学生档案] is written.
int changeClass(DMForm& dm, const QString& before, const QString& after);

// Which children a batch delete removes: any child that matches one of the chosen parts.
struct DeleteChoice {
    bool byClass = false;
    QString className;
    bool byNationality = false;
    QString nationality;
    bool byStandard = false;
    QString standard;
    bool all = false;
};
// All in one transaction: either every chosen delete is done or none. Returns the children removed.
int deleteChildren(DMForm& dm, const DeleteChoice& choice);

} // namespace batch

// The batch operations window "批量操作": class change and batch delete over [学生档案].
class TplczForm : public QDialog {
    Q_OBJECT
public:
    explicit TplczForm(AppContext& ctx, QWidget* parent = nullptr);

    // The register's preparation before showing: class and standard lists filled, nothing chosen or ticked.
    void prepare();

    void BitBtn1Click(); // 批量更改
    void BitBtn2Click(); // 批量删除

    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
    QPushButton *BitBtn1, *BitBtn2;

private:
    // Closes the register's dataset, runs the operation, reopens it; true when the operation succeeded.
    bool run(const std::function<void()>& op);
    AppContext& ctx_;
};
