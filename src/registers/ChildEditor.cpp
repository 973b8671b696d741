#include "registers/ChildEditor.h"

#include "core/Dates.h"
#include "data/Dataset.h"
#include "data/PickLists.h"
#include "registers/ChildReports.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"
#include "ui/FileDialogs.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QComboBox* picker(QWidget* parent, const char* name) {
    auto* c = entry::pickList(parent, name);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(10);
    return c;
}

} // namespace

TyedasForm::TyedasForm(AppContext& ctx, TyezlkreportForm& card, QWidget* parent)
    : RecordEditor(ctx, parent), card_(card) {
    setObjectName(QStringLiteral("TyedasForm"));
    setWindowTitle(QStringLiteral("幼儿档案"));

    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(150);
        return e;
    };
    auto date = [this](const char* name) {
        auto* d = new DateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setMinimumWidth(150);
        return d;
    };
    auto setting = [this](const char* name, const QString& hint, void (TyedasForm::*wanted)(), QComboBox* box,
                          QStringList (*names)(DMForm&)) {
        auto* b = entry::settingButton(this, name, hint);
        connect(b, &QToolButton::clicked, this, [this, wanted, box, names] {
            openSetting(box, names, [this, wanted] { emit(this->*wanted)(); });
        });
        return b;
    };

    // Created in screen order, so that the focus moves the way the operator reads.
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    ComboBox1 = picker(this, "ComboBox1");
    ComboBox1->addItems({QStringLiteral("男"), QStringLiteral("女")});
    ComboBox2 = picker(this, "ComboBox2");
    ComboBox2->addItems(nationalities());
    Edit3 = edit("Edit3");
    Edit4 = edit("Edit4");
    DateEdit1 = date("DateEdit1");
    DateEdit2 = date("DateEdit2");
    Edit5 = edit("Edit5");
    Edit6 = edit("Edit6");
    Edit7 = edit("Edit7");
    Edit8 = edit("Edit8");
    Edit9 = edit("Edit9");
    Edit10 = edit("Edit10");
    ComboBox3 = picker(this, "ComboBox3");
    SpeedButton1 = setting("SpeedButton1", QStringLiteral("班级名称设置"), &TyedasForm::classesWanted,
                           ComboBox3, &picklists::classes);
    ComboBox4 = picker(this, "ComboBox4");
    SpeedButton2 = setting("SpeedButton2", QStringLiteral("介绍人设置"), &TyedasForm::introducersWanted,
                           ComboBox4, &picklists::introducers);
    Edit11 = edit("Edit11");
    ComboBox5 = picker(this, "ComboBox5");
    SpeedButton3 = setting("SpeedButton3", QStringLiteral("收费标准设置"), &TyedasForm::standardsWanted,
                           ComboBox5, &picklists::feeStandards);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    Memo1->setMinimumHeight(70);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    int row = 0, column = 0;
    auto put = [&](const QString& label, QWidget* field, QWidget* button = nullptr) {
        auto* l = entry::caption(new QLabel(label, this), field);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fields->addWidget(l, row, column);
        if (button) {
            auto* h = new QHBoxLayout;
            h->setSpacing(2);
            h->addWidget(field, 1);
            h->addWidget(button);
            fields->addLayout(h, row, column + 1);
        } else {
            fields->addWidget(field, row, column + 1);
        }
        column += 2;
        if (column == 4) {
            column = 0;
            ++row;
        }
    };
    put(QStringLiteral("学    号："), Edit1);
    put(QStringLiteral("姓    名："), Edit2);
    put(QStringLiteral("性    别："), ComboBox1);
    put(QStringLiteral("民    族："), ComboBox2);
    put(QStringLiteral("家庭住址："), Edit3);
    put(QStringLiteral("住宅电话："), Edit4);
    put(QStringLiteral("出生年月："), DateEdit1);
    put(QStringLiteral("入学年月："), DateEdit2);
    put(QStringLiteral("父亲姓名："), Edit5);
    put(QStringLiteral("父亲单位："), Edit6);
    put(QStringLiteral("母亲姓名："), Edit7);
    put(QStringLiteral("母亲单位："), Edit8);
    put(QStringLiteral("父亲电话："), Edit9);
    put(QStringLiteral("母亲电话："), Edit10);
    put(QStringLiteral("班级名称："), ComboBox3, SpeedButton1);
    put(QStringLiteral("介 绍 人："), ComboBox4, SpeedButton2);
    put(QStringLiteral("评    语："), Edit11);
    put(QStringLiteral("收费标准："), ComboBox5, SpeedButton3);
    auto* memoLabel = entry::caption(new QLabel(QStringLiteral("备    注："), this), Memo1);
    memoLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    fields->addWidget(memoLabel, row, 0);
    fields->addWidget(Memo1, row, 1, 1, 3);

    // A framed area with its caption inside: a group box title would clip the closing bracket.
    auto* photoBox = new QFrame(this);
    photoBox->setObjectName(QStringLiteral("GroupBox1"));
    photoBox->setFrameShape(QFrame::StyledPanel);
    auto* photoCaption = new QLabel(QStringLiteral("（幼儿照片）"), photoBox);
    photoCaption->setAlignment(Qt::AlignCenter);
    Image1 = new QLabel(photoBox);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(150, 190);
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setScaledContents(true);
    Image1->setAlignment(Qt::AlignCenter);
    SpeedButton4 = new QPushButton(QStringLiteral("选择照片"), photoBox);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton5 = new QPushButton(QStringLiteral("清除照片"), photoBox);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    for (QPushButton* b : {SpeedButton4, SpeedButton5})
        b->setAutoDefault(false);
    auto* photoLayout = new QVBoxLayout(photoBox);
    photoLayout->addWidget(photoCaption);
    photoLayout->addWidget(Image1, 0, Qt::AlignHCenter);
    photoLayout->addWidget(SpeedButton4);
    photoLayout->addWidget(SpeedButton5);
    photoLayout->addStretch(1);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                              QStringLiteral("打印卡片"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn8 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("保存"), this);
    BitBtn8->setObjectName(QStringLiteral("BitBtn8"));
    BitBtn9 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消"), this);
    BitBtn9->setObjectName(QStringLiteral("BitBtn9"));
    for (QPushButton* b : {BitBtn1, BitBtn8, BitBtn9})
        b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addSpacing(8);
    top->addWidget(photoBox, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addSpacing(16);
    buttons->addWidget(BitBtn8);
    buttons->addWidget(BitBtn9);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addSpacing(6);
    main->addLayout(buttons);

    connect(SpeedButton4, &QPushButton::clicked, this, &TyedasForm::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TyedasForm::SpeedButton5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TyedasForm::BitBtn1Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TyedasForm::BitBtn8Click);
    connect(BitBtn9, &QPushButton::clicked, this, &QDialog::reject);

    finishFields();
}

