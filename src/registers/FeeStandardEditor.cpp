#include "registers/FeeStandardEditor.h"

#include "data/Dataset.h"
#include "ui/CurrencyEdit.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct FeeItem {
    const char* label;
    const char* column;
    const char* param;
};

// The ten fee items in their fixed order.
const FeeItem kItems[10] = {
    {"管 理 费：", "管理费", "glf"},         {"保 教 费：", "保教费", "bjiaof"},
    {"保 健 费：", "保健费", "bjianf"},      {"体 检 费：", "体检费", "tjf"},
    {"伙食预交费：", "伙食预交费", "hsyjf"}, {"生活用品费：", "生活用品费", "shypf"},
    {"书 本 费：", "书本费", "sbf"},         {"伙 食 费：", "伙食费", "hsf"},
    {"接 送 费：", "接送费", "jsf"},         {"其它费用：", "其它费用", "qtfy"},
};

} // namespace

TsfbzszForm::TsfbzszForm(AppContext& ctx, QWidget* parent)
    : EntryWindow(ctx, parent), Edit1(new QLineEdit(this)),
      BitBtn1(new QPushButton(QStringLiteral("确定"), this)),
      BitBtn2(new QPushButton(QStringLiteral("取消"), this)) {
    setObjectName(QStringLiteral("TsfbzszForm"));
    setWindowTitle(QStringLiteral("收费标准设置"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setColumnMinimumWidth(2, 100);
    addField(grid, 0, 0, QStringLiteral("标准名称："), Edit1, Qt::AlignRight | Qt::AlignVCenter, 3);
    for (int i = 0; i < 10; ++i) {
        auto* e = new CurrencyEdit(this);
        e->setObjectName(QStringLiteral("CurrencyEdit%1").arg(i + 1));
        e->setMinimumWidth(130);
        CurrencyEdits[i] = e;
        addField(grid, 1 + i / 2, i % 2, QString::fromUtf8(kItems[i].label), e);
    }
    finishLayout(grid, BitBtn1, BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, &TsfbzszForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

void TsfbzszForm::prepareAdd() {
    Edit1->clear();
    for (auto* e : CurrencyEdits)
        e->setValue(Money{});
    AddMode = true;
    Edit1->setFocus();
}

void TsfbzszForm::prepareEdit(const Dataset& row) {
    fill(Edit1, row.field(QStringLiteral("标准名称")));
    for (int i = 0; i < 10; ++i)
        fill(CurrencyEdits[i], row.field(QString::fromUtf8(kItems[i].column)));
    EditBh = row.field(QStringLiteral("编号")).toLongLong();
    AddMode = false;
    Edit1->setFocus();
}

void TsfbzszForm::BitBtn1Click() {
    if (!require(Edit1, QStringLiteral("标准名称不能为空！"))) return;
    for (int i = 0; i < 10; ++i)
        if (!validAmounts({{CurrencyEdits[i], QString::fromUtf8(kItems[i].label)}})) return;

    QVariantMap p{{QStringLiteral("bzmc"), value(Edit1)}};
    QStringList cols{QStringLiteral("[标准名称]")}, params{QStringLiteral(":bzmc")},
        sets{QStringLiteral("[标准名称]=:bzmc")};
    for (int i = 0; i < 10; ++i) {
        const QString col = QStringLiteral("[%1]").arg(QString::fromUtf8(kItems[i].column));
        const QString par = QString::fromUtf8(kItems[i].param);
        cols << col;
        params << QLatin1Char(':') + par;
        sets << col + QStringLiteral("=:") + par;
        p.insert(par, value(CurrencyEdits[i]));
    }
    QString sql;
    if (AddMode) {
        sql = QStringLiteral("insert into [收费标准] (%1) values (%2)")
                  .arg(cols.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
    } else {
        sql = QStringLiteral("update [收费标准] set %1 where [编号]=:bh").arg(sets.join(QLatin1Char(',')));
        p.insert(QStringLiteral("bh"), EditBh);
    }
    if (write(ctx_.dm.ADODS_sfbz, sql, p)) accept();
}
