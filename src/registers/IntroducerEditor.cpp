#include "registers/IntroducerEditor.h"

#include "data/Dataset.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TjsrszForm::TjsrszForm(AppContext& ctx, QWidget* parent)
    : EntryWindow(ctx, parent), Edit1(new QLineEdit(this)), ComboBox1(new QComboBox(this)),
      Edit2(new QLineEdit(this)), Edit3(new QLineEdit(this)), Memo1(new QPlainTextEdit(this)),
      BitBtn1(new QPushButton(QStringLiteral("确定"), this)),
      BitBtn2(new QPushButton(QStringLiteral("取消"), this)) {
    setObjectName(QStringLiteral("TjsrszForm"));
    setWindowTitle(QStringLiteral("介绍人设置"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    ComboBox1->addItems({QStringLiteral("男"), QStringLiteral("女")});
    ComboBox1->setCurrentIndex(-1);
    Edit1->setMinimumWidth(300);
    Memo1->setTabChangesFocus(true);
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 5 + 12);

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

void TjsrszForm::prepareAdd() {
    Edit1->clear();
    ComboBox1->setCurrentIndex(-1);
    Edit2->clear();
    Edit3->clear();
    Memo1->clear();
    AddMode = true;
    Edit1->setFocus();
}

void TjsrszForm::prepareEdit(const Dataset& row) {
    fill(Edit1, row.field(QStringLiteral("姓名")));
    fill(ComboBox1, row.field(QStringLiteral("性别")));
    fill(Edit2, row.field(QStringLiteral("联系电话")));
    fill(Edit3, row.field(QStringLiteral("家庭住址")));
    fill(Memo1, row.field(QStringLiteral("备注")));
    EditBh = row.field(QStringLiteral("编号")).toLongLong();
    AddMode = false;
    Edit1->setFocus();
}

void TjsrszForm::BitBtn1Click() {
    if (!require(Edit1, QStringLiteral("介绍人姓名不能为空！"))) return;
    QVariantMap p{{QStringLiteral("xm"), value(Edit1)},
                  {QStringLiteral("xb"), value(ComboBox1)},
                  {QStringLiteral("lxdh"), value(Edit2)},
                  {QStringLiteral("jtzz"), value(Edit3)},
                  {QStringLiteral("bz"), value(Memo1)}};
    QString sql;
    if (AddMode) {
        sql = QStringLiteral("insert into [介绍人] ([姓名],[性别],[联系电话],[家庭住址],[备注]) "
                             "values (:xm,:xb,:lxdh,:jtzz,:bz)");
    } else {
        sql = QStringLiteral(
            "update [介绍人] set [姓名]=:xm,[性别]=:xb,[联系电话]=:lxdh,[家庭住址]=:jtzz,[备注]=:bz "
            "where [编号]=:bh");
        p.insert(QStringLiteral("bh"), EditBh);
    }
    if (write(ctx_.dm.ADODS_jsr, sql, p)) accept();
}
