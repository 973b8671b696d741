#pragma once

#include "TestApp.h"

#include "accounts/FeeWindows.h"
#include "accounts/Fees.h"
#include "accounts/Receipt.h"
#include "ui/CurrencyEdit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QTest>

// The fee desk and the fee records as the tests drive them.
namespace feetest {

inline void press(QWidget& window, const char* name) {
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

// Three classes (中班 without children), two children called 王明 in different classes, and two
// fee standards: 全托 comes to 1200.00, 半托 to 800.00.
struct Desk {
    Desk() : w(*t.ctx) {
        t.ctx->session.setKindergartenName("阳光幼儿园");
        for (const char* c : {"大班", "中班", "小班"})
            t.insert("班级", {{"班级名称", QString::fromUtf8(c)}});
        t.insert("学生档案", {{"学号", "001"}, {"姓名", "王明"}, {"班级名称", "大班"}});
        t.insert("学生档案", {{"学号", "002"}, {"姓名", "李红"}, {"班级名称", "小班"}});
        t.insert("学生档案", {{"学号", "003"}, {"姓名", "王明"}, {"班级名称", "小班"}});
        t.insert("收费标准", {{"标准名称", "全托"},
                              {"管理费", "100.00"},
                              {"保教费", "600.00"},
                              {"保健费", "50.00"},
                              {"生活用品费", "49.99"},
                              {"伙食费", "400.01"}});
        t.insert("收费标准", {{"标准名称", "半托"}, {"保教费", "500.00"}, {"伙食费", "300.00"}});
    }
    TyesfsForm& desk() { return *w.yesfs; }
    // The list opened as its opener leaves it, then the fee desk from its "收费".
    void atDesk(const std::function<void(TyesfsForm&)>& step) {
        if (!t.dm.ADODS_yestf.isOpen()) QVERIFY(w.yesf->prepare());
        t.modal.then([step](QDialog& d) { step(static_cast<TyesfsForm&>(d)); });
        press(*w.yesf, "SpeedButton1");
    }
    // The stored row, amounts in the cents they are kept in.
    QString row(const QString& where = "1=1") {
        return t
            .scalar("select [日期]||'|'||[合计金额]||'|'||[班级名称]||'|'||[学号]||'|'||[学生姓名]||'|'||"
                    "[管理费]||'|'||[保教费]||'|'||[保健费]||'|'||[体检费]||'|'||[伙食预交费]||'|'||"
                    "[生活用品费]||'|'||[书本费]||'|'||[伙食费]||'|'||[接送费]||'|'||[其它费用]||'|'||"
                    "[退费]||'|'||[备注] from [幼儿收退费] where " +
                    where + " order by [编号] desc limit 1")
            .toString();
    }

    TestApp t;
    FeeWindows w;
};

inline void pick(TyesfsForm& e, const QString& standard) {
    e.ComboBox1->setCurrentIndex(e.ComboBox1->findText(standard));
}

inline CurrencyEdit* box(TyesfsForm& e, int n) {
    return e.findChild<CurrencyEdit*>(QStringLiteral("CurrencyEdit%1").arg(n));
}

inline QString textOf(const Page& p, const QString& role) {
    const QStringList t = p.texts(role);
    return t.size() == 1 ? t.first() : QStringLiteral("<%1 × %2>").arg(role).arg(t.size());
}

// The receipt's amounts as printed: the ten items and the refund.
inline QStringList amountsOf(const Page& p) {
    QStringList out(11);
    for (const PageItem& i : p.itemsOf("amount"))
        out[i.column] = i.text;
    return out;
}

} // namespace feetest
