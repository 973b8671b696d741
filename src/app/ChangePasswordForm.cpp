#include "app/ChangePasswordForm.h"

#include "app/PasswordWait.h"
#include "app/WindowLook.h"
#include "data/SignIn.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <tuple>

TchangemmForm::TchangemmForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TchangemmForm"));
    setWindowTitle(QStringLiteral("更改密码"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) {
        entry::passwordBox(e);
        e->setMinimumWidth(200);
    }
    // Enter moves between the boxes; the buttons are pressed on purpose only.
    std::tie(BitBtn1, BitBtn2) = entry::okCancel(this);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    grid->addWidget(entry::caption(new QLabel(QStringLiteral("原密码："), this), Edit1), 0, 0,
                    Qt::AlignRight);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(entry::caption(new QLabel(QStringLiteral("新密码："), this), Edit2), 1, 0,
                    Qt::AlignRight);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(entry::caption(new QLabel(QStringLiteral("确认新密码："), this), Edit3), 2, 0,
                    Qt::AlignRight);
    grid->addWidget(Edit3, 2, 1);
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
    entry::install(this);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TchangemmForm::prepare() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit1->setFocus();
}

void TchangemmForm::BitBtn1Click() {
    const QString newPassword = Edit2->text().trimmed();
    if (newPassword.isEmpty()) {
        ctx_.messages.hint(QStringLiteral("操作密码不能为空！"));
        Edit2->setFocus();
        return;
    }
    // Typed twice, so that a slip of the finger cannot lock the operator out; compared as stored.
    if (Edit3->text().trimmed() != newPassword) {
        ctx_.messages.hint(QStringLiteral("两次输入的新密码不一致！"));
        Edit2->clear();
        Edit3->clear();
        Edit2->setFocus();
        return;
    }
    // Always the password of the operator signed in at this moment.
    const QString name = ctx_.session.operatorName();
    signin::Result r;
    if (!guarded(ctx_.messages, [&] {
            r = signin::check(ctx_.dm, name, Edit1->text(), ctx_.clock.now(),
                              signin::Purpose::PasswordChange);
        }))
        return;
    if (r.outcome != signin::Outcome::Passed) {
        // The old password is a password tried like any other: counted, and waited for.
        ctx_.messages.hint(r.outcome == signin::Outcome::Waiting
                               ? PasswordWait::text(r.waitSeconds)
                               : QStringLiteral("您输入的原密码不正确，无法更改！"));
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    const bool saved = guarded(ctx_.messages, [&] { signin::setPassword(ctx_.dm, name, newPassword); });
    if (!saved) return;
    // No password stays in the hidden window.
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    ctx_.messages.success(QStringLiteral("密码已更改！"));
    accept();
}
