#include "app/MainForm.h"

#include "app/Artwork.h"
#include "data/Catalogue.h"
#include "ui/Icons.h"
#include "ui/Permission.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

namespace {

struct Entry {
    QString component;
    QString caption;
    QString glyph;
};

struct Group {
    QString menu;
    QString caption;
    QString list; // the outlook bar's list of this group
    QColor colour;
    QList<Entry> entries;
};

// The menu component and picture of every command a menu shows, by caption. The gated ones are
// grouped by their category in the rights catalogue, in its order, and those behind another's right
// after them; "收支日记帐" is on the toolbar only.
const QHash<QString, std::pair<const char*, const char*>>& menuEntries() {
    static const QHash<QString, std::pair<const char*, const char*>> e = {
        {QStringLiteral("幼儿园设置"), {"N8", "园"}},    {QStringLiteral("班级设置"), {"N9", "班"}},
        {QStringLiteral("介绍人信息"), {"N10", "介"}},   {QStringLiteral("幼儿档案资料"), {"N11", "幼"}},
        {QStringLiteral("教工档案资料"), {"N12", "教"}}, {QStringLiteral("幼儿收退费"), {"N13", "费"}},
        {QStringLiteral("幼儿体检"), {"N32", "检"}},     {QStringLiteral("支付工资"), {"N14", "薪"}},
        {QStringLiteral("借贷登记"), {"N15", "借"}},     {QStringLiteral("支付佣金"), {"N16", "佣"}},
        {QStringLiteral("其它收支"), {"N17", "收"}},     {QStringLiteral("日常工作"), {"N3", "日"}},
        {QStringLiteral("幼儿考勤"), {"N33", "勤"}},     {QStringLiteral("操作权限"), {"N24", "权"}},
        {QStringLiteral("数据备份"), {"N25", "备"}},     {QStringLiteral("数据恢复"), {"N26", "恢"}},
        {QStringLiteral("数据压缩"), {"N27", "压"}},     {QStringLiteral("数据清理"), {"N28", "清"}},
        {QStringLiteral("收支统计图"), {"N34", "图"}},   {QStringLiteral("月结"), {"N35", "结"}},
        {QStringLiteral("操作日志"), {"N40", "志"}},
    };
    return e;
}

const QList<Group>& groups() {
    static const QList<Group> g = [] {
        QList<Group> out = {
            {QStringLiteral("N1"),
             QStringLiteral("基本数据"),
             QStringLiteral("fcOutlookBar1OutlookList1"),
             QColor(52, 120, 200),
             {}},
            {QStringLiteral("N2"),
             QStringLiteral("日常操作"),
             QStringLiteral("fcOutlookBar1OutlookList2"),
             QColor(46, 150, 88),
             {}},
            {QStringLiteral("N4"),
             QStringLiteral("系统维护"),
             QStringLiteral("fcOutlookBar1OutlookList4"),
             QColor(136, 86, 180),
             {}},
        };
        auto add = [&out](const QString& category, const QString& name) {
            const auto entry = menuEntries().constFind(name);
            if (entry == menuEntries().constEnd()) return;
            for (Group& group : out)
                if (group.caption == category)
                    group.entries.append(
                        {QString::fromUtf8(entry->first), name, QString::fromUtf8(entry->second)});
        };
        for (const catalogue::Function& f : catalogue::functions())
            add(f.category, f.name);
        // Commands behind another function's right follow their category's own.
        for (const catalogue::SharedRight& s : catalogue::sharedRights())
            add(s.category, s.name);
        out.append({QStringLiteral("N5"),
                    QStringLiteral("关于"),
                    QStringLiteral("fcOutlookBar1OutlookList5"),
                    QColor(96, 112, 140),
                    {{QStringLiteral("N29"), QStringLiteral("版权信息"), QStringLiteral("版")},
                     {QStringLiteral("N31"), QStringLiteral("系统介绍"), QStringLiteral("介")}}});
        return out;
    }();
    return g;
}

QString u(const char* s) {
    return QString::fromUtf8(s);
}
const QString& u(const QString& s) {
    return s;
}

// A command's picture from the icon theme; the drawn tile with its character where no theme has one.
QIcon picture(const QString& caption, const QString& glyph, const QColor& colour, int size = 32) {
    const QIcon themed = icons::command(caption);
    return themed.isNull() ? artwork::commandIcon(glyph, colour, size) : themed;
}

// The outlook bar's entry lists: a click or Enter runs the entry.
class OutlookList : public QListWidget {
public:
    std::function<void(int)> run;
    explicit OutlookList(QWidget* parent) : QListWidget(parent) {
        setViewMode(QListView::IconMode);
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        setMovement(QListView::Static);
        setResizeMode(QListView::Adjust);
        setIconSize(QSize(36, 36));
        setGridSize(QSize(112, 66));
        setWordWrap(true);
        setSpacing(2);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
            if (run) run(row(i));
        });
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) &&
            currentRow() >= 0 && run) {
            run(currentRow());
            return;
        }
        QListWidget::keyPressEvent(e);
    }
};

} // namespace

