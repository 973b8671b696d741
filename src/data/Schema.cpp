#include "data/Schema.h"

#include "core/PasswordHash.h"
#include "core/SafeFile.h"
#include "data/BookItems.h"
#include "data/Catalogue.h"
#include "data/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace schema {

QString superUserName() {
    return QStringLiteral("超级用户");
}
QString initialSuperUserPassword() {
    return QStringLiteral("7305");
}

namespace {

// The tables that came after the first release, each with its indexes. A file made before one of
// them existed gets it when it is opened (upgrade()), so every statement here must be one that
// can run again on a file that has it already.
QStringList addedTableStatements() {
    return {
        // One row per child and school day. A child is known by its number where it has one,
        // otherwise by name and class (the register does not require a number).
        QStringLiteral("CREATE TABLE IF NOT EXISTS [幼儿考勤] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "[日期] DATE, [学号] TEXT, [姓名] TEXT, [班级名称] TEXT, [状态] TEXT, [备注] TEXT);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS [ix_幼儿考勤_班级] ON [幼儿考勤]([班级名称],[日期]);"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS [ux_幼儿考勤_学号] ON [幼儿考勤]([日期],[学号]) "
                       "WHERE [学号]<>'';"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS [ux_幼儿考勤_姓名] ON [幼儿考勤]([日期],[班级名称],"
                       "[姓名]) WHERE [学号]='';"),
        // The meal fee refunded for a month's absences: at most one row per child and month, each
        // naming the fee booking that paid it ([收退费编号], the key of [幼儿收退费]).
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS [伙食费退费记录] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, "
            "[月份] DATE, [班级名称] TEXT, [学号] TEXT, [姓名] TEXT, [缺勤天数] INTEGER, "
            "[上学天数] INTEGER, [退费] MONEY, [日期] DATE, [收退费编号] INTEGER);"),
        QStringLiteral(
            "CREATE UNIQUE INDEX IF NOT EXISTS [ux_伙食费退费记录_学号] ON [伙食费退费记录]([月份],"
            "[学号]) WHERE [学号]<>'';"),
        QStringLiteral(
            "CREATE UNIQUE INDEX IF NOT EXISTS [ux_伙食费退费记录_姓名] ON [伙食费退费记录]([月份],"
            "[班级名称],[姓名]) WHERE [学号]='';"),
        // The wrong passwords of each operator in a row and when the last was typed (seconds since
        // 1970, UTC): kept in the file, so a restart or another computer sharing it sees them.
        QStringLiteral("CREATE TABLE IF NOT EXISTS [登录失败记录] ([操作人员] TEXT NOT NULL PRIMARY KEY, "
                       "[失败次数] INTEGER NOT NULL DEFAULT 0, [失败时间] INTEGER NOT NULL DEFAULT 0);"),
        // The receipt number of a fee booking ([收退费编号], the key of [幼儿收退费]): "No." + year +
        // serial, taken with the booking. The serial of each year runs on in [收据序号], so that no
        // number is given twice, whatever is deleted or cleared since.
        QStringLiteral("CREATE TABLE IF NOT EXISTS [收据编号] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "[收退费编号] INTEGER, [年份] INTEGER, [序号] INTEGER);"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS [ux_收据编号_号] ON [收据编号]([年份],[序号]);"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS [ux_收据编号_收退费] ON [收据编号]([收退费编号]);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS [收据序号] ([年份] INTEGER, [序号] INTEGER);"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS [ux_收据序号_年份] ON [收据序号]([年份]);"),
        // A deleted booking's receipt: its number, what it said, who deleted it and when.
        QStringLiteral("CREATE TABLE IF NOT EXISTS [作废收据] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "[年份] INTEGER, [序号] INTEGER, [收退费编号] INTEGER, [日期] DATE, [学生姓名] TEXT, "
                       "[合计金额] MONEY, [操作人员] TEXT, [时间] TEXT);"),
        // The months closed to bookings (yyyy-mm), each closed once, with who closed it and when.
        QStringLiteral("CREATE TABLE IF NOT EXISTS [月结] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "[月份] TEXT, [操作人员] TEXT, [时间] TEXT);"),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS [ux_月结_月份] ON [月结]([月份]);"),
        // The operations log (data/OpLog.h) and the number and check of its last row, which every
        // append updates. The log has no index on its time: its window reads every row for the
        // chain's verdict anyway, and an index would be one more page written with every booking.
        // Files of an earlier version lose the one they had.
        QStringLiteral("CREATE TABLE IF NOT EXISTS [操作日志] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "[时间] TEXT, [操作人员] TEXT, [功能] TEXT, [动作] TEXT, [内容] TEXT, [校验] TEXT);"),
        QStringLiteral("DROP INDEX IF EXISTS [ix_操作日志_时间];"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS [操作日志末条] ([编号] INTEGER, [校验] TEXT);"),
    };
}

