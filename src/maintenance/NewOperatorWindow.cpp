#include "maintenance/NewOperatorWindow.h"

#include "maintenance/Operators.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <tuple>

TgzrysingleForm::TgzrysingleForm(AppContext& ctx, QWidget* parent) : EntryWindow(ctx, parent) {
    setObjectName(QStringLiteral("TgzrysingleForm"));
    setWindowTitle(QStringLiteral("操作人员"));

    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    int n = 1;
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) {
        e->setObjectName(QStringLiteral("Edit%1").arg(n++));
        e->setMinimumWidth(200);
    }
    entry::passwordBox(Edit2);
    entry::passwordBox(Edit3);
    // Enter moves between the boxes; the buttons are pressed on purpose only.
    std::tie(BitBtn1, BitBtn2) = entry::okCancel(this);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    addField(grid, 0, 0, QStringLiteral("操作人员："), Edit1);
    addField(grid, 1, 0, QStringLiteral("操作密码："), Edit2);
    addField(grid, 2, 0, QStringLiteral("重复密码："), Edit3);
    finishLayout(grid, BitBtn1, BitBtn2);
    // Fixed size, only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    finishFields();

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

bool TgzrysingleForm::prepareAdd() {
    AddMode = true;
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->clear();
    Edit1->setFocus();
    return true;
}

void TgzrysingleForm::BitBtn1Click() {
    const operators::NewOperator op{Edit1->text(), Edit2->text(), Edit3->text()};
    operators::NewOperatorCheck checked;
    if (!guarded(ctx_.messages, [&] { checked = operators::check(ctx_.dm, op); })) return;
    if (checked.clearAll) Edit1->clear();
    if (checked.clearAll || checked.clearPasswords)
        for (QLineEdit* e : {Edit2, Edit3})
            e->clear();
    if (!passes(checked.refusal, {{"操作人员", Edit1}, {"操作密码", Edit2}})) return;
    if (!guarded(ctx_.messages, [&] { operators::create(ctx_.dm, op); })) return;
    // The passwords have done their work; they are not kept in the hidden window.
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->clear();
    accept();
}
