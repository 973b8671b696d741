#include "app/Modules.h"

#include "app/Shell.h"

std::unique_ptr<InstalledModules> installModules(Shell& shell) {
    auto m = std::make_unique<InstalledModules>(shell.ctx);
    BasicRegisterWindows& r = m->registers;
    ChildrenWindows& c = m->children;
    c.wire(shell.ctx, r);

    shell.addModule(
        QStringLiteral("班级设置"), [&r] { return r.jbsz->prepare(); }, r.jbsz.get());
    shell.addModule(
        QStringLiteral("介绍人信息"), [&r] { return r.jsrxx->prepare(); }, r.jsrxx.get());
    shell.addModule(
        QStringLiteral("幼儿档案资料"), [&c] { return c.yeda->prepare(); }, c.yeda.get());
    shell.addModule(
        QStringLiteral("教工档案资料"), [&r] { return r.jgdazl->prepare(); }, r.jgdazl.get());

    for (QWidget* w :
         std::initializer_list<QWidget*>{r.bjsz.get(), r.sfbzsz.get(), r.gzbz.get(), r.jsrsz.get(),
                                         r.jgzl.get(), c.yedas.get(), c.xsdacx.get(), c.plcz.get()})
        shell.addWindow(w);
    return m;
}