void TyedasForm::fillPickers() {
    const std::pair<QComboBox*, QStringList (*)(DMForm&)> lists[] = {{ComboBox3, &picklists::classes},
                                                                     {ComboBox4, &picklists::introducers},
                                                                     {ComboBox5, &picklists::feeStandards}};
    for (const auto& [box, names] : lists) {
        box->clear();
        guarded(ctx_.messages, [&, names = names, box = box] { box->addItems(names(ctx_.dm)); });
    }
}

Child TyedasForm::values() const {
    Child c;
    c.number = Edit1->text();
    c.name = Edit2->text();
    c.sex = ComboBox1->currentText();
    c.nationality = ComboBox2->currentText();
    c.address = Edit3->text();
    c.homePhone = Edit4->text();
    c.birth = DateEdit1->date();
    c.entry = DateEdit2->date();
    c.fatherName = Edit5->text();
    c.fatherWork = Edit6->text();
    c.motherName = Edit7->text();
    c.motherWork = Edit8->text();
    c.fatherPhone = Edit9->text();
    c.motherPhone = Edit10->text();
    c.className = ComboBox3->currentText();
    c.introducer = ComboBox4->currentText();
    c.comment = Edit11->text();
    c.feeStandard = ComboBox5->currentText();
    c.remark = Memo1->toPlainText();
    c.photo = PhotoPath;
    return c;
}

