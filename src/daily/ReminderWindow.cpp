#include "daily/ReminderWindow.h"

#include "daily/ReminderSettings.h"
#include "daily/Reminders.h"
#include "ui/DatasetModel.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"
#include "ui/ListGrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A golden bell with a red bow: the picture that blinks while reminders are shown.
QPixmap bellPicture() {
    const qreal dpr = 2;
    QPixmap pm(QSize(72, 88) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bell;
    bell.moveTo(36, 14);
    bell.cubicTo(18, 14, 16, 34, 15, 50);
    bell.cubicTo(14, 60, 6, 64, 6, 70);
    bell.lineTo(66, 70);
    bell.cubicTo(66, 64, 58, 60, 57, 50);
    bell.cubicTo(56, 34, 54, 14, 36, 14);
    QLinearGradient gold(10, 0, 62, 0);
    gold.setColorAt(0, QColor(255, 226, 110));
    gold.setColorAt(0.45, QColor(250, 190, 40));
    gold.setColorAt(1, QColor(200, 130, 20));
    p.setPen(QPen(QColor(160, 100, 10), 1.5));
    p.setBrush(gold);
    p.drawPath(bell);
    p.setBrush(QColor(190, 120, 20));
    p.drawEllipse(QPointF(36, 76), 7, 7);
    p.setPen(QPen(QColor(210, 40, 40), 1.2));
    p.setBrush(QColor(235, 60, 60));
    QPainterPath bow;
    bow.moveTo(36, 12);
    bow.cubicTo(24, 0, 18, 14, 36, 12);
    bow.cubicTo(54, 14, 48, 0, 36, 12);
    p.drawPath(bow);
    p.drawEllipse(QPointF(36, 12), 3.5, 3.5);
    p.setPen(QPen(QColor(255, 250, 220, 200), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(22, 24, 20, 40), 110 * 16, 60 * 16);
    return pm;
}

} // namespace

TmrtxForm::TmrtxForm(AppContext& ctx, TtxszForm& settings, QWidget* parent)
    : QDialog(parent), Image1(new QLabel(this)), Timer1(new QTimer(this)),
      SpeedButton1(new QToolButton(this)), PageControl1(new QTabWidget(this)), TabSheet1(new QWidget),
      TabSheet2(new QWidget), DBGrid1(new ListGrid(ctx.dm.ADODS_tmpsrtx, TabSheet1)),
      DBGrid2(new ListGrid(ctx.dm.ADODS_tmpgztx, TabSheet2)),
      BitBtn1(
          new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("关闭"), this)),
      ctx_(ctx), settings_(settings) {
    setObjectName(QStringLiteral("TmrtxForm"));
    setWindowTitle(QStringLiteral("每日提醒"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Image1->setObjectName(QStringLiteral("Image1"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_tmpsrtx"));
    DBGrid2->datasetModel()->setObjectName(QStringLiteral("DS_tmpgztx"));

    Image1->setPixmap(bellPicture());
    Image1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Image1->setFixedWidth(96);
    // Blinking must not move the pages beside it.
    QSizePolicy keep = Image1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Image1->setSizePolicy(keep);
    Timer1->setInterval(600);
    connect(Timer1, &QTimer::timeout, this, [this] { Image1->setVisible(!Image1->isVisible()); });

    SpeedButton1->setText(QStringLiteral("提醒设置"));
    SpeedButton1->setAccessibleName(QStringLiteral("提醒设置"));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setAutoRaise(true);
    connect(SpeedButton1, &QToolButton::clicked, this, &TmrtxForm::SpeedButton1Click);

    for (auto [page, grid] : {std::pair{TabSheet1, DBGrid1}, std::pair{TabSheet2, DBGrid2}}) {
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(grid);
    }
    PageControl1->addTab(TabSheet1, QStringLiteral("幼儿生日提醒"));
    PageControl1->addTab(TabSheet2, QStringLiteral("日常工作提醒"));
    DBGrid1->setAccessibleName(QStringLiteral("幼儿生日提醒"));
    DBGrid2->setAccessibleName(QStringLiteral("日常工作提醒"));
    DBGrid1->setUpColumns({}, {{QStringLiteral("班级名称"), 100},
                               {QStringLiteral("姓名"), 90},
                               {QStringLiteral("出生年月"), 100},
                               {QStringLiteral("联系电话"), 230}});
    DBGrid2->setUpColumns({}, {{QStringLiteral("日期"), 100},
                               {QStringLiteral("工作主题"), 220},
                               {QStringLiteral("负责人"), 90},
                               {QStringLiteral("联系电话"), 130}});

    BitBtn1->setMinimumWidth(88);
    connect(BitBtn1, &QPushButton::clicked, this, &TmrtxForm::BitBtn1Click);

    auto* top = new QHBoxLayout;
    top->addWidget(SpeedButton1);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BitBtn1);
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(PageControl1, 1);
    right->addLayout(bottom);
    auto* body = new QHBoxLayout(this);
    body->setContentsMargins(10, 10, 10, 10);
    body->setSpacing(10);
    body->addWidget(Image1);
    body->addLayout(right, 1);
    resize(680, 400);
    entry::installFocusOrder(this);
}

bool TmrtxForm::compute(qint64 birthdayDays, qint64 workDays) {
    return guarded(ctx_.messages, [&] {
        const QDate today = ctx_.today();
        reminders::computeBirthdays(ctx_.dm, today, birthdayDays);
        reminders::openBirthdays(ctx_.dm);
        reminders::openWork(ctx_.dm, today, workDays);
    });
}

bool TmrtxForm::signInReminders() {
    reminders::Settings s;
    if (!guarded(ctx_.messages, [&] { s = reminders::read(ctx_.dm); })) return false;
    if (!s.atSignIn) return false;
    if (!compute(s.birthdayDays, s.workDays)) {
        closeLists();
        return false;
    }
    const bool birthdays = ctx_.dm.ADODS_tmpsrtx.recordCount() > 0;
    if (!birthdays && ctx_.dm.ADODS_tmpgztx.recordCount() == 0) {
        closeLists();
        return false;
    }
    PageControl1->setCurrentWidget(birthdays ? TabSheet1 : TabSheet2);
    ctx_.modal.exec(*this);
    return true;
}

void TmrtxForm::toolbarReminders() {
    reminders::Settings s;
    if (!guarded(ctx_.messages, [&] { s = reminders::read(ctx_.dm); })) return;
    if (!compute(s.birthdayDays, s.workDays)) {
        closeLists();
        return;
    }
    PageControl1->setCurrentWidget(TabSheet1);
    ctx_.modal.exec(*this);
}

void TmrtxForm::SpeedButton1Click() {
    // The lists on screen stay as computed until the next computation.
    if (settings_.prepare()) ctx_.modal.exec(settings_);
}

void TmrtxForm::closeLists() {
    ctx_.dm.ADODS_tmpsrtx.close();
    ctx_.dm.ADODS_tmpgztx.close();
}

void TmrtxForm::done(int r) {
    closeLists();
    QDialog::done(r);
}

void TmrtxForm::closeEvent(QCloseEvent* e) {
    closeLists();
    QDialog::closeEvent(e);
}

void TmrtxForm::showEvent(QShowEvent* e) {
    Image1->show();
    Timer1->start();
    QDialog::showEvent(e);
}

void TmrtxForm::hideEvent(QHideEvent* e) {
    Timer1->stop();
    QDialog::hideEvent(e);
}
