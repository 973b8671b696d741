#include "LogRows.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "app/UserInfoForm.h"

#include <QLineEdit>
#include <QTest>

// What the desk's own windows leave in the operations log.
class AppLogTest : public QObject {
    Q_OBJECT
private slots:
    // The kindergarten's information is saved at every closing of its window; only a closing that
    // changed something is in the log, with what it changed.
    void kindergartenInformationChangesAreLogged() {
        ShellApp a;
        a.t.dm.mainADOC.exec("update [用户信息] set [用户名称]='阳光幼儿园',[园长]='李'");
        a.addOperator("王老师", "1", {{"幼儿园设置", true}});
        a.t.ctx->session.setOperator("王老师");
        a.t.modal.then([](QDialog& d) { d.close(); });
        a.shell.main->N8Click();
        QCOMPARE(logRows(a.t.dm.mainADOC), QList<QStringList>{});
        a.t.modal.then([](QDialog& d) {
            auto& w = static_cast<TuserinfoForm&>(d);
            w.Edit3->setText("025-5210");
            w.Edit4->setText("张园长");
            w.close();
        });
        a.shell.main->N8Click();
        QCOMPARE(wholeLogRows(a.t.dm.mainADOC),
                 (QList<QStringList>{{"王老师", "幼儿园设置", "修改",
                                      "阳光幼儿园：联系电话 （空）→025-5210，园长 李→张园长"}}));
    }
};

TAZUVE_TEST(AppLogTest)
#include "tst_app_log.moc"