void TyedasForm::fill(const Child& c) {
    const std::pair<QLineEdit*, const QString*> texts[] = {
        {Edit1, &c.number},      {Edit2, &c.name},         {Edit3, &c.address},    {Edit4, &c.homePhone},
        {Edit5, &c.fatherName},  {Edit6, &c.fatherWork},   {Edit7, &c.motherName}, {Edit8, &c.motherWork},
        {Edit9, &c.fatherPhone}, {Edit10, &c.motherPhone}, {Edit11, &c.comment}};
    for (const auto& [e, text] : texts)
        e->setText(*text);
    Memo1->setPlainText(c.remark);
    // A stored class, introducer, standard or nationality that is no longer in its list is kept.
    EntryWindow::fill(ComboBox1, c.sex);
    EntryWindow::fill(ComboBox2, c.nationality);
    EntryWindow::fill(ComboBox3, c.className);
    EntryWindow::fill(ComboBox4, c.introducer);
    EntryWindow::fill(ComboBox5, c.feeStandard);
    DateEdit1->setDate(c.birth);
    DateEdit2->setDate(c.entry);
    PhotoPath = c.photo;
    // A photo file that has gone leaves the area empty; the stored path is kept as it was.
    QImage image;
    if (!PhotoPath.isEmpty() && QFileInfo::exists(PhotoPath)) image.load(PhotoPath);
    showPhoto(image);
    Edit1->setFocus();
}

void TyedasForm::showPhoto(const QImage& image) {
    photo_ = image;
    if (image.isNull())
        Image1->clear();
    else
        Image1->setPixmap(QPixmap::fromImage(image));
}

bool TyedasForm::prepareAdd() {
    fillPickers();
    return RecordEditor::prepareAdd();
}

bool TyedasForm::prepareEdit(const Dataset& row) {
    fillPickers();
    return RecordEditor::prepareEdit(row);
}

void TyedasForm::SpeedButton4Click() {
    const QString dir = filedialogs::documentsFolder();
    const QString path =
        ctx_.files.openFile(this, QStringLiteral("选择照片"), dir,
                            QStringLiteral("图片文件 (*.jpg *.jpeg *.bmp *.ico *.png);;所有文件 (*)"));
    if (path.isEmpty()) return;
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        ctx_.messages.hint(
            QStringLiteral("无法读取图片文件“%1”，请选择其它照片！").arg(QFileInfo(path).fileName()));
        return;
    }
    PhotoPath = path;
    showPhoto(image);
}

void TyedasForm::SpeedButton5Click() {
    PhotoPath.clear();
    showPhoto({});
}

ChildCard TyedasForm::cardValues() const {
    ChildCard c;
    c.xh = value(Edit1);
    c.xm = value(Edit2);
    c.xb = value(ComboBox1);
    c.mz = value(ComboBox2);
    c.jtzz = value(Edit3);
    c.zzdh = value(Edit4);
    c.csny = DateEdit1->text();
    c.rxny = DateEdit2->text();
    c.fqxm = value(Edit5);
    c.fqdw = value(Edit6);
    c.mqxm = value(Edit7);
    c.mqdw = value(Edit8);
    c.fqdh = value(Edit9);
    c.mqdh = value(Edit10);
    c.bjmc = value(ComboBox3);
    c.jsr = value(ComboBox4);
    c.py = value(Edit11);
    c.sfbz = value(ComboBox5);
    c.bz = value(Memo1);
    c.photo = photo_;
    return c;
}

void TyedasForm::BitBtn1Click() {
    card_.values = cardValues();
    card_.QuickRep1Preview();
}

void TyedasForm::BitBtn8Click() {
    const Child c = values();
    if (!passes(children::check(c), {{"姓名", Edit2}})) return;
    if (!validDates({{DateEdit1, QStringLiteral("出生年月：")}, {DateEdit2, QStringLiteral("入学年月：")}}))
        return;
    if (!save(ctx_.dm.ADODS_xsda, [&] { children::store(ctx_.dm, c, ctx_.today(), editKey()); })) return;
    if (AddMode) {
        ctx_.messages.success(QStringLiteral("已成功录入幼儿档案！"));
        fill({});
    } else {
        accept();
    }
}
