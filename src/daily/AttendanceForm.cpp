#include "daily/AttendanceForm.h"

#include "core/Dates.h"
#include "daily/AttendanceModel.h"
#include "daily/AttendanceSheet.h"
#include "data/AttendanceBook.h"
#include "data/PickLists.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"
#include "ui/ListGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

using entry::named;

TyekqForm::TyekqForm(AppContext& ctx, TkqybForm& monthSheet, QWidget* parent)
    : EntryWindow(ctx, parent), DateEdit1(named(new DateEdit(this), "DateEdit1")),
      ComboBox1(entry::pickList(this, "ComboBox1")), DBGrid1(named(new QTableView(this), "DBGrid1")),
      Label1(named(new QLabel(this), "Label1")), Label2(named(new QLabel(this), "Label2")),
      BitBtn1(named(new QPushButton(QStringLiteral("保存"), this), "BitBtn1")),
      BitBtn2(named(new QPushButton(QStringLiteral("月报表"), this), "BitBtn2")),
      BitBtn3(named(new QPushButton(QStringLiteral("伙食费退费"), this), "BitBtn3")),
      BitBtn4(named(new QPushButton(QStringLiteral("退出"), this), "BitBtn4")), monthSheet_(monthSheet),
      model_(new AttendanceModel(this)) {
    setObjectName(QStringLiteral("TyekqForm"));
    setWindowTitle(QStringLiteral("幼儿考勤"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    model_->setObjectName(QStringLiteral("DS_yekq"));

    DateEdit1->setFixedWidth(DateEdit1->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 48);
    ComboBox1->setMinimumWidth(140);
    auto* top = new QGridLayout;
    addField(top, 0, 0, QStringLiteral("考勤日期："), DateEdit1);
    addField(top, 0, 1, QStringLiteral("班级名称："), ComboBox1);
    top->addWidget(Label2, 0, 4);
    top->setColumnStretch(5, 1);

    applyListGridLook(DBGrid1);
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    DBGrid1->setAccessibleName(QStringLiteral("幼儿考勤"));
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide(); // the 序号 column counts the children
    DBGrid1->setColumnWidth(AttendanceModel::Row, 48);
    DBGrid1->setColumnWidth(AttendanceModel::Number, 90);
    DBGrid1->setColumnWidth(AttendanceModel::Name, 110);
    DBGrid1->setColumnWidth(AttendanceModel::Status, 80);
    DBGrid1->installEventFilter(this);

    QFont big = Label1->font();
    big.setPointSizeF(big.pointSizeF() * 1.2);
    big.setBold(true);
    Label1->setFont(big);
    auto* hint = new QLabel(QStringLiteral("按 1 出勤、2 病假、3 事假、4 缺勤（随后到下一名幼儿），"
                                           "空格键或单击“状态”换下一种；双击“备注”填写备注。"),
                            this);
    hint->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn4);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        b->setMinimumWidth(88);

    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(12, 12, 12, 10);
    body->addLayout(top);
    body->addWidget(DBGrid1, 1);
    body->addWidget(Label1);
    body->addWidget(hint);
    body->addLayout(buttons);
    resize(620, 680);

    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == AttendanceModel::Status) model_->cycle(i.row());
    });
    connect(model_, &AttendanceModel::edited, this, [this] {
        if (loading_) return;
        changed_ = true;
        showCounts();
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) load();
    });
    connect(DateEdit1, &DateEdit::dateChanged, this, [this](const QDate& d) {
        // Only a whole date: the boxes pass through other dates while one is typed.
        if (loading_ || !d.isValid() || DateEdit1->text() != dates::toText(d) || d == loaded_.date) return;
        load();
    });
    // A date typed in another form (2024-5-6) is shown as stored once the box is left.
    connect(DateEdit1, &QLineEdit::editingFinished, this, [this] {
        if (const QDate d = DateEdit1->date(); d.isValid() && DateEdit1->text() != dates::toText(d))
            DateEdit1->setDate(d);
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TyekqForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TyekqForm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TyekqForm::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    finishFields();
}

bool TyekqForm::prepare() {
    const QString chosen = ComboBox1->currentText();
    QStringList classes;
    if (!guarded(ctx_.messages, [&] { classes = picklists::classes(ctx_.dm); })) return false;
    loading_ = true;
    ComboBox1->clear();
    ComboBox1->addItems(classes);
    ComboBox1->setCurrentIndex(classes.contains(chosen) ? int(classes.indexOf(chosen))
                                                        : (classes.isEmpty() ? -1 : 0));
    DateEdit1->setDate(ctx_.today());
    loading_ = false;
    changed_ = false;
    loaded_ = {};
    if (!load()) return false;
    DBGrid1->setFocus();
    return true;
}

AttendanceDay TyekqForm::day() const {
    AttendanceDay d = loaded_;
    d.entries = model_->entries();
    return d;
}

bool TyekqForm::mayDropChanges() {
    if (!changed_) return true;
    return ctx_.messages.question(QStringLiteral("提示信息"),
                                  QStringLiteral("“%1” %2 的考勤已修改，还没有保存。确定不保存吗？")
                                      .arg(loaded_.className, dates::toText(loaded_.date)));
}

bool TyekqForm::load() {
    if (!mayDropChanges()) {
        // The class and day of the changes stay on show.
        loading_ = true;
        ComboBox1->setCurrentIndex(ComboBox1->findText(loaded_.className));
        DateEdit1->setDate(loaded_.date);
        loading_ = false;
        return false;
    }
    const QString className = ComboBox1->currentText();
    const QDate date = DateEdit1->date();
    AttendanceDay d;
    d.className = className;
    d.date = date;
    if (!className.isEmpty() && date.isValid() &&
        !guarded(ctx_.messages, [&] { d = attendance::loadDay(ctx_.dm, className, date); }))
        return false;
    loading_ = true;
    if (date.isValid()) DateEdit1->setDate(date); // as stored: yyyy-mm-dd
    loaded_ = d;
    model_->setEntries(d.entries);
    loading_ = false;
    changed_ = false;
    if (!d.entries.isEmpty()) DBGrid1->setCurrentIndex(model_->index(0, AttendanceModel::Status));
    showCounts();
    return true;
}

void TyekqForm::showCounts() {
    Label1->setText(attendance::countsText(attendance::counts(model_->entries())));
    QString state;
    if (loaded_.className.isEmpty())
        state = QString();
    else if (changed_)
        state = QStringLiteral("已修改，尚未保存");
    else if (loaded_.saved)
        state = QStringLiteral("本日考勤已保存");
    else
        state = QStringLiteral("本日尚未考勤");
    Label2->setText(state);
    Label2->setStyleSheet(loaded_.saved && !changed_ ? QStringLiteral("color: #1e7a3c;")
                                                     : QStringLiteral("color: #c81e1e;"));
}

void TyekqForm::chooseStatus(int row, const QString& status, bool next) {
    model_->setStatus(row, status);
    if (next && row + 1 < model_->rowCount())
        DBGrid1->setCurrentIndex(model_->index(row + 1, DBGrid1->currentIndex().column()));
}

bool TyekqForm::eventFilter(QObject* o, QEvent* e) {
    if (o == DBGrid1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int row = DBGrid1->currentIndex().row();
        if (row >= 0 && k->modifiers() == Qt::NoModifier) {
            if (k->key() >= Qt::Key_1 && k->key() <= Qt::Key_4) {
                chooseStatus(row, attendance::statuses()[k->key() - Qt::Key_1], true);
                return true;
            }
            if (k->key() == Qt::Key_Space) {
                model_->cycle(row);
                return true;
            }
        }
    }
    return EntryWindow::eventFilter(o, e);
}

void TyekqForm::BitBtn1Click() {
    if (!entry::checkRequiredDate(ctx_.messages, DateEdit1, QStringLiteral("考勤日期"))) return;
    // The grid holds another day than the box: that day's roster is shown first, never saved
    // under the date typed.
    if (DateEdit1->date() != loaded_.date || ComboBox1->currentText() != loaded_.className) {
        load();
        return;
    }
    const AttendanceDay d = day();
    if (!passes(attendance::check(d, ctx_.today()), {{"班级名称", ComboBox1}, {"日期", DateEdit1}})) return;
    Check refused;
    if (!guarded(ctx_.messages, [&] { refused = attendance::saveDay(ctx_.dm, d); })) return;
    if (!passes(refused, {{"班级名称", ComboBox1}})) return;
    loaded_ = d;
    loaded_.saved = true;
    changed_ = false;
    showCounts();
    ctx_.messages.success(
        QStringLiteral("已保存“%1” %2 的考勤：%3。").arg(d.className, dates::toText(d.date), Label1->text()));
}

void TyekqForm::BitBtn2Click() {
    if (ComboBox1->currentText().isEmpty()) {
        ctx_.messages.hint(QStringLiteral("请选择班级名称！"));
        ComboBox1->setFocus();
        return;
    }
    const QDate day = DateEdit1->date().isValid() ? DateEdit1->date() : ctx_.today();
    if (monthSheet_.prepare(ComboBox1->currentText(), day)) ctx_.modal.exec(monthSheet_);
}

void TyekqForm::BitBtn3Click() {
    if (!openRefund) return;
    const QDate day = DateEdit1->date().isValid() ? DateEdit1->date() : ctx_.today();
    // The usual run: at the start of a month, for the month before.
    openRefund(ComboBox1->currentText(), dates::firstOfMonth(day).addMonths(-1));
}

void TyekqForm::done(int r) {
    if (r == QDialog::Rejected && !mayDropChanges()) return;
    changed_ = false;
    EntryWindow::done(r);
}
