#pragma once

#include "app/BackgroundImage.h"
#include "app/Dispatcher.h"
#include "ui/AppContext.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolBar;
class QToolBox;
class QToolButton;

// The operator's desk: menu bar, outlook bar, toolbar, background picture and status bar; the
// only place modules are opened from.
class TmainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TmainForm(AppContext& ctx, QWidget* parent = nullptr);

    // The commands: the shell and the modules register theirs; "退出系统" is the window's own.
    Dispatcher& dispatcher() { return dispatcher_; }
    // Runs a command by its caption, as every entry with that caption does.
    void command(const QString& caption) { dispatcher_.open(caption); }

    // Loads a picture file as the background; false (built-in or previous picture kept) when unreadable.
    bool setBackgroundFile(const QString& path);
    QString panelText(int panel) const;

    // The exit question; on OK exiting() and then ended() are told and the connection is closed.
    // False when the operator cancelled.
    bool exitProgram();

    static QString titleFor(const QString& kindergartenName);

    QMenu* N1;
    QMenu* N2;
    QMenu* N4;
    QMenu* N5;
    QToolBar* ToolBar1;
    QToolBox* fcOutlookBar1;
    BackgroundImage* Image1;
    QStatusBar* StatusBar1;

    // Menu entries.
    void N8Click() { command(QStringLiteral("幼儿园设置")); }
    void N9Click() { command(QStringLiteral("班级设置")); }
    void N10Click() { command(QStringLiteral("介绍人信息")); }
    void N11Click() { command(QStringLiteral("幼儿档案资料")); }
    void N12Click() { command(QStringLiteral("教工档案资料")); }
    void N13Click() { command(QStringLiteral("幼儿收退费")); }
    void N32Click() { command(QStringLiteral("幼儿体检")); }
    void N14Click() { command(QStringLiteral("支付工资")); }
    void N15Click() { command(QStringLiteral("借贷登记")); }
    void N16Click() { command(QStringLiteral("支付佣金")); }
    void N17Click() { command(QStringLiteral("其它收支")); }
    void N3Click() { command(QStringLiteral("日常工作")); }
    void N34Click() { command(QStringLiteral("收支统计图")); }
    void N24Click() { command(QStringLiteral("操作权限")); }
    void N25Click() { command(QStringLiteral("数据备份")); }
    void N26Click() { command(QStringLiteral("数据恢复")); }
    void N27Click() { command(QStringLiteral("数据压缩")); }
    void N28Click() { command(QStringLiteral("数据清理")); }
    void N29Click() { command(QStringLiteral("版权信息")); }
    void N31Click() { command(QStringLiteral("系统介绍")); }
    void N6Click() { command(QStringLiteral("设置输入法")); }
    void N7Click() { command(QStringLiteral("退出系统")); }

    // Toolbar.
    void ToolButton6Click() { command(QStringLiteral("每日提醒")); }
    void ToolButton7Click() { command(QStringLiteral("收支日记帐")); }
    void ToolButton1Click() { command(QStringLiteral("更改密码")); }
    void ToolButton2Click() { command(QStringLiteral("背景图片")); }
    void ToolButton3Click() { command(QStringLiteral("幼儿园设置")); }
    void ToolButton4Click() { command(QStringLiteral("重新登陆")); }
    void ToolButton5Click() { command(QStringLiteral("退出系统")); }

    // Outlook bar entries.
    void fcOutlookBar1OutlookList1Items0Click() { outlookItem(0, 0); }
    void fcOutlookBar1OutlookList1Items1Click() { outlookItem(0, 1); }
    void fcOutlookBar1OutlookList1Items2Click() { outlookItem(0, 2); }
    void fcOutlookBar1OutlookList1Items3Click() { outlookItem(0, 3); }
    void fcOutlookBar1OutlookList1Items4Click() { outlookItem(0, 4); }
    void fcOutlookBar1OutlookList2Items0Click() { outlookItem(1, 0); }
    void fcOutlookBar1OutlookList2Items1Click() { outlookItem(1, 1); }
    void fcOutlookBar1OutlookList2Items2Click() { outlookItem(1, 2); }
    void fcOutlookBar1OutlookList2Items3Click() { outlookItem(1, 3); }
    void fcOutlookBar1OutlookList2Items4Click() { outlookItem(1, 4); }
    void fcOutlookBar1OutlookList2Items5Click() { outlookItem(1, 5); }
    void fcOutlookBar1OutlookList2Items6Click() { outlookItem(1, 6); }
    void fcOutlookBar1OutlookList4Items0Click() { outlookItem(2, 0); }
    void fcOutlookBar1OutlookList4Items1Click() { outlookItem(2, 1); }
    void fcOutlookBar1OutlookList4Items2Click() { outlookItem(2, 2); }
    void fcOutlookBar1OutlookList4Items3Click() { outlookItem(2, 3); }
    void fcOutlookBar1OutlookList4Items4Click() { outlookItem(2, 4); }
    void fcOutlookBar1OutlookList5Items0Click() { outlookItem(3, 0); }
    void fcOutlookBar1OutlookList5Items1Click() { outlookItem(3, 1); }

signals:
    // The exit was confirmed; the connection is still open (the automatic backup).
    void exiting();
    // The program ends now (the sign-in window closes).
    void ended();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Title and status bar panel 2 from the kindergarten's name; panel 1 from the operator.
    void showKindergartenName(const QString& name);
    void showOperatorName(const QString& name);
    void buildMenus();
    void buildToolBar();
    void buildOutlookBar();
    void buildStatusBar();
    void outlookItem(int group, int row);

    AppContext& ctx_;
    Dispatcher dispatcher_;
    QList<QLabel*> panels_;
    bool ending_ = false;
};
