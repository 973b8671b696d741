#include "registers/StaffEditor.h"

#include "data/Dataset.h"
#include "registers/BasicSettingsWindow.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"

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

namespace {

QStringList nationalities() {
    return {QStringLiteral("汉族"),    QStringLiteral("回族"),   QStringLiteral("壮族"),
            QStringLiteral("彝族"),    QStringLiteral("满族"),   QStringLiteral("藏族"),
            QStringLiteral("侗族"),    QStringLiteral("瑶族"),   QStringLiteral("白族"),
            QStringLiteral("傣族"),    QStringLiteral("黎族"),   QStringLiteral("蒙古族"),
            QStringLiteral("土家族"),  QStringLiteral("布依族"), QStringLiteral("朝鲜族"),
            QStringLiteral("高山族"),  QStringLiteral("哈尼族"), QStringLiteral("维吾尔族"),
            QStringLiteral("哈萨克族")};
}

template <typename W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QComboBox* pickList(QWidget* parent, const char* name, const QStringList& entries) {
    auto* box = named(new QComboBox(parent), name);
    box->addItems(entries);
    box->setCurrentIndex(-1);
    return box;
}

} // namespace

TjgzlForm::TjgzlForm(AppContext& ctx, TjbszForm& standards, QWidget* parent)
    : EntryWindow(ctx, parent), standards_(standards) {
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
    ComboBox2 = pickList(basic, "ComboBox2", nationalities());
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
    SpeedButton1 = named(new QToolButton(salary), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton1->setToolTip(QStringLiteral("工资标准设置"));
    SpeedButton1->setAccessibleName(QStringLiteral("工资标准设置"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    DateEdit2 = named(new DateEdit(basic), "DateEdit2");
    Edit12 = named(new QLineEdit(basic), "Edit12");
    Memo1 = named(new QPlainTextEdit(resume), "Memo1");
    Memo2 = named(new QPlainTextEdit(papers), "Memo2");
    for (QPlainTextEdit* m : {Memo1, Memo2})
        m->setTabChangesFocus(true);
    Memo1->setAccessibleName(QStringLiteral("个人简介"));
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
    return guarded(ctx_.messages, [this] {
        const QStringList names = ctx_.dm.list(QStringLiteral("select [标准名称] from [工资标准]"));
        ComboBox5->clear();
        ComboBox5->addItems(names);
        ComboBox5->setCurrentIndex(-1);
    });
}

void TjgzlForm::clearFields() {
    for (QLineEdit* e :
         {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12})
        e->clear();
    for (QComboBox* b : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5})
        b->setCurrentIndex(-1);
    DateEdit1->setDate(QDate());
    DateEdit2->setDate(QDate());
    Memo1->clear();
    Memo2->clear();
}

bool TjgzlForm::prepareAdd() {
    if (!fillStandards()) return false;
    clearFields();
    PageControl1->setCurrentIndex(0);
    AddMode = true;
    Edit1->setFocus();
    return true;
}

bool TjgzlForm::prepareEdit(const Dataset& row) {
    if (!fillStandards()) return false;
    clearFields();
    const std::pair<QLineEdit*, const char*> texts[] = {
        {Edit1, "工号"},     {Edit2, "姓名"},     {Edit3, "籍贯"},      {Edit4, "证件号码"},
        {Edit5, "家庭住址"}, {Edit6, "住宅电话"}, {Edit7, "移动电话"},  {Edit8, "电子信箱"},
        {Edit9, "部门"},     {Edit10, "职务"},    {Edit11, "技术职称"}, {Edit12, "证书编号"},
    };
    for (const auto& [edit, column] : texts)
        fill(edit, row.field(QString::fromUtf8(column)));
    fill(ComboBox1, row.field(QStringLiteral("性别")));
    fill(ComboBox2, row.field(QStringLiteral("民族")));
    fill(ComboBox3, row.field(QStringLiteral("政治面貌")));
    fill(ComboBox4, row.field(QStringLiteral("学历")));
    fill(ComboBox5, row.field(QStringLiteral("工资标准")));
    fill(DateEdit1, row.field(QStringLiteral("出生日期")));
    fill(DateEdit2, row.field(QStringLiteral("入园日期")));
    fill(Memo1, row.field(QStringLiteral("个人简介")));
    fill(Memo2, row.field(QStringLiteral("论文")));
    EditBh = row.field(QStringLiteral("编号")).toLongLong();
    AddMode = false;
    PageControl1->setCurrentIndex(0);
    Edit1->setFocus();
    return true;
}

void TjgzlForm::SpeedButton1Click() {
    // The picker keeps the names it got when the editor was opened.
    standards_.ShowKind(3);
}

void TjgzlForm::BitBtn1Click() {
    if (!require(Edit2, QStringLiteral("教师姓名不能为空！"))) return;
    if (!require(Edit9, QStringLiteral("所属部门不能为空！"))) return;
    if (!validDates({{DateEdit1, QStringLiteral("出生日期：")}, {DateEdit2, QStringLiteral("入园日期：")}}))
        return;

    QVariantMap p{
        {QStringLiteral("gh"), value(Edit1)},       {QStringLiteral("xm"), value(Edit2)},
        {QStringLiteral("xb"), value(ComboBox1)},   {QStringLiteral("mz"), value(ComboBox2)},
        {QStringLiteral("csrq"), value(DateEdit1)}, {QStringLiteral("jg"), value(Edit3)},
        {QStringLiteral("zzmm"), value(ComboBox3)}, {QStringLiteral("xl"), value(ComboBox4)},
        {QStringLiteral("zjhm"), value(Edit4)},     {QStringLiteral("jtzz"), value(Edit5)},
        {QStringLiteral("zzdh"), value(Edit6)},     {QStringLiteral("yddh"), value(Edit7)},
        {QStringLiteral("dzxx"), value(Edit8)},     {QStringLiteral("bm"), value(Edit9)},
        {QStringLiteral("zw"), value(Edit10)},      {QStringLiteral("jszc"), value(Edit11)},
        {QStringLiteral("gzbz"), value(ComboBox5)}, {QStringLiteral("ryrq"), value(DateEdit2)},
        {QStringLiteral("zsbh"), value(Edit12)},    {QStringLiteral("grjj"), value(Memo1)},
        {QStringLiteral("lw"), value(Memo2)},
    };
    QString sql;
    if (AddMode) {
        sql = QStringLiteral("insert into [教师档案] "
                             "([工号],[姓名],[性别],[民族],[出生日期],[籍贯],[政治面貌],[学历],[证件号码],"
                             "[家庭住址],[住宅电话],[移动电话],[电子信箱],[部门],[职务],[技术职称],[工资标准]"
                             ",[入园日期],[证书编号],"
                             "[个人简介],[论文]) values "
                             "(:gh,:xm,:xb,:mz,:csrq,:jg,:zzmm,:xl,:zjhm,:jtzz,:zzdh,:yddh,:dzxx,:bm,:zw,"
                             ":jszc,:gzbz,:ryrq,:zsbh,:grjj,:lw)");
    } else {
        sql = QStringLiteral(
            "update [教师档案] set [工号]=:gh,[姓名]=:xm,[性别]=:xb,[民族]=:mz,[出生日期]=:csrq,[籍贯]=:jg,"
            "[政治面貌]=:zzmm,[学历]=:xl,[证件号码]=:zjhm,[家庭住址]=:jtzz,[住宅电话]=:zzdh,[移动电话]=:yddh,"
            "[电子信箱]=:dzxx,[部门]=:bm,[职务]=:zw,[技术职称]=:jszc,[工资标准]=:gzbz,[入园日期]=:ryrq,"
            "[证书编号]=:zsbh,[个人简介]=:grjj,[论文]=:lw where [编号]=:bh");
        p.insert(QStringLiteral("bh"), EditBh);
    }
    if (write(ctx_.dm.ADODS_jsda, sql, p)) accept();
}
