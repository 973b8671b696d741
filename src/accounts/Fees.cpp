#include "accounts/Fees.h"

#include "data/BookItems.h"
#include "data/Dataset.h"

namespace {

const QString kTable = QStringLiteral("幼儿收退费");

// The booking's columns with their parameters, in the order the insert names them.
const RecordTable& table() {
    static const RecordTable t = [] {
        QList<RecordTable::Column> c = {{QStringLiteral("日期"), QStringLiteral("rq")},
                                        {QStringLiteral("合计金额"), QStringLiteral("hjje")},
                                        {QStringLiteral("班级名称"), QStringLiteral("bjmc")},
                                        {QStringLiteral("学号"), QStringLiteral("xh")},
                                        {QStringLiteral("学生姓名"), QStringLiteral("xsxm")}};
        for (const BookItem& item : bookitems::feeItems())
            c.append({item.column, item.param});
        c.append({QStringLiteral("退费"), QStringLiteral("tf")});
        c.append({QStringLiteral("备注"), QStringLiteral("bz")});
        return RecordTable(kTable, c);
    }();
    return t;
}

QVariant money(Money m) {
    return QVariant::fromValue(m);
}

} // namespace

Booking Booking::fromRow(const Dataset& row) {
    Booking b;
    b.date = row.field(QStringLiteral("日期")).toDate();
    b.total = row.field(QStringLiteral("合计金额")).value<Money>();
    b.className = row.text(QStringLiteral("班级名称"));
    b.number = row.text(QStringLiteral("学号"));
    b.name = row.text(QStringLiteral("学生姓名"));
    for (const BookItem& item : bookitems::feeItems())
        b.items << row.field(item.column).value<Money>();
    b.refund = row.field(QStringLiteral("退费")).value<Money>();
    b.remark = row.text(QStringLiteral("备注"));
    return b;
}

namespace fees {

Check check(const Booking& b, const QString& standardName) {
    if (b.name.trimmed().isEmpty())
        return Refusal{QString::fromUtf8(kChildColumn), QStringLiteral("请点击左框班级名称，选择交费幼儿！")};
    if (standardName.trimmed().isEmpty())
        return Refusal{QStringLiteral("收费标准"), QStringLiteral("收费标准不能为空！")};
    if (!b.date.isValid())
        return Refusal{QStringLiteral("日期"),
                       QStringLiteral("“收费日期”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！")};
    return std::nullopt;
}

Money total(const QList<Money>& items, Money refund) {
    return bookitems::total(items, refund);
}

qint64 book(DMForm& dm, const Booking& b) {
    QVariantMap p;
    p.insert(QStringLiteral("rq"), b.date);
    p.insert(QStringLiteral("hjje"), money(b.total));
    p.insert(QStringLiteral("bjmc"), b.className);
    p.insert(QStringLiteral("xh"), b.number.trimmed());
    p.insert(QStringLiteral("xsxm"), b.name.trimmed());
    const QList<BookItem>& items = bookitems::feeItems();
    for (qsizetype i = 0; i < items.size(); ++i)
        p.insert(items[i].param, money(b.items.value(i)));
    p.insert(QStringLiteral("tf"), money(b.refund));
    p.insert(QStringLiteral("bz"), b.remark.trimmed());
    return storeRecord(dm, table(), p, 0);
}

} // namespace fees
