#include "MaintenanceFixture.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kRight = QStringLiteral("操作权限");

// Fills the new operator window and presses "确定".
ScriptedModalHost::Step typeOperator(const QString& name, const QString& pwd, const QString& repeat) {
    return [=](QDialog& d) {
        auto& f = static_cast<TgzrysingleForm&>(d);
        f.Edit1->setText(name);
        f.Edit2->setText(pwd);
        f.Edit3->setText(repeat);
        f.BitBtn1->click();
    };
}

QStringList listed(Dataset& ds, const QString& column) {
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.value(r, ds.fieldIndex(column)).toString();
    return out;
}

} // namespace

class OperatorsTest : public QObject {
    Q_OBJECT
private slots:
    void onlyTheSuperUserThenTheFirstOperator() {
        Maint m;
        TczszForm& f = *m.w.czsz;
        QVERIFY(f.prepare());
        QCOMPARE(f.windowTitle(), QStringLiteral("操作人员权限设置"));
        QVERIFY(m.t.dm.ADODS_gzry.isOpen());
        QCOMPARE(m.t.dm.ADODS_gzry.recordCount(), 0);
        QVERIFY(!m.t.dm.ADOQ_czqx.isOpen());
        int rightsShown = -1;
        QStringList unticked;
        m.t.modal.then([&](QDialog&) {
            // Clicks on the empty lists do nothing and show nothing.
            f.DBGrid1CellClick(0);
            f.DBGrid2CellClick(QModelIndex());
            f.BitBtn2->click();
            QVERIFY(m.t.messages.log.isEmpty());
            f.BitBtn1->click();
            rightsShown = f.DBGrid2->model()->rowCount();
            for (int r = 0; r < rightsShown; ++r) {
                const QModelIndex i = f.DBGrid2->model()->index(r, m.t.dm.ADOQ_czqx.fieldIndex(kRight));
                if (i.data(Qt::CheckStateRole).toInt() == Qt::Unchecked) unticked << i.data().toString();
            }
            f.close();
        });
        m.t.modal.then(typeOperator("  李老师 ", " 8 8 ", " 8 8"));
        m.t.modal.exec(f);
        QCOMPARE(m.t.modal.shown, QStringList({"TczszForm", "TgzrysingleForm"}));
        QCOMPARE(m.t.scalar("select count(*) from [操作人员] where [操作人员]='李老师'").toInt(), 1);
        // Stored trimmed, the password as a salted hash of the trimmed text.
        const QString stored =
            m.t.scalar("select [操作密码] from [操作人员] where [操作人员]='李老师'").toString();
        QVERIFY(stored != QStringLiteral("8 8"));
        QVERIFY(password::verify(QStringLiteral("8 8"), stored));
        // One row per catalogue function, in the catalogue's order, every right withdrawn.
        const int rights = int(catalogue::functions().size());
        QCOMPARE(rightsShown, rights);
        QCOMPARE(unticked.size(), rights);
        QStringList functions;
        for (const auto& r : m.t.dm.mainADOC
                                 .select("select [系统功能名称],[操作权限] from [工作人员操作权限] where "
                                         "[操作人员]='李老师' order by rowid")
                                 .rows) {
            functions << r.value(0).toString();
            QCOMPARE(r.value(1).toBool(), false);
        }
        QCOMPARE(functions, [] {
            QStringList c;
            for (const auto& e : catalogue::functions())
                c << e.name;
            return c;
        }());
        QVERIFY(!m.t.dm.ADODS_gzry.isOpen());
        QVERIFY(!m.t.dm.ADOQ_czqx.isOpen());
    }