// The one row of [操作日志末条] in a log without rows.
const char* const kLogStart = "INSERT INTO [操作日志末条] ([编号],[校验]) VALUES (0,'');";

} // namespace

QStringList newDatabaseStatements(const QString& superUserPasswordHash) {
    const char* key = "[编号] INTEGER PRIMARY KEY AUTOINCREMENT";
    auto table = [&](const QString& name, const QStringList& cols, bool withKey) {
        QStringList defs;
        if (withKey) defs << QString::fromUtf8(key);
        defs << cols;
        return QStringLiteral("CREATE TABLE [%1] (%2);").arg(name, defs.join(QStringLiteral(", ")));
    };
    auto money = [](const QList<BookItem>& items) {
        QStringList out;
        for (const BookItem& item : items)
            out << QStringLiteral("[%1] MONEY").arg(item.column);
        return out;
    };
    const QStringList feeItems = money(bookitems::feeItems());
    const QStringList payItems = money(bookitems::payItems());
    QStringList s;
    s << table(QStringLiteral("用户信息"),
               {"[用户名称] TEXT", "[联系地址] TEXT", "[联系电话] TEXT", "[园长] TEXT", "[Email] TEXT",
                "[图片路径] TEXT"},
               false);
    s << table(QStringLiteral("操作人员"), {"[操作人员] TEXT", "[操作密码] TEXT"}, false);
    s << table(QStringLiteral("工作人员操作权限"),
               {"[操作人员] TEXT", "[系统功能类别] TEXT", "[系统功能名称] TEXT", "[操作权限] BOOLEAN"},
               false);
    s << table(QStringLiteral("操作权限集合表"), {"[系统功能类别] TEXT", "[系统功能名称] TEXT"}, false);
    s << table(QStringLiteral("班级"), {"[班级名称] TEXT", "[班主任] TEXT", "[简要描述] TEXT"}, true);
    s << table(QStringLiteral("收费标准"), QStringList{"[标准名称] TEXT"} + feeItems, true);
    s << table(QStringLiteral("工资标准"), QStringList{"[标准名称] TEXT"} + payItems, true);
    s << table(QStringLiteral("学生档案"),
               {"[学号] TEXT",     "[姓名] TEXT",     "[性别] TEXT",     "[民族] TEXT",     "[家庭住址] TEXT",
                "[住宅电话] TEXT", "[出生年月] DATE", "[入学年月] DATE", "[月龄] INTEGER",  "[父亲姓名] TEXT",
                "[父亲单位] TEXT", "[母亲姓名] TEXT", "[母亲单位] TEXT", "[父亲电话] TEXT", "[母亲电话] TEXT",
                "[班级名称] TEXT", "[介绍人] TEXT",   "[评语] TEXT",     "[收费标准] TEXT", "[备注] TEXT",
                "[照片] TEXT"},
               true);
    s << table(QStringLiteral("介绍人"),
               {"[姓名] TEXT", "[性别] TEXT", "[联系电话] TEXT", "[家庭住址] TEXT", "[备注] TEXT"}, true);
    s << table(QStringLiteral("教师档案"),
               {"[工号] TEXT",     "[姓名] TEXT",     "[性别] TEXT",     "[民族] TEXT",     "[出生日期] DATE",
                "[籍贯] TEXT",     "[政治面貌] TEXT", "[学历] TEXT",     "[证件号码] TEXT", "[家庭住址] TEXT",
                "[住宅电话] TEXT", "[移动电话] TEXT", "[电子信箱] TEXT", "[部门] TEXT",     "[职务] TEXT",
                "[技术职称] TEXT", "[工资标准] TEXT", "[入园日期] DATE", "[证书编号] TEXT", "[个人简介] TEXT",
                "[论文] TEXT"},
               true);
    s << table(
        QStringLiteral("幼儿收退费"),
        QStringList{"[日期] DATE", "[合计金额] MONEY", "[班级名称] TEXT", "[学号] TEXT", "[学生姓名] TEXT"} +
            feeItems + QStringList{"[退费] MONEY", "[备注] TEXT"},
        true);
    s << table(QStringLiteral("教工工资"),
               QStringList{"[日期] DATE", "[合计金额] MONEY", "[工号] TEXT", "[教工姓名] TEXT"} + payItems +
                   QStringList{"[扣除] MONEY", "[备注] TEXT"},
               true);
    s << table(QStringLiteral("支付佣金"),
               {"[日期] DATE", "[介绍人姓名] TEXT", "[支付金额] MONEY", "[备注] TEXT"}, true);
    s << table(QStringLiteral("收支项目"), {"[收支项目] TEXT", "[类型] TEXT"}, true);
    s << table(QStringLiteral("其它收支"),
               {"[日期] DATE", "[收支项目] TEXT", "[类型] TEXT", "[金额] MONEY", "[备注] TEXT"}, true);
    s << table(QStringLiteral("借贷登记"),
               {"[日期] DATE", "[借贷类型] TEXT", "[金额] MONEY", "[相关人员] TEXT", "[备注] TEXT"}, true);
    s << table(QStringLiteral("收支日记帐"),
               {"[日期] DATE", "[金额] MONEY", "[相关教师] TEXT", "[相关幼儿] TEXT", "[相关介绍人] TEXT",
                "[备注] TEXT"},
               false);
    s << table(QStringLiteral("学生体检"),
               {"[班级名称] TEXT", "[学号] TEXT", "[学生姓名] TEXT", "[出生日期] DATE", "[体检时间] DATE",
                "[身高] TEXT",     "[体重] TEXT", "[左眼视力] TEXT", "[右眼视力] TEXT", "[牙齿数] TEXT",
                "[龋齿数] TEXT",   "[听力] TEXT", "[心脏] TEXT",     "[腹部] TEXT",     "[肝功能] TEXT",
                "[血色素] TEXT",   "[肺部] TEXT", "[胸透] TEXT",     "[淋巴结] TEXT",   "[扁桃体] TEXT",
                "[健康评价] TEXT", "[备注] TEXT"},
               true);
    s << table(QStringLiteral("日常工作"),
               {"[日期] DATE", "[工作主题] TEXT", "[负责人] TEXT", "[联系电话] TEXT", "[具体安排] TEXT"},
               true);
    s << table(QStringLiteral("提醒设置"), {"[生日提醒] INTEGER", "[工作提醒] INTEGER", "[每日提醒] BOOLEAN"},
               false);
    s << table(QStringLiteral("临时生日提醒"),
               {"[班级名称] TEXT", "[姓名] TEXT", "[出生年月] DATE", "[联系电话] TEXT"}, false);
    s << addedTableStatements();

    // Lookups the windows make by date and by name.
    s << QStringLiteral("CREATE INDEX [ix_幼儿收退费_日期] ON [幼儿收退费]([日期]);");
    s << QStringLiteral("CREATE INDEX [ix_教工工资_日期] ON [教工工资]([日期]);");
    s << QStringLiteral("CREATE INDEX [ix_支付佣金_日期] ON [支付佣金]([日期]);");
    s << QStringLiteral("CREATE INDEX [ix_其它收支_日期] ON [其它收支]([日期]);");
    s << QStringLiteral("CREATE INDEX [ix_借贷登记_日期] ON [借贷登记]([日期]);");
    s << QStringLiteral("CREATE INDEX [ix_学生档案_姓名] ON [学生档案]([姓名]);");
    s << QStringLiteral("CREATE INDEX [ix_学生体检_体检时间] ON [学生体检]([体检时间]);");
    s << QStringLiteral("CREATE INDEX [ix_日常工作_日期] ON [日常工作]([日期]);");
    // By operator only: an operator's rights then come back in the order they were written (the
    // catalogue's), and the gate looks through 18 rows at most.
    s << QStringLiteral("CREATE INDEX [ix_工作人员操作权限] ON [工作人员操作权限]([操作人员]);");

    s << QStringLiteral("INSERT INTO [用户信息] VALUES ('', '', '', '', '', '');");
    s << QStringLiteral("INSERT INTO [提醒设置] VALUES (3, 3, 1);");
    QString h = superUserPasswordHash;
    h.replace(QLatin1Char('\''), QLatin1String("''"));
    s << QStringLiteral("INSERT INTO [操作人员] VALUES ('%1', '%2');").arg(superUserName(), h);
    for (const catalogue::Function& f : catalogue::functions())
        s << QStringLiteral("INSERT INTO [操作权限集合表] VALUES ('%1', '%2');").arg(f.category, f.name);
    s << QString::fromUtf8(kLogStart);
    return s;
}

