#include "ShellFixture.h"
#include "TestMain.h"

#include "app/InputMethod.h"
#include "app/Modules.h"
#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/EntryWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The installed modules open from the main window through the gate, prepared as their openers say.
class ModulesTest : public QObject {
    Q_OBJECT
private slots:
    void menuEntriesOpenTheRegisters_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("classes") << "N9"
                                 << "TjbszForm"
                                 << "班级设置";
        QTest::newRow("introducers") << "N10"
                                     << "TjsrxxForm"
                                     << "介绍人信息";
        QTest::newRow("children") << "N11"
                                  << "TyedaForm"
                                  << "幼儿档案资料";
        QTest::newRow("staff") << "N12"
                               << "TjgdazlForm"
                               << "教工档案资料";
        QTest::newRow("salaries") << "N14"
                                  << "TjggzjlForm"
                                  << "支付教工工资";
        QTest::newRow("loans") << "N15"
                               << "TjddjjlForm"
                               << "借贷登记";
        QTest::newRow("commissions") << "N16"
                                     << "TzfyjjlForm"
                                     << "介绍人支付佣金";
        QTest::newRow("other income") << "N17"
                                      << "TqtszjlForm"
                                      << "其它收支登记";
    }
    void menuEntriesOpenTheRegisters() {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        ShellApp a;
        const auto modules = installModules(a.shell);
        QString seenTitle;
        a.t.modal.then([&](QDialog& d) {
            seenTitle = d.windowTitle();
            d.reject();
        });
        a.shell.main->findChild<QAction*>(entry)->trigger();
        QCOMPARE(a.t.modal.shown, QStringList{window});
        QVERIFY(a.t.messages.log.isEmpty());
        QVERIFY(seenTitle.contains(caption));
    }

    void refusedOperatorSeesNoRegister() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        a.addOperator("王老师", "1", {{"幼儿档案资料", false}});
        a.t.ctx->session.setOperator("王老师");
        a.shell.main->findChild<QAction*>("N11")->trigger();
        QVERIFY(a.t.modal.shown.isEmpty());
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("对不起，你无权进行幼儿档案资料管理！"));
        QVERIFY(!a.t.dm.ADODS_xsda.isOpen());
    }

    // The books open on the current month; the salary payment's standard button opens the salary
    // standards of the basic settings.
    void salaryStandardsFromThePayment() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        a.t.insert("教工工资", {{"日期", "2024-04-30"}, {"教工姓名", "甲"}});
        a.t.insert("教工工资", {{"日期", "2024-05-02"}, {"教工姓名", "乙"}});
        int rows = -1;
        QString standards;
        a.t.modal.then([&](QDialog& list) {
            rows = a.t.dm.ADODS_jggz.recordCount();
            list.findChild<QAbstractButton*>("SpeedButton1")->click();
            list.reject();
        });
        a.t.modal.then([&](QDialog& payment) {
            payment.findChild<QAbstractButton*>("SpeedButton1")->click();
            payment.reject();
        });
        a.t.modal.then([&](QDialog& settings) {
            standards = settings.windowTitle();
            settings.reject();
        });
        a.shell.main->findChild<QAction*>("N14")->trigger();
        QCOMPARE(a.t.modal.shown, (QStringList{"TjggzjlForm", "TjggzsForm", "TjbszForm"}));
        QCOMPARE(rows, 1);
        QCOMPARE(standards, QStringLiteral("工资标准设置"));
        QVERIFY(a.t.messages.log.isEmpty());
    }

    void childrenListOpensWithItsFilterCleared() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        a.t.insert("学生档案", {{"姓名", "小明"}, {"班级名称", "大班"}});
        a.t.insert("学生档案", {{"姓名", "小红"}, {"班级名称", "小班"}});
        int rows = -1;
        a.t.modal.then([&](QDialog& d) {
            rows = a.t.dm.ADODS_xsda.recordCount();
            d.reject();
        });
        a.shell.main->findChild<QAction*>("N11")->trigger();
        QCOMPARE(rows, 2);
        QVERIFY(!a.t.dm.ADODS_xsda.isOpen()); // leaving the list closes its dataset
    }

    // The toolbar's "收支日记帐" passes the gate and opens the journal empty, dated today.
    void journalOpensEmptyFromTheToolbar() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        a.t.insert("收支日记帐", {{"日期", "2024-05-01"}, {"金额", 100}, {"备注", "上次的"}});
        a.addOperator("王老师", "1", {{"收支日记帐", false}});
        a.t.ctx->session.setOperator("王老师");
        auto* button = a.shell.main->findChild<QAbstractButton*>("ToolButton7");
        QVERIFY(button);
        button->click();
        QVERIFY(a.t.modal.shown.isEmpty());
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("对不起，你无权进行收支日记帐管理！"));
        QCOMPARE(a.t.count("收支日记帐"), 1);

        a.t.ctx->session.setOperator("超级用户");
        a.t.messages.clear();
        QStringList seen;
        a.t.modal.then([&](QDialog& d) {
            auto& w = static_cast<TszrjzForm&>(d);
            seen << d.windowTitle() << QString::number(a.t.dm.ADODS_szrjz.recordCount())
                 << w.DateEdit1->text() << w.DateEdit2->text();
            d.reject();
        });
        button->click();
        QCOMPARE(a.t.modal.shown, QStringList{"TszrjzForm"});
        QCOMPARE(seen, (QStringList{"收支日记帐", "0", "2024-05-17", "2024-05-17"}));
        QCOMPARE(a.t.count("收支日记帐"), 0);
        QVERIFY(!a.t.dm.ADODS_szrjz.isOpen());
        QVERIFY(a.t.messages.log.isEmpty());
    }

    // The sign-in window comes up alone: the main window follows at the sign-in, a module's windows
    // at its first opening, each once, with the input-method setting like every other window.
    void windowsAreMadeWhenFirstNeeded() {
        TestApp t;
        t.ctx->settings.setInputMethod("pinyin");
        Shell shell(*t.ctx);
        std::unique_ptr<InstalledModules> modules;
        shell.deskMade = [&] { modules = installModules(shell); };
        shell.applyInputMethodSetting();
        QVERIFY(!shell.main);
        QCOMPARE(shell.windows(), QList<QWidget*>{shell.login.get()});

        shell.login->Edit1->setText("7305");
        shell.login->BitBtn1->click();
        QVERIFY(shell.main && shell.main->isVisible());
        QVERIFY(modules);
        auto named = [&](const QString& name) {
            QList<QWidget*> out;
            for (QWidget* w : shell.windows())
                if (w->objectName() == name) out << w;
            return out;
        };
        QVERIFY(named("TyedaForm").isEmpty());
        QCOMPARE(named("TuserinfoForm").size(), 1);

        t.modal.then([](QDialog& d) { d.reject(); });
        t.modal.then([](QDialog& d) { d.reject(); });
        shell.main->findChild<QAction*>("N11")->trigger();
        shell.main->findChild<QAction*>("N11")->trigger();
        QCOMPARE(t.modal.shown, QStringList({"TyedaForm", "TyedaForm"}));
        QCOMPARE(named("TyedaForm").size(), 1);
        QCOMPARE(named("TyedaForm").first(), modules->children().yeda.get());
        QCOMPARE(inputmethod::preferredInputMethod(modules->children().yeda->Edit1),
                 QStringLiteral("pinyin"));
        QVERIFY(t.messages.log.isEmpty());
    }

    // A standard, item, class or introducer made through the "…" beside a pick list is in the list
    // when the register closes, and what the list showed is still chosen.
    void settingButtonRefillsItsPickList_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("fee desk") << "fees"
                                  << "SpeedButton1"
                                  << "ComboBox1"
                                  << "收费标准"
                                  << "标准名称";
        QTest::newRow("salary desk") << "salaries"
                                     << "SpeedButton1"
                                     << "ComboBox1"
                                     << "工资标准"
                                     << "标准名称";
        QTest::newRow("staff") << "staff"
                               << "SpeedButton1"
                               << "ComboBox5"
                               << "工资标准"
                               << "标准名称";
        QTest::newRow("other income") << "other"
                                      << "SpeedButton1"
                                      << "ComboBox1"
                                      << "收支项目"
                                      << "收支项目";
        QTest::newRow("child's class") << "child"
                                       << "SpeedButton1"
                                       << "ComboBox3"
                                       << "班级"
                                       << "班级名称";
        QTest::newRow("child's introducer") << "child"
                                            << "SpeedButton2"
                                            << "ComboBox4"
                                            << "介绍人"
                                            << "姓名";
        QTest::newRow("child's standard") << "child"
                                          << "SpeedButton3"
                                          << "ComboBox5"
                                          << "收费标准"
                                          << "标准名称";
    }
    void settingButtonRefillsItsPickList() {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, table);
        QFETCH(QString, column);
        ShellApp a;
        const auto modules = installModules(a.shell);
        for (const char* name : {"甲", "乙"})
            a.t.insert(table, {{column, QString::fromUtf8(name)}});
        EntryWindow* w = modules->children().yedas.get();
        if (window == "fees") w = modules->fees().yesfs.get();
        if (window == "salaries") w = modules->salaries().jggzs.get();
        if (window == "staff") w = modules->registers().jgzl.get();
        if (window == "other") w = modules->otherIncome().qtszs.get();
        QVERIFY(w->prepareAdd());
        auto* list = w->findChild<QComboBox*>(box);
        list->setCurrentIndex(list->findText("乙"));
        // An amount the operator changed after choosing the standard stays as it is.
        auto* firstAmount = w->findChild<CurrencyEdit*>("CurrencyEdit1");
        if (window == "fees") firstAmount->setText("5.00");
        QStringList seenInRegister;
        a.t.modal.then([&](QDialog& d) {
            seenInRegister << d.objectName();
            a.t.insert(table, {{column, "新的"}});
            d.reject();
        });
        a.t.modal.then([&](QDialog& d) { // the other income items' editor opens on the list of items
            seenInRegister << d.objectName();
            d.reject();
        });
        w->findChild<QAbstractButton*>(button)->click();
        QCOMPARE(seenInRegister.size(), 1);
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        QCOMPARE(entries, (QStringList{"甲", "乙", "新的"}));
        QCOMPARE(list->currentText(), QStringLiteral("乙"));
        if (window == "fees") QCOMPARE(firstAmount->text(), QStringLiteral("5.00"));
        QVERIFY(a.t.messages.log.isEmpty());
    }

    // Screen readers and automation find every control by the caption the operator reads: the
    // name they read (not the choice a pick list shows) holds the caption of the label beside it,
    // a grid or tree is named, and no box is named only by the "至" between two dates.
    void everyInputHasItsCaption() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        modules->makeAll();
        QStringList missing;
        int controls = 0;
        for (QWidget* w : a.shell.windows()) {
            for (QWidget* f : w->findChildren<QWidget*>()) {
                const bool input = qobject_cast<QLineEdit*>(f) || qobject_cast<QComboBox*>(f) ||
                                   qobject_cast<QPlainTextEdit*>(f) || qobject_cast<QAbstractSpinBox*>(f) ||
                                   qobject_cast<QAbstractItemView*>(f);
                if (!input || qobject_cast<QHeaderView*>(f) || partOfControl(f, w)) continue;
                ++controls;
                // A pick list as the operator meets it: with an entry chosen.
                if (auto* box = qobject_cast<QComboBox*>(f)) {
                    if (box->count() == 0) box->addItem("甲");
                    box->setCurrentIndex(0);
                }
                const QString name =
                    QAccessible::queryAccessibleInterface(f)->text(QAccessible::Name).trimmed();
                const QString caption = captionOf(w, f);
                if (name.isEmpty() || name == "至" || (!caption.isEmpty() && !name.contains(caption)))
                    missing << QStringLiteral("%1.%2 \"%3\"").arg(w->objectName(), f->objectName(), name);
            }
        }
        QVERIFY(controls > 200);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }

private:
    // A pick list's own line and its list of entries belong to it, a spin box's line likewise.
    static bool partOfControl(QWidget* f, QWidget* window) {
        for (QWidget* p = f->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) return true;
        return false;
    }
    static QString captionOf(QWidget* window, QWidget* f) {
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->buddy() == f) return l->text().remove(QLatin1Char('&')).trimmed();
        return {};
    }
};

TAZUVE_TEST(ModulesTest)
#include "tst_modules.moc"
