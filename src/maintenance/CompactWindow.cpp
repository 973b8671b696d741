#include "maintenance/CompactWindow.h"

#include "maintenance/NoteWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

TsjysForm::TsjysForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TsjysForm"));
    setWindowTitle(QStringLiteral("数据压缩"));
    Memo1 = new QPlainTextEdit(this);
    BitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("开始压缩"), this);
    notewindow::build(
        this, Memo1,
        QStringLiteral("随着输入数据的增多，数据库文件自然会相应加大。本系统具有数据压缩功能，以便于更快地"
                       "搜索数据。用户在使用本功能前必须关闭主窗口以外的其它所有窗口。"),
        BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TsjysForm::BitBtn1Click() {
    close();
    compaction::Outcome outcome;
    // Stopped before the swap, the data file is as it was and nothing is said.
    if (!ctx_.progress().run({QStringLiteral("压缩数据"), QStringLiteral("正在压缩，请稍候......"), true},
                             [&](Progress& p) {
                                 outcome = compaction::run(
                                     ctx_, [this](compaction::Step s) { emit stepped(s); }, p);
                             }))
        return;
    switch (outcome.kind) {
    case compaction::Outcome::Kind::Done:
        ctx_.messages.success(QStringLiteral("恭喜，您已经压缩数据成功！"));
        break;
    case compaction::Outcome::Kind::Busy:
        ctx_.messages.warning(QStringLiteral("提示信息"), compaction::failedMessage());
        break;
    case compaction::Outcome::Kind::Failed:
        ctx_.messages.warning(QStringLiteral("提示信息"),
                              compaction::failedMessage() + QStringLiteral("\n（%1）").arg(outcome.reason));
        break;
    }
}
