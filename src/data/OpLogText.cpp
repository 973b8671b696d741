#include "data/OpLogText.h"

#include "data/DMForm.h"
#include "data/Database.h"
#include "data/OpLog.h"
#include "data/ValueText.h"

#include <QHash>

namespace oplog {

namespace {

// How a table's rows are named: the columns shown as they are, then the amounts with their
// captions.
struct Shape {
    const char* function;
    const char* kind; // put before the row where the function alone does not say what it is
    QList<const char*> plain;
    QList<std::pair<const char*, const char*>> amounts; // caption, column
};

const QHash<QString, Shape>& shapes() {
    static const QHash<QString, Shape> s = [] {
        const struct {
            const char* table;
            Shape shape;
        } rows[] = {
            {"用户信息", {"幼儿园设置", "", {"用户名称"}, {}}},
            {"班级", {"班级设置", "班级", {"班级名称"}, {}}},
            {"收费标准", {"班级设置", "收费标准", {"标准名称"}, {}}},
            {"工资标准", {"班级设置", "工资标准", {"标准名称"}, {}}},
            {"介绍人", {"介绍人信息", "", {"姓名"}, {}}},
            {"学生档案", {"幼儿档案资料", "", {"姓名", "班级名称", "学号"}, {}}},
            {"教师档案", {"教工档案资料", "", {"姓名", "部门", "工号"}, {}}},
            {"幼儿收退费",
             {"幼儿收退费", "", {"学生姓名", "班级名称", "日期"}, {{"合计", "合计金额"}, {"退费", "退费"}}}},
            {"伙食费退费记录",
             {"幼儿收退费", "伙食费退费", {"姓名", "班级名称", "月份"}, {{"退费", "退费"}}}},
            {"教工工资",
             {"支付工资", "", {"教工姓名", "工号", "日期"}, {{"合计", "合计金额"}, {"扣除", "扣除"}}}},
            {"支付佣金", {"支付佣金", "", {"介绍人姓名", "日期"}, {{"支付", "支付金额"}}}},
            {"收支项目", {"其它收支", "收支项目", {"收支项目", "类型"}, {}}},
            {"其它收支", {"其它收支", "", {"收支项目", "类型", "日期"}, {{"金额", "金额"}}}},
            {"借贷登记", {"借贷登记", "", {"借贷类型", "相关人员", "日期"}, {{"金额", "金额"}}}},
            {"学生体检", {"幼儿体检", "", {"学生姓名", "班级名称", "体检时间"}, {}}},
            {"日常工作", {"日常工作", "", {"工作主题", "负责人", "日期"}, {}}},
            {"幼儿考勤", {"幼儿考勤", "", {"姓名", "班级名称", "日期", "状态"}, {}}},
        };
        QHash<QString, Shape> out;
        for (const auto& r : rows)
            out.insert(QString::fromUtf8(r.table), r.shape);
        return out;
    }();
    return s;
}

QString shown(const QVariant& v) {
    const QString t = valueText(v);
    return t.isEmpty() ? QStringLiteral("（空）") : t;
}

} // namespace

QVariant RowValues::value(const QString& column) const {
    const qsizetype i = columns.indexOf(column);
    return i < 0 ? QVariant() : values.value(i);
}

QString functionOf(const QString& table) {
    const auto it = shapes().constFind(table);
    return it == shapes().constEnd() ? QString() : QString::fromUtf8(it->function);
}

QString readRowSql(const QString& table) {
    return QStringLiteral("select * from [%1] where [编号]=:bh").arg(table);
}

RowValues readRow(Database& db, const QString& table, qint64 key) {
    const QueryResult r = db.select(readRowSql(table), {{QStringLiteral("bh"), key}});
    RowValues row;
    if (r.rows.isEmpty()) return row;
    row.columns = r.columns;
    row.values = r.rows.first();
    return row;
}

QString describe(const QString& table, const RowValues& row) {
    const auto it = shapes().constFind(table);
    QStringList parts;
    if (it == shapes().constEnd()) {
        parts << table;
        if (const QVariant key = row.value(QStringLiteral("编号")); key.isValid())
            parts << QStringLiteral("编号 %1").arg(key.toString());
        return parts.join(QLatin1Char(' '));
    }
    if (*it->kind) parts << QString::fromUtf8(it->kind);
    for (const char* column : it->plain)
        if (const QString t = valueText(row.value(QString::fromUtf8(column))).trimmed(); !t.isEmpty())
            parts << t;
    for (const auto& [caption, column] : it->amounts) {
        const QVariant v = row.value(QString::fromUtf8(column));
        if (v.isValid()) parts << QString::fromUtf8(caption) + QLatin1Char(' ') + valueText(v);
    }
    return parts.join(QLatin1Char(' '));
}

QString describeChange(const QString& table, const RowValues& before, const RowValues& after) {
    QStringList changes;
    for (qsizetype i = 0; i < after.columns.size(); ++i) {
        const QString& column = after.columns[i];
        if (column == QLatin1String("编号")) continue;
        const QString was = valueText(before.value(column)), is = valueText(after.values.value(i));
        if (was != is)
            changes << column + QLatin1Char(' ') + shown(before.value(column)) + QStringLiteral("→") +
                           shown(after.values.value(i));
    }
    return describe(table, after) + QStringLiteral("：") +
           (changes.isEmpty() ? QStringLiteral("未改动") : changes.join(QStringLiteral("，")));
}

RowTrail::RowTrail(DMForm& dm, RowWrite write) : dm_(dm), write_(std::move(write)) {
    if (write_.kind != RowWrite::Kind::Insert && write_.key != 0)
        before_ = readRow(dm_.mainADOC, write_.table, write_.key);
}

namespace {

QString functionOrTable(const QString& table) {
    const QString f = functionOf(table);
    return f.isEmpty() ? table : f;
}

QString kindWord(RowWrite::Kind kind) {
    switch (kind) {
    case RowWrite::Kind::Insert:
        return QStringLiteral("增加");
    case RowWrite::Kind::Update:
        return QStringLiteral("修改");
    case RowWrite::Kind::Delete:
        return QStringLiteral("删除");
    }
    return {};
}

} // namespace

void RowTrail::append(qint64 key) {
    const QString& table = write_.table;
    QString content;
    switch (write_.kind) {
    case RowWrite::Kind::Insert:
        content = describe(table, readRow(dm_.mainADOC, table, key));
        break;
    case RowWrite::Kind::Update:
        content = describeChange(table, before_, readRow(dm_.mainADOC, table, key));
        break;
    case RowWrite::Kind::Delete:
        content = describe(table, before_);
        break;
    }
    oplog::append(dm_, functionOrTable(table), kindWord(write_.kind), content);
}

void RowTrail::append(Rows rows) {
    const RowsNote& note = write_.note;
    if (rows.count == 0 && !note.evenIfNone) return;
    const QString counted = QStringLiteral("%1 %2 条记录").arg(kindWord(write_.kind)).arg(rows.count);
    oplog::append(dm_, note.function.isEmpty() ? functionOrTable(write_.table) : note.function,
                  note.action.isEmpty() ? kindWord(write_.kind) : note.action,
                  note.what.isEmpty() ? counted : note.what + QStringLiteral("，") + counted);
}

int changeSingleRow(DMForm& dm, const QString& table, const QString& sql, const QVariantMap& params) {
    auto read = [&] {
        const QueryResult r = dm.mainADOC.select(QStringLiteral("select * from [%1]").arg(table));
        RowValues row;
        if (!r.rows.isEmpty()) {
            row.columns = r.columns;
            row.values = r.rows.first();
        }
        return row;
    };
    Transaction t(dm.mainADOC);
    const RowValues before = read();
    const int n = dm.change(sql, params);
    const RowValues after = read();
    QStringList changed;
    for (qsizetype i = 0; i < after.columns.size(); ++i)
        if (valueText(before.value(after.columns[i])) != valueText(after.values.value(i)))
            changed << after.columns[i];
    if (!changed.isEmpty())
        append(dm, functionOf(table), QStringLiteral("修改"), describeChange(table, before, after));
    t.commit();
    return n;
}

} // namespace oplog
