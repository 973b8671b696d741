#include "registers/StandardEditor.h"

#include "data/Dataset.h"
#include "ui/CurrencyEdit.h"
#include "ui/EntryKit.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

using entry::named;

StandardEditor::StandardEditor(AppContext& ctx, StandardKind kind, Dataset& list, int columns,
                               QWidget* parent)
    : RecordEditor(ctx, parent), Edit1(named(new QLineEdit(this), "Edit1")),
      BitBtn1(named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1")),
      BitBtn2(named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2")), kind_(kind),
      items_(standards::items(kind)), list_(list) {
    Edit1->setMinimumWidth(200);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    if (columns > 1) grid->setColumnMinimumWidth(2, 100);
    addField(grid, 0, 0, QStringLiteral("标准名称："), Edit1, Qt::AlignRight | Qt::AlignVCenter,
             2 * columns - 1);
    for (qsizetype i = 0; i < items_.size(); ++i) {
        auto* e = new CurrencyEdit(this);
        e->setObjectName(QStringLiteral("CurrencyEdit%1").arg(i + 1));
        e->setMinimumWidth(130);
        CurrencyEdits << e;
        addField(grid, 1 + int(i) / columns, int(i) % columns, items_[i].label, e);
    }
    finishLayout(grid, BitBtn1, BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, &StandardEditor::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

Standard StandardEditor::values() const {
    Standard s{Edit1->text(), {}};
    for (const CurrencyEdit* e : CurrencyEdits)
        s.amounts << e->value();
    return s;
}

void StandardEditor::fill(const Standard& r) {
    Edit1->setText(r.name);
    for (qsizetype i = 0; i < CurrencyEdits.size(); ++i)
        CurrencyEdits[i]->setValue(r.amounts.value(i));
    Edit1->setFocus();
}

void StandardEditor::BitBtn1Click() {
    const Standard r = values();
    if (!passes(standards::check(r), {{"标准名称", Edit1}})) return;
    for (qsizetype i = 0; i < CurrencyEdits.size(); ++i)
        if (!validAmounts({{CurrencyEdits[i], items_[i].label}})) return;
    if (save(list_, [&] { standards::store(ctx_.dm, kind_, r, editKey()); })) accept();
}

TsfbzszForm::TsfbzszForm(AppContext& ctx, QWidget* parent)
    : StandardEditor(ctx, StandardKind::Fee, ctx.dm.ADODS_sfbz, 2, parent) {
    setObjectName(QStringLiteral("TsfbzszForm"));
    setWindowTitle(QStringLiteral("收费标准设置"));
}

TgzbzForm::TgzbzForm(AppContext& ctx, QWidget* parent)
    : StandardEditor(ctx, StandardKind::Salary, ctx.dm.ADODS_gzbz, 1, parent) {
    setObjectName(QStringLiteral("TgzbzForm"));
    setWindowTitle(QStringLiteral("工资标准设置"));
}
