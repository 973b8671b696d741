#include "registers/ChildrenList.h"

#include "core/Dates.h"
#include "registers/BatchOperations.h"
#include "registers/ChildEditor.h"
#include "registers/ChildReports.h"
#include "registers/StudentQuery.h"
#include "ui/DatasetModel.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"
#include "ui/Openers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

Filter childrenSearch(const QString& className, const QString& name, const QString& monthAge) {
    Filter f;
    if (!className.trimmed().isEmpty()) f.addEq(QStringLiteral("班级名称"), className.trimmed());
    if (!name.trimmed().isEmpty()) f.addContains(QStringLiteral("姓名"), name.trimmed());
    const QString age = monthAge.trimmed();
    if (!age.isEmpty()) {
        bool ok = false;
        const qlonglong n = age.toLongLong(&ok);
        f.addEq(QStringLiteral("月龄"), ok ? QVariant(n) : QVariant(age));
    }
    return f;
}

TyedaForm::TyedaForm(AppContext& ctx, TyedasForm& editor, TxsdacxForm& query, TplczForm& batch,
                     TyejbqkreportForm& report, QWidget* parent)
    : ListWindow(ctx, ctx.dm.ADODS_xsda, parent), editor_(editor), query_(query), batch_(batch),
      report_(report) {
    setObjectName(QStringLiteral("TyedaForm"));
    setWindowTitle(QStringLiteral("幼儿档案资料"));
    DBGrid1->datasetModel()->setObjectName(QStringLiteral("DS_xsda"));

    addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("增加"), [this] { SpeedButton1Click(); });
    addToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("修改"), [this] { SpeedButton2Click(); });
    addToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("删除"), [this] { SpeedButton3Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton7"), QStringLiteral("详细查询"),
                  [this] { SpeedButton7Click(); });
    addToolButton(QStringLiteral("SpeedButton8"), QStringLiteral("批量处理"),
                  [this] { SpeedButton8Click(); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("打印"), [this] { SpeedButton4Click(); });
    addToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("导出"), [this] { SpeedButton5Click(); });
    addToolButton(QStringLiteral("SpeedButton6"), QStringLiteral("退出"), [this] { reject(); });

    QHBoxLayout* bar = filterBar();
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumContentsLength(8);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(120);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit2));
    Edit2->setMaxLength(9);
    Edit2->setMaximumWidth(70);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                              QStringLiteral("查询"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &TyedaForm::BitBtn1Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TyedaForm::BitBtn1Click);
    connect(Edit2, &QLineEdit::returnPressed, this, &TyedaForm::BitBtn1Click);

    bar->addWidget(entry::caption(new QLabel(QStringLiteral("班级名称："), this), ComboBox1));
    bar->addWidget(ComboBox1);
    bar->addSpacing(12);
    bar->addWidget(entry::caption(new QLabel(QStringLiteral("幼儿姓名："), this), Edit1));
    bar->addWidget(Edit1);
    bar->addSpacing(12);
    bar->addWidget(entry::caption(new QLabel(QStringLiteral("月龄："), this), Edit2));
    bar->addWidget(Edit2);
    bar->addSpacing(12);
    bar->addWidget(BitBtn1);
    bar->addStretch(1);

    // Whoever reopens the register's dataset gives it the register's column set-up again.
    auto setUp = [this] { setUpColumns(); };
    editor_.afterReopen = setUp;
    query_.afterReopen = setUp;
    batch_.afterReopen = setUp;
    resize(1000, 600);
}

void TyedaForm::setUpColumns() {
    DBGrid1->setUpColumns({QStringLiteral("编号"), QStringLiteral("照片")},
                          {{QStringLiteral("学号"), 70},
                           {QStringLiteral("姓名"), 70},
                           {QStringLiteral("性别"), 44},
                           {QStringLiteral("民族"), 64},
                           {QStringLiteral("家庭住址"), 180},
                           {QStringLiteral("住宅电话"), 100},
                           {QStringLiteral("出生年月"), 90},
                           {QStringLiteral("入学年月"), 90},
                           {QStringLiteral("月龄"), 48},
                           {QStringLiteral("父亲单位"), 130},
                           {QStringLiteral("母亲单位"), 130},
                           {QStringLiteral("父亲电话"), 100},
                           {QStringLiteral("母亲电话"), 100},
                           {QStringLiteral("备注"), 160}});
}

bool TyedaForm::prepare() {
    ds_.setFiltered(false);
    ds_.setFilter({});
    if (!openers::openDataset(ctx_.messages, ds_)) return false;
    setUpColumns();
    guarded(ctx_.messages, [this] { openers::fillClassList(ComboBox1, ctx_.dm); });
    Edit1->clear();
    Edit2->clear();
    return true;
}

void TyedaForm::BitBtn1Click() {
    ds_.setFiltered(false);
    const QString cls = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
    const Filter f = childrenSearch(cls, Edit1->text(), Edit2->text());
    ds_.setFilter(f);
    ds_.setFiltered(!f.isEmpty());
}

void TyedaForm::SpeedButton1Click() {
    editor_.openForNew();
    ctx_.modal.exec(editor_);
}

void TyedaForm::SpeedButton2Click() {
    if (!hasRows()) return;
    editor_.openForEdit(ds_);
    ctx_.modal.exec(editor_);
}

void TyedaForm::SpeedButton3Click() {
    deleteCurrent();
}

void TyedaForm::SpeedButton7Click() {
    query_.prepare();
    ctx_.modal.exec(query_);
}

void TyedaForm::SpeedButton8Click() {
    batch_.prepare();
    ctx_.modal.exec(batch_);
}

void TyedaForm::SpeedButton4Click() {
    // The print date sits right-aligned under the title.
    report_.QRLabel2 = QStringLiteral("打印时间：") + dates::toText(ctx_.today()) + QStringLiteral("  ");
    if (ds_.isOpen()) report_.QuickRep1Preview(ds_);
}

void TyedaForm::SpeedButton5Click() {
    exportRows(QStringLiteral("幼儿档案资料"));
}
