#include "app/ReloginForm.h"

#include "app/SignInBoxes.h"
#include "app/WindowLook.h"
#include "data/SignIn.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TreloginForm::TreloginForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TreloginForm"));
    setWindowTitle(QStringLiteral("重新登录"));

    boxes_ =
        new SignInBoxes(ctx_, this, QStringLiteral("您输入的密码不对，不能登录！"), signin::Purpose::Relogin);
    ComboBox1 = boxes_->operators;
    Edit1 = boxes_->password;
    Label3 = boxes_->waitLine;
    ComboBox1->setMinimumWidth(200);
    BitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("登录"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    boxes_->holdBack(BitBtn1);
    // Enter only moves between the fields here; it never presses a button.
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(90);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    boxes_->addTo(grid, QStringLiteral("操作人员："), QStringLiteral("用户密码："));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    look::fixedDialog(this);
    entry::installEnterAsTab(this);

    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

bool TreloginForm::prepare() {
    const bool ok = boxes_->fill();
    ComboBox1->setFocus();
    return ok;
}

void TreloginForm::ComboBox1Click() {
    boxes_->chosen();
}

PasswordWait* TreloginForm::wait() const {
    return boxes_->wait;
}

void TreloginForm::BitBtn1Click() {
    const std::optional<QString> name = boxes_->check();
    if (!name) return;
    if (!guarded(ctx_.messages,
                 [&] { signin::signedIn(ctx_.dm, *name, ctx_.clock.now(), signin::Purpose::Relogin); }))
        return;
    ctx_.session.setOperator(*name);
    Edit1->clear();
    accept();
}
