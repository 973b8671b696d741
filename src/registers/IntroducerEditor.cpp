#include "registers/IntroducerEditor.h"

#include "data/Dataset.h"
#include "ui/EntryKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using entry::named;

TjsrszForm::TjsrszForm(AppContext& ctx, QWidget* parent)
    : RecordEditor(ctx, parent), Edit1(named(new QLineEdit(this), "Edit1")),
      ComboBox1(entry::pickList(this, "ComboBox1", {QStringLiteral("男"), QStringLiteral("女")})),
      Edit2(named(new QLineEdit(this), "Edit2")), Edit3(named(new QLineEdit(this), "Edit3")),
      Memo1(entry::memo(this, "Memo1", 5)),
      BitBtn1(named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1")),
      BitBtn2(named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2")) {
    setObjectName(QStringLiteral("TjsrszForm"));
    setWindowTitle(QStringLiteral("介绍人设置"));
    Edit1->setMinimumWidth(300);

    auto* grid = new QGridLayout;
    addField(grid, 0, 0, QStringLiteral("姓    名："), Edit1);
    addField(grid, 1, 0, QStringLiteral("性    别："), ComboBox1);
    addField(grid, 2, 0, QStringLiteral("联系电话："), Edit2);
    addField(grid, 3, 0, QStringLiteral("家庭住址："), Edit3);
    addField(grid, 4, 0, QStringLiteral("备    注："), Memo1, Qt::AlignRight | Qt::AlignTop);
    finishLayout(grid, BitBtn1, BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, &TjsrszForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

Introducer TjsrszForm::values() const {
    return {Edit1->text(), ComboBox1->currentText(), Edit2->text(), Edit3->text(), Memo1->toPlainText()};
}

void TjsrszForm::fill(const Introducer& r) {
    Edit1->setText(r.name);
    EntryWindow::fill(ComboBox1, r.sex);
    Edit2->setText(r.phone);
    Edit3->setText(r.address);
    Memo1->setPlainText(r.remark);
    Edit1->setFocus();
}

void TjsrszForm::BitBtn1Click() {
    const Introducer r = values();
    if (!passes(introducers::check(r), {{"姓名", Edit1}})) return;
    if (save(ctx_.dm.ADODS_jsr, [&] { introducers::store(ctx_.dm, r, editKey()); })) accept();
}
