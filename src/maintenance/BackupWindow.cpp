#include "maintenance/BackupWindow.h"

#include "maintenance/Backup.h"
#include "maintenance/FileBoxWindow.h"
#include "maintenance/FolderChooser.h"
#include "ui/AppContext.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <chrono>
#include <future>

TbackupForm::TbackupForm(AppContext& ctx, TselctdirectoryForm& chooser, QWidget* parent)
    : QDialog(parent), ctx_(ctx), chooser_(chooser) {
    setObjectName(QStringLiteral("TbackupForm"));
    setWindowTitle(QStringLiteral("数据备份"));
    Edit1 = new QLineEdit(this);
    BitBtn2 =
        new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("选择路径"), this);
    BitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("备份"), this);
    BitBtn3 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消"), this);
    fileboxwindow::build(this, QStringLiteral("备份路径"), Edit1, BitBtn2, BitBtn1, BitBtn3);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TbackupForm::prepare(const QString& folder) {
    Edit1->setText(folder);
}

void TbackupForm::BitBtn1Click() {
    QString failure;
    // Stopped, the copy leaves nothing behind and the window stays.
    if (!ctx_.progress().run({QStringLiteral("数据备份"), QStringLiteral("正在备份数据…"), true},
                             [&](Progress& p) { failure = backup::makeManual(ctx_, Edit1->text(), p); }))
        return;
    if (!failure.isEmpty()) {
        ctx_.messages.hint(QStringLiteral("备份失败：%1。").arg(failure));
        Edit1->setFocus();
        return;
    }
    // The copy is read back on its own while the operator reads that it is made: a copy that does
    // not pass is told here, and the window stays for another try.
    auto check =
        std::async(std::launch::async, [copy = backup::manualTarget(Edit1->text()),
                                        source = datasource::fromSettings(ctx_.paths, ctx_.settings)] {
            return backup::checkCopy(source, copy);
        });
    ctx_.messages.success(QStringLiteral("恭喜，您已经备份数据成功！"));
    // What is left of the check once the message is read; the copy is only trusted once it passed.
    QString problem;
    ctx_.progress().run({QStringLiteral("数据备份"), QStringLiteral("正在检查备份副本…"), false},
                        [&](Progress& p) {
                            while (check.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
                                p.cancelled();
                            problem = check.get();
                            p.share(1, 1);
                        });
    if (!problem.isEmpty()) {
        ctx_.messages.hint(QStringLiteral("备份副本检查没有通过：%1。请再备份一次。").arg(problem));
        Edit1->setFocus();
        return;
    }
    backup::logManual(ctx_, Edit1->text());
    accept();
}

void TbackupForm::BitBtn2Click() {
    chooser_.prepare(Edit1->text());
    if (ctx_.modal.exec(chooser_) != QDialog::Accepted) return;
    const QString folder = chooser_.selectedFolder();
    if (!folder.isEmpty()) Edit1->setText(folder);
}
