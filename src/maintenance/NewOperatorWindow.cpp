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

TgzrysingleForm::TgzrysingleForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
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
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter moves between the boxes; the buttons are pressed on purpose only.
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    const QStringList captions = {QStringLiteral("操作人员："), QStringLiteral("操作密码："),
                                  QStringLiteral("重复密码：")};
    int row = 0;
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) {
        grid->addWidget(entry::caption(new QLabel(captions[row], this), e), row, 0, Qt::AlignRight);
        grid->addWidget(e, row, 1);
        ++row;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Fixed size, only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    entry::install(this);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TgzrysingleForm::prepare() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->clear();
    Edit1->setFocus();
}

void TgzrysingleForm::BitBtn1Click() {
    const operators::NewOperator op{Edit1->text(), Edit2->text(), Edit3->text()};
    std::optional<operators::Refusal> refusal;
    if (!guarded(ctx_.messages, [&] { refusal = operators::check(ctx_.dm, op); })) return;
    if (refusal) {
        ctx_.messages.hint(refusal->message);
        if (refusal->clearAll)
            for (QLineEdit* e : {Edit1, Edit2, Edit3})
                e->clear();
        if (refusal->clearPasswords)
            for (QLineEdit* e : {Edit2, Edit3})
                e->clear();
        (refusal->focus == operators::Refusal::Focus::Name ? Edit1 : Edit2)->setFocus();
        return;
    }
    if (!guarded(ctx_.messages, [&] { operators::create(ctx_.dm, op); })) return;
    // The passwords have done their work; they are not kept in the hidden window.
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->clear();
    accept();
}
