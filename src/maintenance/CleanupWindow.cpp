#include "maintenance/CleanupWindow.h"

#include "maintenance/Cleanup.h"
#include "maintenance/NoteWindow.h"
#include "ui/Guard.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

TsjqlForm::TsjqlForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TsjqlForm"));
    setWindowTitle(QStringLiteral("数据清理"));
    Memo1 = new QPlainTextEdit(this);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("开始清理"), this);
    notewindow::build(
        this, Memo1,
        QStringLiteral("系统数据只能清理一次，请慎重使用本功能。本功能清除学生档案、体检情况、教工档案、介绍"
                       "人信息以及所有财务收支记录，系统各项基本档案各项数据不在清理范围，继续保留。如需清除"
                       "请用户自行删除。"),
        BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TsjqlForm::BitBtn1Click() {
    // Cleanup empties the books of the closed months too: said before it happens.
    QString closed;
    if (!guarded(ctx_.messages, [&] { closed = cleanup::closedMonthsNote(ctx_.dm); })) return;
    if (!closed.isEmpty() &&
        !ctx_.messages.question(QStringLiteral("数据清理"),
                                QStringLiteral("账目%1。清理将清除这些已月结月份的全部收支记录，并取消月结。"
                                               "确定要清理吗？")
                                    .arg(closed)))
        return;
    // Each table is emptied by itself, so a cleanup stopped half-way would leave half the records:
    // it offers no 取消. A refusal is told once the progress window has gone.
    const bool done = guarded(ctx_.messages, [this] {
        ctx_.progress().run({QStringLiteral("清理数据"), QStringLiteral("正在清理，请稍候......"), false},
                            [this](Progress& p) { cleanup::run(ctx_.dm, p); });
    });
    if (!done) return;
    ctx_.messages.success(QStringLiteral("数据清理完毕！"));
    close();
}