    void newOperatorRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("left"); // the boxes' texts afterwards
        QTest::newRow("no name") << "   "
                                 << "1"
                                 << "1"
                                 << "操作人员不能为空！"
                                 << "Edit1" << QStringList{"   ", "1", "1"};
        QTest::newRow("password of spaces") << "新人"
                                            << "   "
                                            << "   "
                                            << "操作密码不能为空！"
                                            << "Edit2" << QStringList{"新人", "   ", "   "};
        QTest::newRow("super user") << "超级用户"
                                    << "1"
                                    << "1"
                                    << "请输入不同的操作人员！"
                                    << "Edit1" << QStringList{"", "", ""};
        QTest::newRow("existing") << "王老师"
                                  << "1"
                                  << "1"
                                  << "请输入不同的操作人员！"
                                  << "Edit1" << QStringList{"", "", ""};
        QTest::newRow("existing with spaces") << "  王老师 "
                                              << "1"
                                              << "2"
                                              << "请输入不同的操作人员！"
                                              << "Edit1" << QStringList{"", "", ""};
        QTest::newRow("passwords differ") << "新人"
                                          << "1"
                                          << "2"
                                          << "两次密码不同,请重新输入！"
                                          << "Edit2" << QStringList{"新人", "", ""};
    }
    void newOperatorRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, pwd);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QStringList, left);
        Maint m;
        m.addOperator("王老师");
        const QStringList before = m.content();
        TgzrysingleForm& f = *m.w.gzrysingle;
        QVERIFY(f.prepareAdd());
        bool open = false;
        QString focused;
        m.t.modal.then([&](QDialog& d) {
            typeOperator(name, pwd, repeat)(d);
            open = d.isVisible() && d.result() != QDialog::Accepted;
            focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        });
        m.t.modal.exec(f);
        QVERIFY(open);
        QCOMPARE(m.t.messages.log.size(), 1);
        QCOMPARE(m.t.messages.log[0].kind, QStringLiteral("error"));
        QCOMPARE(m.t.messages.log[0].title, QStringLiteral("提示信息"));
        QCOMPARE(m.t.messages.lastText(), message);
        QCOMPARE(focused, focus);
        QCOMPARE((QStringList{f.Edit1->text(), f.Edit2->text(), f.Edit3->text()}), left);
        QCOMPARE(m.content(), before);
    }

    // The ticks reach the database when another operator is shown, before a new operator is made,
    // and when the window closes; a click outside the right's column changes nothing.
    void ticksAreWritten_data() {
        QTest::addColumn<QString>("then");
        QTest::newRow("another operator clicked") << "click";
        QTest::newRow("window closed") << "close";
        QTest::newRow("new operator made") << "add";
    }
    void ticksAreWritten() {
        QFETCH(QString, then);
        Maint m;
        m.addOperator("王老师", {"班级设置"});
        m.addOperator("张老师");
        TczszForm& f = *m.w.czsz;
        QVERIFY(f.prepare());
        QStringList whileCached;
        m.t.modal.then([&](QDialog&) {
            Dataset& rights = m.t.dm.ADOQ_czqx;
            QCOMPARE(rights.param("czry").toString(), QStringLiteral("王老师"));
            const int feeRow = listed(rights, "系统功能名称").indexOf("幼儿收退费");
            const int classRow = listed(rights, "系统功能名称").indexOf("班级设置");
            clickCell(f.DBGrid2, feeRow, kRight);             // grant
            clickCell(f.DBGrid2, classRow, kRight);           // withdraw
            clickCell(f.DBGrid2, feeRow + 1, "系统功能名称"); // not the right's column
            clickCell(f.DBGrid2, feeRow + 2, kRight);         // twice: back as it was
            clickCell(f.DBGrid2, feeRow + 2, kRight);
            QCOMPARE(
                f.DBGrid2->model()->index(feeRow, rights.fieldIndex(kRight)).data(Qt::CheckStateRole).toInt(),
                int(Qt::Checked));
            whileCached = m.granted("王老师");
            if (then == "click") {
                clickCell(f.DBGrid1, 1, "操作人员");
                QCOMPARE(rights.param("czry").toString(), QStringLiteral("张老师"));
                QCOMPARE(rights.recordCount(), int(catalogue::functions().size()));
            } else if (then == "add") {
                f.BitBtn1->click();
            }
            f.close();
        });
        if (then == "add") m.t.modal.then(typeOperator("赵老师", "1", "1"));
        m.t.modal.exec(f);
        QCOMPARE(whileCached, QStringList{"班级设置"});
        QCOMPARE(m.granted("王老师"), QStringList{"幼儿收退费"});
        QCOMPARE(m.granted("张老师"), QStringList{});
        QVERIFY(m.t.messages.log.isEmpty());
    }

    void keysMoveTheRightsWithTheOperator() {
        Maint m;
        m.addOperator("王老师");
        m.addOperator("张老师", {"数据备份"});
        TczszForm& f = *m.w.czsz;
        QVERIFY(f.prepare());
        m.t.modal.then([&](QDialog&) {
            f.DBGrid1->setFocus();
            QTest::keyClick(f.DBGrid1, Qt::Key_Down);
            QCOMPARE(m.t.dm.ADOQ_czqx.param("czry").toString(), QStringLiteral("张老师"));
            f.close();
        });
        m.t.modal.exec(f);
    }

    void deleteOperator() {
        Maint m;
        m.addOperator("王老师", {"班级设置"});
        m.addOperator("张老师", {"数据备份"});
        TczszForm& f = *m.w.czsz;
        QVERIFY(f.prepare());
        QStringList rightsAfter;
        m.t.messages.answers = {false, true};
        m.t.modal.then([&](QDialog& d) {
            f.BitBtn2->click(); // cancelled
            QCOMPARE(m.t.count("操作人员"), 3);
            f.BitBtn2->click(); // 王老师, the first and current
            QVERIFY(d.isVisible());
            QCOMPARE(listed(m.t.dm.ADODS_gzry, "操作人员"), QStringList{"张老师"});
            QCOMPARE(m.t.dm.ADOQ_czqx.param("czry").toString(), QStringLiteral("张老师"));
            rightsAfter = listed(m.t.dm.ADOQ_czqx, "操作人员");
            f.close();
        });
        m.t.modal.exec(f);
        QCOMPARE(m.t.messages.log.size(), 2);
        for (const auto& e : m.t.messages.log) {
            QCOMPARE(e.title, QStringLiteral("删除"));
            QCOMPARE(e.text, QStringLiteral("您确定删除本记录吗？"));
        }
        QCOMPARE(m.t.scalar("select count(*) from [工作人员操作权限] where [操作人员]='王老师'").toInt(), 0);
        QCOMPARE(m.t.scalar("select count(*) from [操作人员] where [操作人员]='王老师'").toInt(), 0);
        QCOMPARE(rightsAfter, QStringList(catalogue::functions().size(), "张老师"));
        QCOMPARE(m.granted("张老师"), QStringList{"数据备份"});
    }

    void deletingTheLastOperatorClosesTheWindow() {
        Maint m;
        m.addOperator("王老师");
        TczszForm& f = *m.w.czsz;
        QVERIFY(f.prepare());
        bool stillShown = true;
        m.t.modal.then([&](QDialog& d) {
            f.BitBtn2->click();
            stillShown = d.isVisible();
        });
        m.t.modal.exec(f);
        QVERIFY(!stillShown);
        QCOMPARE(m.t.count("操作人员"), 1); // the super user
        QCOMPARE(m.t.count("工作人员操作权限"), 0);
        QVERIFY(!m.t.dm.ADODS_gzry.isOpen());
        QVERIFY(!m.t.dm.ADOQ_czqx.isOpen());
    }

    // The operator signed in cannot delete himself: the run would go on under a name that no
    // longer exists, refused by the gate at every turn and unable to sign in again.
    void theSignedInOperatorIsNotDeleted() {
        Maint m;
        m.addOperator("王老师", {"操作权限"});
        m.addOperator("张老师");
        m.t.ctx->session.setOperator("王老师");
        TczszForm& f = *m.w.czsz;
        QVERIFY(f.prepare());
        m.t.modal.then([&](QDialog&) {
            f.BitBtn2->click();
            f.close();
        });
        m.t.modal.exec(f);
        QCOMPARE(m.t.messages.log.size(), 1);
        QCOMPARE(m.t.messages.log[0].kind, QStringLiteral("error"));
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("不能删除正在使用本系统的操作人员！"));
        QCOMPARE(m.granted("王老师"), QStringList{"操作权限"});
        QCOMPARE(m.t.count("操作人员"), 3);
    }
};
TAZUVE_TEST(OperatorsTest)

#include "tst_operators.moc"
