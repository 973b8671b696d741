#include "accounts/MealRefundForm.h"

#include "accounts/MealRefundModel.h"
#include "data/AttendanceBook.h"
#include "data/PickLists.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"
#include "ui/ListGrid.h"
#include "ui/MonthEdit.h"
#include "ui/Openers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using entry::named;

namespace {

// Space ticks or unticks the current line.
class SpaceToggles : public QObject {
public:
    SpaceToggles(QTableView* view, MealRefundModel* model) : QObject(view), view_(view), model_(model) {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Space) return false;
        model_->toggle(view_->currentIndex().row());
        return true;
    }

private:
    QTableView* view_;
    MealRefundModel* model_;
};

QString monthText(const QDate& month) {
    return month.toString(QStringLiteral("yyyy-MM"));
}

} // namespace

ThsftfForm::ThsftfForm(AppContext& ctx, QWidget* parent)
    : EntryWindow(ctx, parent), ComboBox1(entry::pickList(this, "ComboBox1")),
      MonthEdit1(named(new MonthEdit(this), "MonthEdit1")), DBGrid1(named(new QTableView(this), "DBGrid1")),
      Label1(named(new QLabel(this), "Label1")), Label2(named(new QLabel(this), "Label2")),
      BitBtn1(named(new QPushButton(QStringLiteral("查询"), this), "BitBtn1")),
      BitBtn2(named(new QPushButton(QStringLiteral("退费"), this), "BitBtn2")),
      BitBtn3(named(new QPushButton(QStringLiteral("退出"), this), "BitBtn3")),
      model_(new MealRefundModel(this)) {
    setObjectName(QStringLiteral("ThsftfForm"));
    setWindowTitle(QStringLiteral("伙食费退费"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    model_->setObjectName(QStringLiteral("DS_hsftf"));

    ComboBox1->setMinimumWidth(120);
    auto* top = new QGridLayout;
    addField(top, 0, 0, QStringLiteral("班级名称："), ComboBox1);
    addField(top, 0, 1, QStringLiteral("统计月份："), MonthEdit1);
    top->addWidget(BitBtn1, 0, 4);
    top->addWidget(Label1, 0, 5);
    top->setColumnStretch(6, 1);

    applyListGridLook(DBGrid1);
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAccessibleName(QStringLiteral("伙食费退费"));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {44, 90, 90, 110, 80, 72, 80};
    for (int c = 0; c < int(std::size(widths)); ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    new SpaceToggles(DBGrid1, model_);

    auto* hint =
        new QLabel(QStringLiteral("退费金额 = 缺勤天数（病假、事假、缺勤）× 收费标准的伙食费 ÷ 上学天数，"
                                  "四舍五入到分。单击“退费”一栏或按空格键勾选、取消。"),
                   this);
    hint->setWordWrap(true);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label2, 1);
    for (QPushButton* b : {BitBtn2, BitBtn3}) {
        b->setMinimumWidth(88);
        buttons->addWidget(b);
    }
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(12, 12, 12, 10);
    body->addLayout(top);
    body->addWidget(DBGrid1, 1);
    body->addWidget(hint);
    body->addLayout(buttons);
    resize(820, 560);

    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == MealRefundModel::Chosen) model_->toggle(i.row());
    });
    connect(model_, &MealRefundModel::choiceChanged, this, &ThsftfForm::showSum);
    connect(BitBtn1, &QPushButton::clicked, this, &ThsftfForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &ThsftfForm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

bool ThsftfForm::prepare(const QString& className, const QDate& month) {
    QStringList classes;
    if (!guarded(ctx_.messages, [&] { classes = picklists::classes(ctx_.dm); })) return false;
    ComboBox1->clear();
    ComboBox1->addItems(classes);
    ComboBox1->setCurrentIndex(classes.contains(className) ? int(classes.indexOf(className))
                                                           : (classes.isEmpty() ? -1 : 0));
    MonthEdit1->setMonth(month.isValid() ? month : ctx_.today());
    return read();
}

void ThsftfForm::BitBtn1Click() {
    read();
}

bool ThsftfForm::read() {
    className_ = ComboBox1->currentText();
    month_ = MonthEdit1->month();
    QList<MealRefundLine> lines;
    int schoolDays = 0;
    if (!className_.isEmpty() && !guarded(ctx_.messages, [&] {
            lines = mealrefund::lines(ctx_.dm, className_, month_);
            schoolDays = attendance::schoolDays(ctx_.dm.mainADOC, className_, month_);
        }))
        return false;
    model_->setLines(lines);
    Label1->setText(className_.isEmpty()
                        ? QString()
                        : QStringLiteral("%1 上学 %2 天").arg(monthText(month_)).arg(schoolDays));
    return true;
}

void ThsftfForm::showSum() {
    const QList<MealRefundLine> chosen = model_->chosen();
    Money sum;
    for (const MealRefundLine& l : chosen)
        sum += l.amount;
    Label2->setText(QStringLiteral("共 %1 人，退费合计 %2 元").arg(chosen.size()).arg(sum.toString()));
}

void ThsftfForm::BitBtn2Click() {
    const QList<MealRefundLine> chosen = model_->chosen();
    if (chosen.isEmpty()) {
        ctx_.messages.hint(QStringLiteral("请勾选要退伙食费的幼儿！"));
        DBGrid1->setFocus();
        return;
    }
    Money sum;
    for (const MealRefundLine& l : chosen)
        sum += l.amount;
    QString question = QStringLiteral("确定为 %1 名幼儿退 %2 的伙食费，合计 %3 元吗？")
                           .arg(chosen.size())
                           .arg(monthText(month_), sum.toString());
    if (month_.addMonths(1).addDays(-1) >= ctx_.today())
        question +=
            QStringLiteral("\n\n%1 还没有结束，本月以后的缺勤将不能再退伙食费。").arg(monthText(month_));
    if (!ctx_.messages.question(QStringLiteral("伙食费退费"), question)) return;

    mealrefund::Result result;
    auto write = [&] { result = mealrefund::book(ctx_.dm, month_, chosen, ctx_.today()); };
    Dataset& list = ctx_.dm.ADODS_yestf;
    // The fee records behind this window show the new refunds.
    const bool ran =
        list.isOpen() ? openers::rewrite(ctx_.messages, list, write) : guarded(ctx_.messages, write);
    if (!ran) return;
    if (!result.refusal.isEmpty())
        ctx_.messages.hint(result.refusal);
    else
        ctx_.messages.success(QStringLiteral("已成功录入 %1 笔伙食费退费，合计 %2 元！")
                                  .arg(result.booked)
                                  .arg(result.total.toString()));
    read();
}
