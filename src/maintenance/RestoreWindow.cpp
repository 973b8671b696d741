#include "maintenance/RestoreWindow.h"

#include "maintenance/FileBoxWindow.h"
#include "maintenance/Restore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TrestoreForm::TrestoreForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TrestoreForm"));
    setWindowTitle(QStringLiteral("数据恢复"));
    Edit1 = new QLineEdit(this);
    BitBtn2 =
        new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("选择文件"), this);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("恢复"), this);
    BitBtn3 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消"), this);
    fileboxwindow::build(this, QStringLiteral("恢复文件"), Edit1, BitBtn2, BitBtn1, BitBtn3);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TrestoreForm::prepare(const QString& text) {
    Edit1->setText(text);
}

void TrestoreForm::BitBtn1Click() {
    if (Edit1->text().trimmed().isEmpty()) {
        ctx_.messages.hint(QStringLiteral("还原文件名称不能为空！"));
        Edit1->setFocus();
        return;
    }
    QString failure;
    // Stopped before the swap, nothing has changed and the window stays.
    if (!ctx_.progress().run({QStringLiteral("数据恢复"), QStringLiteral("正在复制备份文件…"), true},
                             [&](Progress& p) { failure = restore::fromFile(ctx_, Edit1->text(), p); }))
        return;
    if (!failure.isEmpty()) {
        ctx_.messages.hint(QStringLiteral("恢复失败：%1。\n原来的数据没有改变。").arg(failure));
        Edit1->setFocus();
        return;
    }
    ctx_.messages.success(QStringLiteral("恭喜，您已经恢复数据成功！"));
    accept();
    emit restored();
}

void TrestoreForm::BitBtn2Click() {
    const QString file = ctx_.files.openFile(this, QStringLiteral("数据恢复"), ctx_.paths.backupFolder(),
                                             QStringLiteral("备份文件 (*.ktb)"));
    if (!file.isEmpty()) Edit1->setText(file);
}
