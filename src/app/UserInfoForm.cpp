#include "app/UserInfoForm.h"

#include "app/MainForm.h"
#include "app/WindowLook.h"
#include "data/OpLogText.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TuserinfoForm::TuserinfoForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TuserinfoForm"));
    setWindowTitle(QStringLiteral("幼儿园信息设置"));

    Label6 = new QLabel(QStringLiteral("本软件用户信息"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont heading = Label6->font();
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    heading.setBold(true);
    Label6->setFont(heading);
    Label6->setAlignment(Qt::AlignCenter);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    QLineEdit** boxes[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    const QStringList captions = {QStringLiteral("用户名称"), QStringLiteral("联系地址"),
                                  QStringLiteral("联系电话"), QStringLiteral("园  长"),
                                  QStringLiteral("Email")};
    for (int i = 0; i < 5; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edit->setMinimumWidth(300);
        *boxes[i] = edit;
        form->addRow(entry::caption(new QLabel(captions[i], this), edit), edit);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 20);
    layout->setSpacing(14);
    layout->addWidget(Label6);
    layout->addLayout(form);
    look::fixedDialog(this);
    entry::install(this);
    FormCreate();
}

void TuserinfoForm::FormCreate() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->clear();
}

bool TuserinfoForm::prepare() {
    refused_ = false;
    Dataset& ds = ctx_.dm.ADODS_userinfo;
    return guarded(ctx_.messages, [&] {
        ds.close();
        ds.open();
        ds.first();
        Edit1->setText(ds.text(QStringLiteral("用户名称")));
        Edit2->setText(ds.text(QStringLiteral("联系地址")));
        Edit3->setText(ds.text(QStringLiteral("联系电话")));
        Edit4->setText(ds.text(QStringLiteral("园长")));
        Edit5->setText(ds.text(QStringLiteral("Email")));
        ds.close();
        Edit1->setFocus();
    });
}

bool TuserinfoForm::FormClose() {
    if (!entry::withinLimits(ctx_.messages, this)) return false;
    const QString name = entry::stored(Edit1->text());
    const bool saved = guarded(ctx_.messages, [&] {
        oplog::changeSingleRow(
            ctx_.dm, QStringLiteral("用户信息"),
            QStringLiteral("update [用户信息] set [用户名称]=:yhmc,[联系地址]=:lxdz,[联系电话]=:lxdh,"
                           "[园长]=:yzbm,[Email]=:Email"),
            {{QStringLiteral("yhmc"), name},
             {QStringLiteral("lxdz"), entry::stored(Edit2->text())},
             {QStringLiteral("lxdh"), entry::stored(Edit3->text())},
             {QStringLiteral("yzbm"), entry::stored(Edit4->text())},
             {QStringLiteral("Email"), entry::stored(Edit5->text())}});
    });
    // The name shown must be the one stored: a refused save leaves both as they were.
    if (!saved) return false;
    ctx_.session.setKindergartenName(name);
    return true;
}

void TuserinfoForm::done(int r) {
    // Closing is the only way out of this window, and it saves. A refused save keeps the window
    // open with what was typed; when it is refused again the operator may give the changes up,
    // so that a file that takes no writes never holds the window for good.
    if (isVisible() && !FormClose()) {
        if (!refused_) {
            refused_ = true;
            return;
        }
        if (!ctx_.messages.question(QStringLiteral("提示信息"),
                                    QStringLiteral("幼儿园信息未能保存。放弃本次修改并关闭窗口吗？")))
            return;
    }
    refused_ = false;
    QDialog::done(r);
}
