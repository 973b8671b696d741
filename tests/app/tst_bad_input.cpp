/*
 * Puts awkward text, dates and amounts into the windows installed in the shell and checks what
 * comes of it. One test takes each row of inputs(), has typeInto() fill an entry window with it,
 * clicks the first visible save button, and at the end reads the database back for altered text.
 * The other types single special characters into the list filters and inspects the resulting
 * conditions without running a query. Each test builds its own ShellApp, and makeAll() runs before
 * shell.windows() is walked.
 */
#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Modules.h"
#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/EntryWindow.h"
#include "ui/FilterBar.h"
#include "ui/ListWindow.h"
#include "ui/PickTree.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// What operators paste or type by mistake.
struct Input {
    const char* name;
    QString text;
    QString date;
    QString amount;
};

// Each row fills all three kinds of box at once, and the last row is ordinary data. The 5000
// characters of "very long" are above both limits used below: over 4000, a refusal must be told,
// and over 100, the row is left out of the read-back.
QList<Input> inputs() {
    return {
        {"quotes and wildcards", QStringLiteral("O'Brien \"小\" 50%_*"), QStringLiteral("2024-02-30"),
         QStringLiteral("1,2,3")},
        {"sql", QStringLiteral("'); drop table [学生档案];--"), QStringLiteral("9999-12-31"),
         QStringLiteral("-0.001")},
        {"control characters", QStringLiteral("甲\u0001乙\u0007丙\t丁"), QStringLiteral("0000-00-00"),
         QStringLiteral("99999999999999999999")},
        {"very long", QString(5000, QChar(0x957F)), QStringLiteral("明天"), QStringLiteral("1e5")},
        {"reasonable", QStringLiteral("王小明"), QStringLiteral("2024-05-17"), QStringLiteral("12.50")},
    };
}

// Everything the operator can type into in the window gets the input.
void typeInto(QWidget& w, const Input& in) {
    // Disabled and read-only boxes are passed over, since an operator could not type there.
    for (auto* d : w.findChildren<DateEdit*>())
        if (d->isEnabled() && !d->isReadOnly()) d->setText(in.date);
    for (auto* c : w.findChildren<CurrencyEdit*>())
        if (c->isEnabled() && !c->isReadOnly()) c->setText(in.amount);
    for (auto* e : w.findChildren<QLineEdit*>()) {
        // The search for QLineEdit also returns the date and amount boxes, whose values set above
        // would be overwritten with the text.
        if (qobject_cast<DateEdit*>(e) || qobject_cast<CurrencyEdit*>(e) || !e->isEnabled() ||
            e->isReadOnly())
            continue;
        // setText() does not consult the validator, so without this the box would hold text no key
        // press could enter.
        if (e->validator()) continue; // digits-only boxes take no other text
        e->setText(in.text);
    }
    for (auto* m : w.findChildren<QPlainTextEdit*>())
        if (!m->isReadOnly()) m->setPlainText(in.text);
    // A member of each pick tree, so that the windows that need a child or a staff member go on.
    for (auto* tree : w.findChildren<PickTree*>())
        for (int g = 0; g < tree->topLevelItemCount(); ++g)
            if (tree->topLevelItem(g)->childCount() > 0) {
                tree->choose(tree->topLevelItem(g)->text(0), tree->topLevelItem(g)->child(0)->text(0));
                // Leaves the inner loop only, so every tree gets the first member of its first
                // group that has one.
                break;
            }
}