TmainForm::TmainForm(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx), dispatcher_(ctx) {
    setObjectName(QStringLiteral("TmainForm"));
    setWindowTitle(titleFor(QString()));
    buildMenus();
    buildToolBar();
    buildOutlookBar();

    auto* centre = new QWidget(this);
    auto* layout = new QHBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* side = new QFrame(centre);
    side->setObjectName(QStringLiteral("Panel1"));
    side->setFrameShape(QFrame::StyledPanel);
    auto* sideLayout = new QHBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(fcOutlookBar1);
    side->setFixedWidth(132);
    Image1 = new BackgroundImage(centre);
    layout->addWidget(side);
    layout->addWidget(Image1, 1);
    setCentralWidget(centre);

    buildStatusBar();
    connect(&ctx_.session, &Session::kindergartenNameChanged, this, &TmainForm::showKindergartenName);
    connect(&ctx_.session, &Session::operatorChanged, this, &TmainForm::showOperatorName);
    showKindergartenName(ctx_.session.kindergartenName());
    showOperatorName(ctx_.session.operatorName());
    dispatcher_.add(QStringLiteral("退出系统"), Dispatcher::Gate::None, [this] {
        if (exitProgram()) close();
    });
    resize(1024, 768);
}

QString TmainForm::titleFor(const QString& kindergartenName) {
    return QStringLiteral("Vetrio幼儿园管理系统5.1版     用户名称：") + kindergartenName;
}

void TmainForm::buildMenus() {
    QMenu** menus[] = {&N1, &N2, &N4, &N5};
    int gi = 0;
    for (const Group& g : groups()) {
        QMenu* m = menuBar()->addMenu(u(g.caption));
        m->setObjectName(u(g.menu));
        *menus[gi++] = m;
        for (const Entry& e : g.entries) {
            QAction* a = m->addAction(picture(u(e.caption), u(e.glyph), g.colour, 16), u(e.caption));
            a->setObjectName(u(e.component));
            const QString caption = u(e.caption);
            connect(a, &QAction::triggered, this, [this, caption] { command(caption); });
        }
    }
    QAction* n6 = menuBar()->addAction(QStringLiteral("设置输入法"));
    n6->setObjectName(QStringLiteral("N6"));
    connect(n6, &QAction::triggered, this, [this] { N6Click(); });
    QAction* n7 = menuBar()->addAction(QStringLiteral("退出系统"));
    n7->setObjectName(QStringLiteral("N7"));
    connect(n7, &QAction::triggered, this, [this] { N7Click(); });
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
}

