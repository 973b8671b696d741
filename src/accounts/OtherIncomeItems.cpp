#include "accounts/OtherIncomeItems.h"

#include "data/Dataset.h"
#include "data/Records.h"
#include "ui/DatasetModel.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"
#include "ui/ListGrid.h"
#include "ui/Openers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using entry::named;

TszxmForm::TszxmForm(AppContext& ctx, QWidget* parent)
    : EntryWindow(ctx, parent), DBGrid1(new ListGrid(ctx.dm.ADODS_szxm, this)),
      Edit1(named(new QLineEdit(this), "Edit1")),
      ComboBox1(entry::pickList(this, "ComboBox1", otherincome::types())),
      BitBtn1(named(new QPushButton(QStringLiteral("增加"), this), "BitBtn1")),
      BitBtn2(named(new QPushButton(QStringLiteral("删除"), this), "BitBtn2")),
      BitBtn3(named(new QPushButton(QStringLiteral("退出"), this), "BitBtn3")) {
    setObjectName(QStringLiteral("TszxmForm"));
    setWindowTitle(QStringLiteral("收支项目设置"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_szxm"));
    DBGrid1->setAccessibleName(QStringLiteral("收支项目"));
    DBGrid1->setUpColumns({}, {{QStringLiteral("收支项目"), 180}, {QStringLiteral("类型"), 80}});
    DBGrid1->setMinimumSize(320, 220);
    Edit1->setMinimumWidth(180);

    auto* fields = new QGridLayout;
    addField(fields, 0, 0, QStringLiteral("项目名称："), Edit1);
    addField(fields, 1, 0, QStringLiteral("类型："), ComboBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        buttons->addWidget(b);
    }
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(14, 14, 14, 12);
    body->setSpacing(10);
    body->addWidget(DBGrid1, 1);
    body->addLayout(fields);
    body->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TszxmForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TszxmForm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

bool TszxmForm::prepareAdd() {
    Edit1->clear();
    ComboBox1->setCurrentIndex(-1);
    Edit1->setFocus();
    return openers::openDataset(ctx_.messages, ctx_.dm.ADODS_szxm);
}

void TszxmForm::BitBtn1Click() {
    const IncomeItem item{Edit1->text(), ComboBox1->currentText()};
    if (!passes(otherincome::checkItem(item), {{"收支项目", Edit1}, {"类型", ComboBox1}})) return;
    if (!save(ctx_.dm.ADODS_szxm, [&] { otherincome::addItem(ctx_.dm, item); })) return;
    ctx_.messages.success(QStringLiteral("添加收支项目成功！"));
    Edit1->clear();
    ComboBox1->setCurrentIndex(-1);
    Edit1->setFocus();
}

void TszxmForm::BitBtn2Click() {
    Dataset& items = ctx_.dm.ADODS_szxm;
    if (!items.isOpen() || items.recordCount() == 0) return;
    if (!ctx_.messages.confirmDelete()) return;
    // The bookings that name the item keep their name and type.
    guarded(ctx_.messages, [&] { removeCurrent(ctx_.dm, items); });
}

void TszxmForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        BitBtn2Click();
        return;
    }
    EntryWindow::keyPressEvent(e);
}

void TszxmForm::done(int r) {
    ctx_.dm.ADODS_szxm.close();
    EntryWindow::done(r);
}
