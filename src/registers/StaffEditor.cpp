#include "registers/StaffEditor.h"

#include "data/Dataset.h"
#include "data/PickLists.h"
#include "registers/BasicSettingsWindow.h"
#include "registers/Child.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {} // namespace

using entry::named;
using entry::pickList;

TjgzlForm::TjgzlForm(AppContext& ctx, TjbszForm& standards, QWidget* parent)
    : RecordEditor(ctx, parent), standards_(standards) {
    setObjectName(QStringLiteral("TjgzlForm"));
    setWindowTitle(QStringLiteral("教工档案管理"));

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    auto* basic = named(new QWidget, "TabSheet1");
    auto* resume = named(new QWidget, "TabSheet2");
    auto* papers = named(new QWidget, "TabSheet3");
    PageControl1->addTab(basic, QStringLiteral("基本资料"));
    PageControl1->addTab(resume, QStringLiteral("个人简介"));
    PageControl1->addTab(papers, QStringLiteral("论文"));

    Edit1 = named(new QLineEdit(basic), "Edit1");
    Edit2 = named(new QLineEdit(basic), "Edit2");
    ComboBox1 = pickList(basic, "ComboBox1", {QStringLiteral("男"), QStringLiteral("女")});
    // The children's list without its last entry, "其它民族".
    ComboBox2 = pickList(basic, "ComboBox2", nationalities().mid(0, 19));
    DateEdit1 = named(new DateEdit(basic), "DateEdit1");
    Edit3 = named(new QLineEdit(basic), "Edit3");
    ComboBox3 = pickList(
        basic, "ComboBox3",
        {QStringLiteral("党员"), QStringLiteral("团员"), QStringLiteral("民主人士"), QStringLiteral("群众")});
    ComboBox4 = pickList(basic, "ComboBox4",
                         {QStringLiteral("本科以上"), QStringLiteral("大专"), QStringLiteral("幼师"),
                          QStringLiteral("其它中专"), QStringLiteral("高中"), QStringLiteral("初中及以下")});
    Edit4 = named(new QLineEdit(basic), "Edit4");
    Edit5 = named(new QLineEdit(basic), "Edit5");
    Edit6 = named(new QLineEdit(basic), "Edit6");
    Edit7 = named(new QLineEdit(basic), "Edit7");
    Edit8 = named(new QLineEdit(basic), "Edit8");
    Edit9 = named(new QLineEdit(basic), "Edit9");
    Edit10 = named(new QLineEdit(basic), "Edit10");
    Edit11 = named(new QLineEdit(basic), "Edit11");
    auto* salary = new QWidget(basic);
    ComboBox5 = pickList(salary, "ComboBox5", {});
    SpeedButton1 = entry::settingButton(salary, "SpeedButton1", QStringLiteral("工资标准设置"));
    DateEdit2 = named(new DateEdit(basic), "DateEdit2");
    Edit12 = named(new QLineEdit(basic), "Edit12");
    Memo1 = named(new QPlainTextEdit(resume), "Memo1");
    Memo2 = named(new QPlainTextEdit(papers), "Memo2");
    for (QPlainTextEdit* m : {Memo1, Memo2})
        m->setTabChangesFocus(true);
    Memo1->setAccessibleName(QStringLiteral("个人简介"));
    // A résumé and a list of publications may run to pages.
    for (QPlainTextEdit* m : {Memo1, Memo2})
        entry::setLimit(m, 20000);
    Memo2->setAccessibleName(QStringLiteral("论文"));

    // Two columns of fields, row by row in the order the operator fills them.
    auto* salaryRow = new QHBoxLayout(salary);
    salaryRow->setContentsMargins(0, 0, 0, 0);
    salaryRow->setSpacing(2);
    salaryRow->addWidget(ComboBox5, 1);
    salaryRow->addWidget(SpeedButton1);

    auto* grid = new QGridLayout(basic);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setColumnMinimumWidth(2, 90);
    const std::pair<const char*, QWidget*> fields[] = {
        {"工    号：", Edit1},     {"姓    名：", Edit2},     {"性    别：", ComboBox1},
        {"民    族：", ComboBox2}, {"出生日期：", DateEdit1}, {"籍    贯：", Edit3},
        {"政治面貌：", ComboBox3}, {"学    历：", ComboBox4}, {"证件号码：", Edit4},
        {"家庭住址：", Edit5},     {"住宅电话：", Edit6},     {"移动电话：", Edit7},
        {"电子信箱：", Edit8},     {"部    门：", Edit9},     {"职    务：", Edit10},
        {"技术职称：", Edit11},    {"工资标准：", salary},    {"入园日期：", DateEdit2},
        {"证书编号：", Edit12},
    };
    int i = 0;
    for (const auto& [caption, field] : fields) {
        field->setMinimumWidth(170);
        QLabel* label = addField(grid, i / 2, i % 2, QString::fromUtf8(caption), field);
        // The caption names the picker, not the row holding it and its button.
        if (field == salary) {
            salary->setAccessibleName(QString());
            entry::caption(label, ComboBox5);
        }
        ++i;
    }
    grid->setRowStretch(grid->rowCount(), 1);

    for (auto [page, memo] : {std::pair{resume, Memo1}, std::pair{papers, Memo2}}) {
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(8, 8, 8, 8);
        l->addWidget(memo);
    }

    BitBtn1 = named(new QPushButton(QStringLiteral("保存"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    auto* content = new QVBoxLayout;
    content->addWidget(PageControl1);
    finishLayout(content, BitBtn1, BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, &TjgzlForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QToolButton::clicked, this, &TjgzlForm::SpeedButton1Click);
    finishFields();
}

bool TjgzlForm::fillStandards() {
    return refillPickList(ComboBox5, picklists::salaryStandards);
}

StaffMember TjgzlForm::values() const {
    auto t = [](const QLineEdit* e) { return e->text(); };
    auto c = [](const QComboBox* b) { return b->currentText(); };
    return {t(Edit1),
            t(Edit2),
            c(ComboBox1),
            c(ComboBox2),
            DateEdit1->date(),
            t(Edit3),
            c(ComboBox3),
            c(ComboBox4),
            t(Edit4),
            t(Edit5),
            t(Edit6),
            t(Edit7),
            t(Edit8),
            t(Edit9),
            t(Edit10),
            t(Edit11),
            c(ComboBox5),
            DateEdit2->date(),
            t(Edit12),
            Memo1->toPlainText(),
            Memo2->toPlainText()};
}

void TjgzlForm::fill(const StaffMember& r) {
    const std::pair<QLineEdit*, const QString*> texts[] = {
        {Edit1, &r.number},     {Edit2, &r.name},      {Edit3, &r.nativePlace}, {Edit4, &r.idNumber},
        {Edit5, &r.address},    {Edit6, &r.homePhone}, {Edit7, &r.mobile},      {Edit8, &r.email},
        {Edit9, &r.department}, {Edit10, &r.post},     {Edit11, &r.title},      {Edit12, &r.certificate}};
    for (const auto& [edit, text] : texts)
        edit->setText(*text);
    EntryWindow::fill(ComboBox1, r.sex);
    EntryWindow::fill(ComboBox2, r.nationality);
    EntryWindow::fill(ComboBox3, r.political);
    EntryWindow::fill(ComboBox4, r.education);
    EntryWindow::fill(ComboBox5, r.salaryStandard);
    DateEdit1->setDate(r.birth);
    DateEdit2->setDate(r.joined);
    Memo1->setPlainText(r.resume);
    Memo2->setPlainText(r.papers);
    PageControl1->setCurrentIndex(0);
    Edit1->setFocus();
}

bool TjgzlForm::prepareAdd() {
    return fillStandards() && RecordEditor::prepareAdd();
}

bool TjgzlForm::prepareEdit(const Dataset& row) {
    return fillStandards() && RecordEditor::prepareEdit(row);
}

void TjgzlForm::SpeedButton1Click() {
    openSetting(ComboBox5, picklists::salaryStandards, [this] { standards_.ShowKind(3); });
}

void TjgzlForm::BitBtn1Click() {
    if (!passes(staff::check(values()), {{"姓名", Edit2}, {"部门", Edit9}})) return;
    if (!validDates({{DateEdit1, QStringLiteral("出生日期：")}, {DateEdit2, QStringLiteral("入园日期：")}}))
        return;
    const StaffMember r = values();
    if (save(ctx_.dm.ADODS_jsda, [&] { staff::store(ctx_.dm, r, editKey()); })) accept();
}
