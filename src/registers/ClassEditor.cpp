#include "registers/ClassEditor.h"

#include "data/Dataset.h"
#include "ui/EntryKit.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using entry::named;

TbjszForm::TbjszForm(AppContext& ctx, QWidget* parent)
    : RecordEditor(ctx, parent), Edit1(named(new QLineEdit(this), "Edit1")),
      Edit2(named(new QLineEdit(this), "Edit2")), Memo1(entry::memo(this, "Memo1", 5)),
      BitBtn1(named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1")),
      BitBtn2(named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2")) {
    setObjectName(QStringLiteral("TbjszForm"));
    setWindowTitle(QStringLiteral("班级设置"));
    Edit1->setMinimumWidth(260);

    auto* grid = new QGridLayout;
    addField(grid, 0, 0, QStringLiteral("班级名称："), Edit1);
    addField(grid, 1, 0, QStringLiteral("班 主 任："), Edit2);
    addField(grid, 2, 0, QStringLiteral("简要描述："), Memo1, Qt::AlignRight | Qt::AlignTop);
    finishLayout(grid, BitBtn1, BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, &TbjszForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

SchoolClass TbjszForm::values() const {
    return {Edit1->text(), Edit2->text(), Memo1->toPlainText()};
}

void TbjszForm::fill(const SchoolClass& r) {
    Edit1->setText(r.name);
    Edit2->setText(r.teacher);
    Memo1->setPlainText(r.description);
    Edit1->setFocus();
}

void TbjszForm::BitBtn1Click() {
    const SchoolClass r = values();
    if (!passes(standards::check(r), {{"班级名称", Edit1}})) return;
    if (save(ctx_.dm.ADODS_bj, [&] { standards::store(ctx_.dm, r, editKey()); })) accept();
}
