#include "app/AboutForms.h"

#include "app/Artwork.h"
#include "app/WindowLook.h"
#include "ui/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Picture at the left, text at the right, one "确定" at the bottom.
void buildAbout(QDialog* dialog, const QString& glyph, const QColor& colour, const QString& heading,
                const QString& text) {
    auto* picture = new QLabel(dialog);
    // The picture of the command that opens the window (its caption is the title).
    QIcon icon = icons::command(dialog->windowTitle());
    if (icon.isNull()) icon = artwork::commandIcon(glyph, colour, 48);
    picture->setPixmap(icon.pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    auto* title = new QLabel(heading, dialog);
    title->setObjectName(QStringLiteral("Label1"));
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    title->setFont(f);
    auto* body = new QLabel(text, dialog);
    body->setObjectName(QStringLiteral("Label2"));
    body->setWordWrap(true);
    body->setFixedWidth(340);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* ok = new QPushButton(QStringLiteral("确定"), dialog);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    ok->setMinimumWidth(90);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addWidget(title);
    texts->addWidget(body);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(picture);
    top->addLayout(texts);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->setSpacing(16);
    layout->addLayout(top);
    layout->addLayout(buttons);
    look::fixedDialog(dialog);
}

} // namespace

TbqxxForm::TbqxxForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TbqxxForm"));
    setWindowTitle(QStringLiteral("版权信息"));
    buildAbout(this, QStringLiteral("版"), QColor(96, 112, 140), QStringLiteral("Vetrio幼儿园管理系统 5.1版"),
               QStringLiteral("版权所有 © 2026 Vetrio软件工作室\n\n"
                              "本软件是自由软件：您可以按照自由软件基金会发布的 GNU 通用公共许可证第 3 版或"
                              "（由您选择）任何更高的版本重新发布和修改本软件。发布本软件是希望它有用，"
                              "但不提供任何担保。许可证全文见 /usr/share/common-licenses/GPL-3。\n\n"
                              "使用中的问题与建议，请与本软件的经销商或Vetrio软件工作室联系。"));
}

TxtjsForm::TxtjsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TxtjsForm"));
    setWindowTitle(QStringLiteral("系统介绍"));
    buildAbout(
        this, QStringLiteral("介"), QColor(52, 120, 200), QStringLiteral("Vetrio幼儿园管理系统"),
        QStringLiteral(
            "本系统是为幼儿园办公室设计的日常管理软件，把幼儿园的各项登记和账目集中在一个数据库中：\n\n"
            "· 班级、收费标准、工资标准、幼儿档案、介绍人和教工档案；\n"
            "· 幼儿收退费（打印收据）、教工工资、介绍人佣金、借贷和其它收支，以及收支日记帐；\n"
            "· 幼儿体检、日常工作安排、生日和工作提醒；\n"
            "· 操作人员与权限、数据备份与恢复、数据压缩与清理。\n\n"
            "各类名单、卡片和报表均可预览、打印和导出。"));
}