QStringList tableNames() {
    static const QStringList names = [] {
        QStringList out;
        static const QRegularExpression re(
            QStringLiteral("^CREATE TABLE (?:IF NOT EXISTS )?\\[([^\\]]+)\\]"));
        for (const QString& s : newDatabaseStatements(QString()))
            if (const auto m = re.match(s); m.hasMatch()) out << m.captured(1);
        return out;
    }();
    return names;
}

QStringList requiredTableNames() {
    static const QStringList names = [] {
        QStringList out = tableNames();
        static const QRegularExpression re(QStringLiteral("^CREATE TABLE IF NOT EXISTS \\[([^\\]]+)\\]"));
        for (const QString& s : addedTableStatements())
            if (const auto m = re.match(s); m.hasMatch()) out.removeAll(m.captured(1));
        return out;
    }();
    return names;
}

void upgrade(Database& db) {
    for (const QString& s : addedTableStatements())
        db.exec(s);
    // Read first: opening a current file beside another writer needs no lock.
    if (db.select(QStringLiteral("select count(*) from [操作日志末条]"))
            .rows.value(0)
            .value(0)
            .toLongLong() == 0)
        db.exec(QString::fromUtf8(kLogStart));
    // Rights that joined the catalogue later: the catalogue row, and a row (no right) for every
    // operator, so that the rights window lists it and the gate refuses it until it is granted.
    QStringList present;
    for (const auto& row : db.select(QStringLiteral("select [系统功能名称] from [操作权限集合表]")).rows)
        present << row.value(0).toString();
    QList<const catalogue::Function*> missing;
    for (const catalogue::Function& f : catalogue::functions())
        if (!present.contains(f.name)) missing << &f;
    if (missing.isEmpty()) return;
    Transaction t(db);
    for (const catalogue::Function* f : missing) {
        const QVariantMap p = {{QStringLiteral("lb"), f->category}, {QStringLiteral("mc"), f->name}};
        db.exec(QStringLiteral("insert into [操作权限集合表]([系统功能类别],[系统功能名称]) values(:lb,:mc)"),
                p);
        QVariantMap q = p;
        q.insert(QStringLiteral("cj"), superUserName());
        db.exec(QStringLiteral(
                    "insert into [工作人员操作权限]([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                    "select [操作人员],:lb,:mc,0 from [操作人员] where [操作人员]<>:cj and not exists "
                    "(select 1 from [工作人员操作权限] where [工作人员操作权限].[操作人员]="
                    "[操作人员].[操作人员] and [系统功能名称]=:mc)"),
                q);
    }
    t.commit();
}

