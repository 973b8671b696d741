/*
 * Saves, checks and deletes fee bookings, keeping each row and its receipt number in step. check
 * judges the values but book does not call it, so it has to run first. book and remove each wrap
 * their two writes in one transaction, so an error before commit undoes both.
 */
#include "accounts/Fees.h"

#include "data/ClosedMonths.h"
#include "data/DMForm.h"
#include "data/OpLogText.h"
#include "data/ReceiptNumbers.h"
#include "data/RecordLayout.h"

namespace {

const RecordLayout<Booking>& layout() {
    using B = Booking;
    using L = RecordLayout<B>;
    static const L l("幼儿收退费", {{"日期", "rq", &B::date},
                                    {"合计金额", "hjje", &B::total},
                                    L::verbatim("班级名称", "bjmc", &B::className),
                                    {"学号", "xh", &B::number},
                                    {"学生姓名", "xsxm", &B::name},
                                    L::items(&B::items, bookitems::feeItems()),
                                    {"退费", "tf", &B::takenOff},
                                    {"备注", "bz", &B::remark}});
    return l;
}

} // namespace

Booking Booking::fromRow(const Dataset& row) {
    return layout().fromRow(row);
}

namespace fees {

// Returns the first rule that fails: with child and standard both missing, only the child is told.
// A name of nothing but spaces counts as missing.
Check check(const Booking& b) {
    if (b.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("学生姓名"), QStringLiteral("请点击左框班级名称，选择交费幼儿！"),
                       Refusal::Icon::Information};
    if (b.standard.trimmed().isEmpty())
        return Refusal{QStringLiteral("收费标准"), QStringLiteral("收费标准不能为空！")};
    return std::nullopt;
}

void prepareBooking(DMForm& dm) {
    const QString table = layout().table().table();
    const QStringList statements = QStringList{layout().table().insertSql(), oplog::readRowSql(table)} +
                                   closedmonths::writeCheckStatements() + receiptno::takeStatements();
    // The first statement that fails ends the loop, so those after it are not compiled ahead
    // either.
    try {
        for (const QString& sql : statements)
            dm.mainADOC.prepare(sql);
    } catch (const DbError&) {
    }
}

qint64 book(DMForm& dm, const Booking& b) {
    Booking written = b;
    // The total is worked out on a copy, so whatever the caller left in b.total is ignored.
    written.total = bookitems::total(b);
    // A booking and its number are kept together or not at all.
    Transaction t(dm.mainADOC);
    const qint64 key = layout().store(dm, written, 0);
    // The number is tied to the row's key, so the row has to be stored first.
    receiptno::take(dm.mainADOC, key, b.date);
    t.commit();
    return key;
}

void remove(DMForm& dm, Dataset& list, const QString& operatorName, const QDateTime& time) {
    // With the list closed or empty there is no current row, and nothing is written.
    if (!list.isOpen() || list.recordCount() == 0) return;
    Transaction t(dm.mainADOC);
    // This has to come before the deletion, while the current row still gives the key.
    receiptno::voidFor(dm.mainADOC, list.field(QStringLiteral("编号")).toLongLong(), operatorName, time);
    // The deletion leaves its row in the operations log through the store path, in this transaction.
    removeCurrent(dm, list);
    t.commit();
}

} // namespace fees
