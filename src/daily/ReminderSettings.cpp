#include "daily/ReminderSettings.h"

#include "daily/Reminders.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using entry::named;

namespace {

QLineEdit* dayBox(QWidget* parent, const char* name) {
    auto* e = named(new QLineEdit(parent), name);
    // Digits only: every other key is ignored, and so is pasted text that is not all digits.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
    return e;
}

} // namespace

TtxszForm::TtxszForm(AppContext& ctx, QWidget* parent)
    : EntryWindow(ctx, parent), Edit1(dayBox(this, "Edit1")), Edit2(dayBox(this, "Edit2")),
      CheckBox1(named(new QCheckBox(QStringLiteral("系统运行时显示每日提醒窗口"), this), "CheckBox1")),
      BitBtn1(named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1")),
      BitBtn2(named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2")) {
    setObjectName(QStringLiteral("TtxszForm"));
    setWindowTitle(QStringLiteral("提醒设置"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(10);
    int row = 0;
    for (const auto& [caption, box] : {std::pair{QStringLiteral("幼儿生日提前"), Edit1},
                                       std::pair{QStringLiteral("日常工作提前"), Edit2}}) {
        auto* label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        entry::caption(label, box);
        box->setAccessibleName(caption + QStringLiteral("…天提醒"));
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("天提醒"), this), row, 2);
        ++row;
    }
    grid->addWidget(CheckBox1, row, 0, 1, 3);
    grid->setColumnStretch(3, 1);
    finishLayout(grid, BitBtn1, BitBtn2);

    for (QLineEdit* e : {Edit1, Edit2})
        e->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TtxszForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

bool TtxszForm::eventFilter(QObject* o, QEvent* e) {
    // A day box left empty means no days ahead.
    if (e->type() == QEvent::FocusOut && (o == Edit1 || o == Edit2)) {
        auto* box = static_cast<QLineEdit*>(o);
        if (box->text().isEmpty()) box->setText(QStringLiteral("0"));
    }
    return EntryWindow::eventFilter(o, e);
}

bool TtxszForm::prepare() {
    reminders::Settings s;
    if (!guarded(ctx_.messages, [&] { s = reminders::read(ctx_.dm); })) return false;
    Edit1->setText(QString::number(s.birthdayDays));
    Edit2->setText(QString::number(s.workDays));
    CheckBox1->setChecked(s.atSignIn);
    Edit1->setFocus();
    return true;
}

void TtxszForm::BitBtn1Click() {
    reminders::Settings s;
    s.atSignIn = CheckBox1->isChecked();
    for (const auto& [box, days] : {std::pair{Edit1, &s.birthdayDays}, std::pair{Edit2, &s.workDays}}) {
        if (box->text().isEmpty()) box->setText(QStringLiteral("0"));
        const std::optional<qint64> n = reminders::dayCount(box->text());
        if (!n) {
            ctx_.messages.hint(
                QStringLiteral("“%1”不是有效的天数，请输入 0 到 2147483647 之间的整数！").arg(box->text()));
            box->setFocus();
            box->selectAll();
            return;
        }
        *days = *n;
    }
    if (!guarded(ctx_.messages, [&] { reminders::save(ctx_.dm, s); })) return;
    ctx_.messages.success(QStringLiteral("提醒设置保存成功！"));
    accept();
}
