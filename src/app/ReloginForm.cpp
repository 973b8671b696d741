#include "app/ReloginForm.h"

#include "app/PasswordWait.h"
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

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(200);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    entry::passwordBox(Edit1);
    BitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("登录"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    wait_ = new PasswordWait(ctx_.clock, BitBtn1, Label3, this);
    // Enter only moves between the fields here; it never presses a button.
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(90);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    grid->addWidget(entry::caption(new QLabel(QStringLiteral("操作人员："), this), ComboBox1), 0, 0,
                    Qt::AlignRight);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(entry::caption(new QLabel(QStringLiteral("用户密码："), this), Edit1), 1, 0,
                    Qt::AlignRight);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(Label3, 2, 0, 1, 2);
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
    ComboBox1->clear();
    const bool ok = guarded(ctx_.messages, [&] { ComboBox1->addItems(signin::operators(ctx_.dm)); });
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    Edit1->clear();
    showWait();
    ComboBox1->setFocus();
    return ok;
}

void TreloginForm::ComboBox1Click() {
    showWait();
    Edit1->setFocus();
}

QString TreloginForm::chosen() const {
    return ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
}

void TreloginForm::showWait() {
    int seconds = 0;
    guarded(ctx_.messages, [&] { seconds = signin::waitLeft(ctx_.dm, chosen(), ctx_.clock.now()); });
    wait_->start(seconds);
}

void TreloginForm::BitBtn1Click() {
    const QString name = chosen();
    signin::Result r;
    if (!guarded(ctx_.messages, [&] { r = signin::check(ctx_.dm, name, Edit1->text(), ctx_.clock.now()); }))
        return;
    switch (r.outcome) {
    case signin::Outcome::NoSuchOperator:
        ctx_.messages.hint(QStringLiteral("查无此人！"));
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setFocus();
        return;
    case signin::Outcome::WrongPassword:
        ctx_.messages.hint(QStringLiteral("您输入的密码不对，不能登录！"));
        Edit1->clear();
        Edit1->setFocus();
        wait_->start(r.waitSeconds);
        return;
    case signin::Outcome::Waiting:
        ctx_.messages.hint(PasswordWait::text(r.waitSeconds));
        Edit1->clear();
        wait_->start(r.waitSeconds);
        return;
    case signin::Outcome::Passed:
        break;
    }
    ctx_.session.setOperator(name);
    Edit1->clear();
    accept();
}