void TmainForm::buildToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(32, 32));
    struct Button {
        int number;
        const char* caption;
        const char* glyph;
        QColor colour;
    };
    const QList<Button> buttons = {
        {6, "每日提醒", "提", QColor(230, 140, 40)},
        {7, "收支日记帐", "账", QColor(46, 150, 88)},
        {8, nullptr, nullptr, QColor()},
        {1, "更改密码", "密", QColor(200, 80, 80)},
        {2, "背景图片", "图", QColor(60, 150, 190)},
        {3, "幼儿园设置", "园", QColor(52, 120, 200)},
        {4, "重新登陆", "登", QColor(110, 110, 190)},
        {5, "退出系统", "退", QColor(170, 60, 60)},
    };
    for (const Button& b : buttons) {
        if (!b.caption) {
            QAction* sep = ToolBar1->addSeparator();
            sep->setObjectName(QStringLiteral("ToolButton%1").arg(b.number));
            continue;
        }
        auto* tb = new QToolButton(ToolBar1);
        tb->setObjectName(QStringLiteral("ToolButton%1").arg(b.number));
        tb->setText(u(b.caption));
        tb->setToolTip(u(b.caption));
        tb->setIcon(picture(u(b.caption), u(b.glyph), b.colour));
        tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tb->setAutoRaise(true);
        tb->setMinimumWidth(72);
        const QString caption = u(b.caption);
        connect(tb, &QToolButton::clicked, this, [this, caption] { command(caption); });
        ToolBar1->addWidget(tb);
    }
}

void TmainForm::buildOutlookBar() {
    fcOutlookBar1 = new QToolBox(this);
    fcOutlookBar1->setObjectName(QStringLiteral("fcOutlookBar1"));
    int gi = 0;
    for (const Group& g : groups()) {
        auto* list = new OutlookList(fcOutlookBar1);
        list->setObjectName(u(g.list));
        list->setAccessibleName(u(g.caption));
        for (const Entry& e : g.entries) {
            auto* item =
                new QListWidgetItem(picture(u(e.caption), u(e.glyph), g.colour, 36), u(e.caption), list);
            item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
            item->setSizeHint(QSize(108, 62));
        }
        const int group = gi++;
        list->run = [this, group](int row) { outlookItem(group, row); };
        fcOutlookBar1->addItem(list, u(g.caption));
    }
    // The basic data group is open when the window first shows.
    fcOutlookBar1->setCurrentIndex(0);
}

void TmainForm::buildStatusBar() {
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    const QStringList texts = {QStringLiteral(" 技术支持：Vetrio软件工作室"), QStringLiteral(" 操作人员："),
                               QStringLiteral(" 本软件使用单位：")};
    const int stretch[] = {2, 1, 2};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(texts[i], StatusBar1);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(160);
        StatusBar1->addWidget(panel, stretch[i]);
        panels_ << panel;
    }
}

void TmainForm::showKindergartenName(const QString& name) {
    setWindowTitle(titleFor(name));
    panels_[2]->setText(QStringLiteral(" 本软件使用单位：") + name);
}

void TmainForm::showOperatorName(const QString& name) {
    panels_[1]->setText(QStringLiteral(" 操作人员：") + name);
}

QString TmainForm::panelText(int panel) const {
    return panels_.value(panel) ? panels_[panel]->text() : QString();
}

bool TmainForm::setBackgroundFile(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) return false;
    Image1->setPixmap(QPixmap::fromImage(image));
    return true;
}

void TmainForm::outlookItem(int group, int row) {
    const QList<Group>& g = groups();
    if (group < 0 || group >= g.size() || row < 0 || row >= g[group].entries.size()) return;
    command(u(g[group].entries[row].caption));
}

bool TmainForm::exitProgram() {
    if (ending_) return true;
    if (!ctx_.messages.question(QStringLiteral("提示信息"), QStringLiteral("您确定退出本系统吗？")))
        return false;
    ending_ = true;
    emit exiting();
    // The sign-in window's closing closes the connection and ends the program.
    emit ended();
    ctx_.dm.closeDatabase();
    return true;
}

void TmainForm::closeEvent(QCloseEvent* e) {
    if (ending_ || exitProgram())
        e->accept();
    else
        e->ignore();
}