namespace {

// What the tables' statements say of their columns, read once from the statements themselves.
struct Columns {
    QStringList names;    // every column's name, once
    QStringList numbered; // the tables whose [编号] is their row key
};

const Columns& columns() {
    static const Columns c = [] {
        Columns out;
        const QString key = QStringLiteral("] ([编号] INTEGER PRIMARY KEY");
        for (const QString& s : newDatabaseStatements(QString())) {
            // "CREATE TABLE [T] (", the tables added later "CREATE TABLE IF NOT EXISTS [T] (".
            qsizetype start = -1;
            for (const QLatin1StringView head :
                 {QLatin1StringView("CREATE TABLE ["), QLatin1StringView("CREATE TABLE IF NOT EXISTS [")})
                if (s.startsWith(head)) start = head.size();
            if (start < 0) continue;
            const qsizetype end = s.indexOf(QLatin1Char(']'), start);
            if (end < 0) continue;
            if (QStringView(s).mid(end).startsWith(key)) out.numbered << s.mid(start, end - start);
            // "[name] TYPE" after the opening parenthesis.
            for (qsizetype at = s.indexOf(QLatin1Char('('), end);
                 (at = s.indexOf(QLatin1Char('['), at)) >= 0;) {
                const qsizetype close = s.indexOf(QLatin1Char(']'), at);
                if (close < 0) break;
                const QString name = s.mid(at + 1, close - at - 1);
                if (!out.names.contains(name)) out.names << name;
                at = close;
            }
        }
        return out;
    }();
    return c;
}

} // namespace

QStringList columnNames() {
    return columns().names;
}

bool numberedTable(const QString& table) {
    return columns().numbered.contains(table);
}

void createNewDatabase(const QString& path, const QString& key) {
    const QFileInfo fi(path);
    if (!safefile::makePrivateFolder(fi.absolutePath()))
        throw DbError(QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(fi.absolutePath())));
    Database::createFile(path, key, newDatabaseStatements(password::hash(initialSuperUserPassword())));
}

void setUpServer(const DataSource& source) {
    Database::setUpServer(source, newDatabaseStatements(password::hash(initialSuperUserPassword())));
}

} // namespace schema
