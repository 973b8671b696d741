#include "app/BackSelectForm.h"

#include "app/MainForm.h"
#include "app/WindowLook.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <tuple>

QRect backgroundPreviewPlacement(const QSize& mainWindow, const QSize& picture) {
    // A degenerate size would divide by zero; one pixel keeps the arithmetic defined.
    const int W = std::max(1, mainWindow.width());
    const int H = std::max(1, mainWindow.height() - 50);
    const int w = std::max(1, picture.width());
    const int h = std::max(1, picture.height());
    if (w <= W && h <= H) {
        return QRect((W - w) * 257 / W, (H - h) * 170 / H, w * 340 / H, h * 340 / H);
    }
    if (w / h > W / H) {
        const int height = h * 515 / w;
        return QRect(0, (340 - height) / 2, 515, height);
    }
    const int width = w * 340 / h;
    return QRect((515 - width) / 2, 0, width, 340);
}

TBackSelectForm::TBackSelectForm(AppContext& ctx, TmainForm* mainForm, QWidget* parent)
    : QDialog(parent), ctx_(ctx), main_(mainForm) {
    setObjectName(QStringLiteral("TBackSelectForm"));
    setWindowTitle(QStringLiteral("软件主界面背景图片选择"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setFixedSize(kPanelWidth, kPanelHeight);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, QColor(250, 250, 250));
    Panel1->setPalette(pal);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->hide();

    Edit1 = new QLineEdit(QStringLiteral("450"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(QStringLiteral("300"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    for (QLineEdit* e : {Edit1, Edit2}) {
        e->setReadOnly(true);
        e->setFixedWidth(80);
        e->setAlignment(Qt::AlignRight);
    }
    BitBtn3 =
        new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("选择背景图片"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    std::tie(BitBtn1, BitBtn2) = entry::okCancel(this, true);
    BitBtn3->setAutoDefault(false);

    auto* size = new QHBoxLayout;
    size->setSpacing(8);
    size->addWidget(entry::caption(new QLabel(QStringLiteral("图片宽度"), this), Edit1));
    size->addWidget(Edit1);
    size->addSpacing(16);
    size->addWidget(entry::caption(new QLabel(QStringLiteral("图片高度"), this), Edit2));
    size->addWidget(Edit2);
    size->addSpacing(16);
    size->addWidget(BitBtn3);
    size->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(Panel1);
    layout->addLayout(size);
    layout->addLayout(buttons);
    look::fixedDialog(this);

    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

QString TBackSelectForm::fileFilters() {
    const QStringList kinds = {QStringLiteral("*.bmp;*.dib;*.ico;*.jpg;*.gif"), QStringLiteral("*.bmp;*.dib"),
                               QStringLiteral("*.ico"), QStringLiteral("*.jpg"), QStringLiteral("*.gif")};
    QStringList filters;
    for (const QString& k : kinds)
        filters << QStringLiteral("%1 (%2)").arg(k, QString(k).replace(';', ' '));
    return filters.join(QStringLiteral(";;"));
}

void TBackSelectForm::BitBtn3Click() {
    const QString file =
        ctx_.files.openFile(this, QStringLiteral("选择背景图片"),
                            ctx_.paths.appFolder() + QStringLiteral("背景图"), fileFilters());
    if (file.isEmpty()) return;
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        // Nothing changes: the previous choice (if any) stays.
        ctx_.messages.hint(QStringLiteral("无法读取图片文件：%1").arg(QDir::toNativeSeparators(file)));
        return;
    }
    backgroundFile_ = file;
    Image1->setPixmap(QPixmap::fromImage(image));
    Edit1->setText(QString::number(image.width()));
    Edit2->setText(QString::number(image.height()));
    const QSize window = main_ ? main_->size() : QSize(1024, 768);
    Image1->setGeometry(
        backgroundPreviewPlacement(window, QSize(Edit1->text().toInt(), Edit2->text().toInt())));
    Image1->show();
}

void TBackSelectForm::BitBtn1Click() {
    accept();
    if (backgroundFile_.isEmpty()) return;
    if (main_) main_->setBackgroundFile(backgroundFile_);
    guarded(ctx_.messages, [&] {
        ctx_.dm.change(QStringLiteral("update [用户信息] set [图片路径]=:filename"),
                       {{QStringLiteral("filename"), backgroundFile_}});
    });
}
