#pragma once

#include "registers/BatchOperations.h"
#include "registers/ChildEditor.h"
#include "registers/ChildReports.h"
#include "registers/ChildrenList.h"
#include "registers/StudentQuery.h"

#include <memory>

// The children windows, created once for the run and wired to one another; wire() hands the
// editor the registers behind its three setting buttons.
struct ChildrenWindows {
    explicit ChildrenWindows(AppContext& ctx)
        : card(std::make_unique<TyezlkreportForm>(ctx)), yedas(std::make_unique<TyedasForm>(ctx, *card)),
          xsdacx(std::make_unique<TxsdacxForm>(ctx)), plcz(std::make_unique<TplczForm>(ctx)),
          yeda(std::make_unique<TyedaForm>(ctx, *yedas, *xsdacx, *plcz)) {}

    // The setting buttons open their registers as the main window does, through the gate of the
    // register's own function. Registers is the basic register windows (classes and standards list
    // jbsz, introducers jsrxx).
    template <class Registers> void wire(AppContext&, Registers& r) {
        TyedasForm* e = yedas.get();
        QObject::connect(e, &TyedasForm::classesWanted, e, [&r] { r.jbsz->ShowKind(1); });
        QObject::connect(e, &TyedasForm::standardsWanted, e, [&r] { r.jbsz->ShowKind(2); });
        QObject::connect(e, &TyedasForm::introducersWanted, e, [&r] { r.jsrxx->ShowFromSetting(); });
    }

    std::unique_ptr<TyezlkreportForm> card;
    std::unique_ptr<TyedasForm> yedas;
    std::unique_ptr<TxsdacxForm> xsdacx;
    std::unique_ptr<TplczForm> plcz;
    std::unique_ptr<TyedaForm> yeda;
};
