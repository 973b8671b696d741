#include "registers/ClassEditor.h"

#include "data/Dataset.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TbjszForm::TbjszForm(AppContext& ctx, QWidget* parent)
    : EntryWindow(ctx, parent), Edit1(new QLineEdit(this)), Edit2(new QLineEdit(this)),
      Memo1(new QPlainTextEdit(this)), BitBtn1(new QPushButton(QStringLiteral("确定"), this)),
      BitBtn2(new QPushButton(QStringLiteral("取消"), this)) {
    setObjectName(QStringLiteral("TbjszForm"));
    setWindowTitle(QStringLiteral("班级设置"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    Edit1->setMinimumWidth(260);
    Memo1->setTabChangesFocus(true);
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 5 + 12);

    auto* grid = new QGridLayout;
    addField(grid, 0, 0, QStringLiteral("班级名称："), Edit1);
    addField(grid, 1, 0, QStringLiteral("班 主 任："), Edit2);
    addField(grid, 2, 0, QStringLiteral("简要描述："), Memo1, Qt::AlignRight | Qt::AlignTop);
    finishLayout(grid, BitBtn1, BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, &TbjszForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

void TbjszForm::prepareAdd() {
    Edit1->clear();
    Edit2->clear();
    Memo1->clear();
    AddMode = true;
    Edit1->setFocus();
}

void TbjszForm::prepareEdit(const Dataset& row) {
    fill(Edit1, row.field(QStringLiteral("班级名称")));
    fill(Edit2, row.field(QStringLiteral("班主任")));
    fill(Memo1, row.field(QStringLiteral("简要描述")));
    EditBh = row.field(QStringLiteral("编号")).toLongLong();
    AddMode = false;
    Edit1->setFocus();
}

void TbjszForm::BitBtn1Click() {
    if (!require(Edit1, QStringLiteral("班级名称不能为空！"))) return;
    QVariantMap p{{QStringLiteral("bjmc"), value(Edit1)},
                  {QStringLiteral("bzr"), value(Edit2)},
                  {QStringLiteral("jyms"), value(Memo1)}};
    QString sql;
    if (AddMode) {
        sql = QStringLiteral("insert into [班级] ([班级名称],[班主任],[简要描述]) values (:bjmc,:bzr,:jyms)");
    } else {
        sql = QStringLiteral(
            "update [班级] set [班级名称]=:bjmc,[班主任]=:bzr,[简要描述]=:jyms where [编号]=:bh");
        p.insert(QStringLiteral("bh"), EditBh);
    }
    if (write(ctx_.dm.ADODS_bj, sql, p)) accept();
}
