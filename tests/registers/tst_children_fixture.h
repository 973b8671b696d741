#pragma once

#include "TestApp.h"

#include "registers/ChildrenWindows.h"

#include <QStringList>

// A temporary installation with the children windows created as the start-up creates them.
struct Kids {
    explicit Kids(QDate today = QDate(2024, 5, 17)) : t(today), w(*t.ctx) {}

    qint64 child(const QString& name, const QString& cls = {}, QVariantMap more = {}) {
        more.insert(QStringLiteral("姓名"), name);
        if (!cls.isNull()) more.insert(QStringLiteral("班级名称"), cls);
        if (!more.contains(QStringLiteral("月龄"))) more.insert(QStringLiteral("月龄"), 0);
        return t.insert(QStringLiteral("学生档案"), more);
    }
    void classes(const QStringList& names) {
        for (const QString& n : names)
            t.insert(QStringLiteral("班级"), {{QStringLiteral("班级名称"), n}});
    }
    Dataset& xsda() { return t.dm.ADODS_xsda; }
    // The names the register shows, in its order.
    QStringList shown() {
        QStringList out;
        Dataset& ds = xsda();
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.value(r, ds.fieldIndex(QStringLiteral("姓名"))).toString();
        return out;
    }
    QStringList shownSorted() {
        QStringList s = shown();
        s.sort();
        return s;
    }

    TestApp t;
    ChildrenWindows w;
};