// Compared with the whole caption once "&" and outer spaces are gone, so "确定(&O)" would not match
// but "&确定" does.
const QStringList kSaves = {QStringLiteral("确定"), QStringLiteral("保存"), QStringLiteral("收费"),
                            QStringLiteral("支付")};

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT
private slots:
    // Every entry window takes whatever is typed without a crash: what it refuses it says, what
    // it stores it stores exactly as typed (spaces at the ends aside), and the file stays sound.
    void everyEntryWindowTakesBadInput() {
        ShellApp a;
        a.t.insert("班级", {{"班级名称", "小班"}});
        a.t.insert("学生档案", {{"姓名", "张三"}, {"班级名称", "小班"}, {"月龄", 0}});
        a.t.insert("教师档案", {{"姓名", "李老师"}, {"部门", "教学部"}});
        a.t.insert("收费标准", {{"标准名称", "全托"}});
        a.t.insert("工资标准", {{"标准名称", "一级"}});
        a.t.insert("介绍人", {{"姓名", "赵六"}});
        a.t.insert("收支项目", {{"收支项目", "水电"}, {"类型", "支出"}});
        InstalledModules modules(a.shell);
        modules.makeAll();
        int windows = 0;
        for (QWidget* w : a.shell.windows()) {
            auto* entry = qobject_cast<EntryWindow*>(w);
            if (!entry) continue;
            // Counted before prepareAdd(), so the total is of windows found, not of windows that
            // agreed to open.
            ++windows;
            for (const Input& in : inputs()) {
                if (!entry->prepareAdd()) continue;
                // Buttons in a hidden window report isVisible() as false, so none would be clicked
                // without this.
                entry->show();
                typeInto(*entry, in);
                for (auto* b : entry->findChildren<QPushButton*>()) {
                    if (!kSaves.contains(b->text().remove(QLatin1Char('&')).trimmed()) || !b->isVisible())
                        continue;
                    // A window still open after the click with this count unchanged has refused,
                    // or ignored, the save in silence.
                    const qsizetype before = a.t.messages.log.size();
                    b->click();
                    // A refusal is told; a long text is refused by name.
                    if (in.text.size() > 4000 && entry->isVisible() && a.t.messages.log.size() == before)
                        QFAIL(
                            qPrintable(entry->objectName() + ": an over-long text was taken without a word"));
                    break;
                }
                entry->hide();
            }
        }
        qInfo("%d entry windows, %lld messages told", windows, qlonglong(a.t.messages.log.size()));
        // Without a minimum, the loop would pass even if it found no entry window.
        QVERIFY(windows >= 10);
        QCOMPARE(a.t.scalar("pragma integrity_check").toString(), QStringLiteral("ok"));
        // Whatever was stored of the inputs is there exactly.
        for (const Input& in : inputs()) {
            if (in.text.size() > 100) continue;
            for (const auto& table :
                 a.t.dm.mainADOC.select("select name from sqlite_master where type='table'").rows) {
                const QString t = table.value(0).toString();
                if (t == QStringLiteral("操作日志")) continue; // its lines are built from the rows
                for (const auto& col :
                     a.t.dm.mainADOC.select(QStringLiteral("pragma table_info([%1])").arg(t)).rows) {
                    // In the rows of table_info, value 1 is the column's name and value 2 its
                    // declared type.
                    if (col.value(2).toString() != QLatin1String("TEXT")) continue;
                    const QString c = col.value(1).toString();
                    // Searching by the first three characters, such as "O'B", also finds values
                    // that were cut or changed further on. instr() compares literally, so "%" and
                    // "_" are no wildcards here.
                    const auto rows = a.t.dm.mainADOC.select(
                        QStringLiteral("select [%2] from [%1] where instr([%2], :p)>0").arg(t, c),
                        {{"p", in.text.left(3)}});
                    for (const auto& r : rows.rows) {
                        const QString stored = r.value(0).toString();
                        // None of the short input texts contains a comma, so a value with one was
                        // composed from several parts.
                        if (stored.contains(QStringLiteral("，")) || stored.contains(QLatin1Char(',')))
                            continue; // built remarks
                        QVERIFY2(stored == in.text.trimmed() || stored.startsWith(in.text.trimmed()),
                                 qPrintable(QStringLiteral("[%1].[%2]: %3").arg(t, c, stored)));
                    }
                }
            }
        }
        // The "sql" input names this table in a drop statement; counting its rows shows that it
        // still exists.
        QCOMPARE(a.t.count("学生档案") >= 1, true);
    }

    // Every filter box of every list matches what is typed literally: % _ * and quotes are
    // characters, not patterns.
    void everyListFiltersLiterally() {
        ShellApp a;
        InstalledModules modules(a.shell);
        modules.makeAll();
        for (QWidget* w : a.shell.windows()) {
            auto* list = qobject_cast<ListWindow*>(w);
            if (!list) continue;
            auto* bar = list->findChild<FilterBar*>();
            if (!bar) continue;
            for (auto* e : bar->findChildren<QLineEdit*>()) {
                if (qobject_cast<DateEdit*>(e) || e->validator()) continue;
                for (const char* text : {"%", "_", "*", "'", "\""}) {
                    e->setText(QString::fromUtf8(text));
                    const Filter f = bar->filter();
                    bool found = false;
                    // The value must equal the typed character exactly, so a "%" that came back
                    // escaped or wrapped in other signs would fail.
                    for (const Condition& c : f.conditions())
                        if (c.op == Condition::Op::Contains && c.value.toString() == QString::fromUtf8(text))
                            found = true;
                    QVERIFY2(found, qPrintable(list->objectName() + "/" + e->objectName()));
                }
                // A quote left in this box would satisfy the check for the next box even if that
                // one gave no condition.
                e->clear();
            }
        }
    }
};

TAZUVE_TEST(BadInputTest)
#include "tst_bad_input.moc"
