#include "registers/SalaryStandardEditor.h"

#include "data/Dataset.h"
#include "ui/CurrencyEdit.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct PayItem {
    const char* label;
    const char* column;
    const char* param;
};

const PayItem kItems[4] = {
    {"基本工资：", "基本工资", "jbgz"},
    {"补    贴：", "补贴", "bt"},
    {"奖    金：", "奖金", "jj"},
    {"其    它：", "其它", "qt"},
};

} // namespace

TgzbzForm::TgzbzForm(AppContext& ctx, QWidget* parent)
    : EntryWindow(ctx, parent), Edit1(new QLineEdit(this)),
      BitBtn1(new QPushButton(QStringLiteral("确定"), this)),
      BitBtn2(new QPushButton(QStringLiteral("取消"), this)) {
    setObjectName(QStringLiteral("TgzbzForm"));
    setWindowTitle(QStringLiteral("工资标准设置"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(200);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* grid = new QGridLayout;
    addField(grid, 0, 0, QStringLiteral("标准名称："), Edit1);
    for (int i = 0; i < 4; ++i) {
        auto* e = new CurrencyEdit(this);
        e->setObjectName(QStringLiteral("CurrencyEdit%1").arg(i + 1));
        CurrencyEdits[i] = e;
        addField(grid, 1 + i, 0, QString::fromUtf8(kItems[i].label), e);
    }
    finishLayout(grid, BitBtn1, BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, &TgzbzForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

void TgzbzForm::prepareAdd() {
    Edit1->clear();
    for (auto* e : CurrencyEdits)
        e->setValue(Money{});
    AddMode = true;
    Edit1->setFocus();
}

void TgzbzForm::prepareEdit(const Dataset& row) {
    fill(Edit1, row.field(QStringLiteral("标准名称")));
    for (int i = 0; i < 4; ++i)
        fill(CurrencyEdits[i], row.field(QString::fromUtf8(kItems[i].column)));
    EditBh = row.field(QStringLiteral("编号")).toLongLong();
    AddMode = false;
    Edit1->setFocus();
}

void TgzbzForm::BitBtn1Click() {
    if (!require(Edit1, QStringLiteral("标准名称不能为空！"))) return;
    for (int i = 0; i < 4; ++i)
        if (!validAmounts({{CurrencyEdits[i], QString::fromUtf8(kItems[i].label)}})) return;

    QVariantMap p{{QStringLiteral("bzmc"), value(Edit1)}};
    for (int i = 0; i < 4; ++i)
        p.insert(QString::fromUtf8(kItems[i].param), value(CurrencyEdits[i]));
    QString sql;
    if (AddMode) {
        sql = QStringLiteral("insert into [工资标准] ([标准名称],[基本工资],[补贴],[奖金],[其它]) "
                             "values (:bzmc,:jbgz,:bt,:jj,:qt)");
    } else {
        sql = QStringLiteral(
            "update [工资标准] set [标准名称]=:bzmc,[基本工资]=:jbgz,[补贴]=:bt,[奖金]=:jj,[其它]=:qt "
            "where [编号]=:bh");
        p.insert(QStringLiteral("bh"), EditBh);
    }
    if (write(ctx_.dm.ADODS_gzbz, sql, p)) accept();
}
