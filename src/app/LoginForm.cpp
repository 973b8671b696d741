#include "app/LoginForm.h"

#include "app/Artwork.h"
#include "app/MonthAges.h"
#include "app/SignInBoxes.h"
#include "app/WindowLook.h"
#include "data/SignIn.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TLoginForm::TLoginForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TLoginForm"));
    setWindowTitle(QStringLiteral("欢迎使用Vetrio幼儿园管理系统"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(artwork::banner(kBannerSize));
    boxes_ =
        new SignInBoxes(ctx_, this, QStringLiteral("您输入的密码不对，不能登陆！"), signin::Purpose::SignIn);
    ComboBox1 = boxes_->operators;
    Edit1 = boxes_->password;
    Label3 = boxes_->waitLine;
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("用户登陆"),
                              this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("关闭系统"),
                              this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter anywhere in the window signs in.
    BitBtn1->setDefault(true);
    BitBtn2->setAutoDefault(false);
    for (QPushButton* b : {BitBtn1, BitBtn2})
        b->setMinimumWidth(100);
    boxes_->holdBack(BitBtn1);
    Panel2 = new QLabel(hintLine(), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setFrameShadow(QFrame::Sunken);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setMargin(4);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(1, 1);
    boxes_->addTo(grid, QStringLiteral("操作人员"), QStringLiteral("用户密码"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addSpacing(12);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(48, 18, 48, 10);
    inner->setSpacing(16);
    inner->addLayout(grid);
    inner->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);
    layout->addWidget(Image1);
    layout->addLayout(inner);
    auto* hint = new QHBoxLayout;
    hint->setContentsMargins(8, 0, 8, 0);
    hint->addWidget(Panel2);
    layout->addLayout(hint);
    look::fixedDialog(this);

    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    FormCreate();
}

QString TLoginForm::hintLine() {
    return QStringLiteral("系统超级用户初始密码为\"7305\"，请更改此密码。");
}

void TLoginForm::FormCreate() {
    boxes_->fill();
}

void TLoginForm::ComboBox1Click() {
    boxes_->chosen();
}

PasswordWait* TLoginForm::wait() const {
    return boxes_->wait;
}

void TLoginForm::BitBtn1Click() {
    if (const std::optional<QString> name = boxes_->check()) enter(*name);
}

void TLoginForm::setSplash(QWidget* splash) {
    splash_ = splash;
    if (isVisible()) dismissSplash();
}

void TLoginForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    dismissSplash();
}

void TLoginForm::dismissSplash() {
    if (!splash_) return;
    splash_->hide();
    splash_->deleteLater();
    splash_ = nullptr;
}

void TLoginForm::enter(const QString& operatorName) {
    if (mayEnter && !mayEnter()) {
        Edit1->clear();
        close();
        return;
    }
    // Let in only with its row in the log, written once the file has passed its check.
    if (!guarded(ctx_.messages, [&] {
            signin::signedIn(ctx_.dm, operatorName, ctx_.clock.now(), signin::Purpose::SignIn);
        })) {
        Edit1->clear();
        return;
    }
    hide();
    // The typed password has done its work; it is not kept in the hidden window for the run.
    Edit1->clear();

    QString name, picture;
    Dataset& info = ctx_.dm.ADODS_userinfo;
    guarded(ctx_.messages, [&] {
        info.close();
        info.open();
        info.first();
        name = info.text(QStringLiteral("用户名称"));
        picture = info.text(QStringLiteral("图片路径"));
        info.close();
    });
    ctx_.session.setKindergartenName(name);
    ctx_.session.setOperator(operatorName);
    emit signedIn(picture);
    // Every age must be right before work begins: no 取消.
    guarded(ctx_.messages, [&] {
        ctx_.progress().run({QStringLiteral("系统登录"), QStringLiteral("正在计算幼儿月龄…"), false},
                            [&](Progress& p) { updateMonthAges(ctx_.dm, ctx_.today(), p); });
    });
    emit signInCompleted();
}

void TLoginForm::FormClose() {
    ctx_.dm.closeDatabase();
}

void TLoginForm::closeEvent(QCloseEvent* e) {
    FormClose();
    e->accept();
    emit programEnded();
}
