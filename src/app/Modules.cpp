#include "app/Modules.h"

#include "app/Shell.h"

BasicRegisterWindows& InstalledModules::registers() {
    if (!registers_) {
        registers_ = std::make_unique<BasicRegisterWindows>(shell_.ctx);
        BasicRegisterWindows& r = *registers_;
        for (QWidget* w :
             std::initializer_list<QWidget*>{r.jbsz.get(), r.jsrxx.get(), r.jgdazl.get(), r.bjsz.get(),
                                             r.sfbzsz.get(), r.gzbz.get(), r.jsrsz.get(), r.jgzl.get()})
            shell_.addWindow(w);
    }
    return *registers_;
}

ChildrenWindows& InstalledModules::children() {
    if (!children_) {
        BasicRegisterWindows& r = registers();
        children_ = std::make_unique<ChildrenWindows>(shell_.ctx);
        ChildrenWindows& c = *children_;
        c.wire(shell_.ctx, r);
        for (QWidget* w :
             std::initializer_list<QWidget*>{c.yeda.get(), c.yedas.get(), c.xsdacx.get(), c.plcz.get()})
            shell_.addWindow(w);
    }
    return *children_;
}

TszrjzForm& InstalledModules::journal() {
    if (!journal_) {
        journal_ = std::make_unique<TszrjzForm>(shell_.ctx);
        shell_.addWindow(journal_.get());
    }
    return *journal_;
}

void InstalledModules::makeAll() {
    registers();
    children();
    journal();
}

std::unique_ptr<InstalledModules> installModules(Shell& shell) {
    auto m = std::make_unique<InstalledModules>(shell);
    InstalledModules* p = m.get();
    shell.addModule(
        QStringLiteral("班级设置"), [p] { return p->registers().jbsz->prepare(); },
        [p]() -> QDialog* { return p->registers().jbsz.get(); });
    shell.addModule(
        QStringLiteral("介绍人信息"), [p] { return p->registers().jsrxx->prepare(); },
        [p]() -> QDialog* { return p->registers().jsrxx.get(); });
    shell.addModule(
        QStringLiteral("幼儿档案资料"), [p] { return p->children().yeda->prepare(); },
        [p]() -> QDialog* { return p->children().yeda.get(); });
    shell.addModule(
        QStringLiteral("教工档案资料"), [p] { return p->registers().jgdazl->prepare(); },
        [p]() -> QDialog* { return p->registers().jgdazl.get(); });
    // The toolbar's "收支日记帐".
    shell.addModule(
        QStringLiteral("收支日记帐"), [p] { return p->journal().prepare(); },
        [p]() -> QDialog* { return &p->journal(); });
    return m;
}
