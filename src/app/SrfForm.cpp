#include "app/SrfForm.h"

#include "app/WindowLook.h"
#include "ui/EntryKit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <tuple>

TsrfForm::TsrfForm(AppContext& ctx, const QStringList& methods, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TsrfForm"));
    setWindowTitle(QStringLiteral("设置输入法"));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(240);
    std::tie(BitBtn1, BitBtn2) = entry::okCancel(this, true);
    Label2 = new QLabel(QStringLiteral("注：软件重启后输入法设置生效！"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(red);

    auto* pick = new QVBoxLayout;
    pick->setSpacing(6);
    pick->addWidget(entry::caption(new QLabel(QStringLiteral("请选择输入法："), this), ComboBox1));
    pick->addWidget(ComboBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label2);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(18);
    layout->addLayout(pick);
    layout->addLayout(buttons);
    look::fixedDialog(this);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    FormCreate(methods);
}

void TsrfForm::FormCreate(const QStringList& methods) {
    ComboBox1->clear();
    ComboBox1->addItems(methods);
    ComboBox1->setCurrentIndex(-1);
}

void TsrfForm::BitBtn1Click() {
    const QString name = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText().trimmed() : QString();
    ctx_.settings.setInputMethod(name);
    accept();
}
