#pragma once

#include "registers/BasicSettingsWindow.h"
#include "registers/ClassEditor.h"
#include "registers/IntroducerEditor.h"
#include "registers/IntroducerList.h"
#include "registers/StaffEditor.h"
#include "registers/StaffList.h"
#include "registers/StandardEditor.h"

#include <memory>

// The windows of the basic registers, created once for the run and wired to the windows they open.
// Other modules reach the standards list (ShowKind) and the introducer list through here.
struct BasicRegisterWindows {
    explicit BasicRegisterWindows(AppContext& ctx)
        : bjsz(std::make_unique<TbjszForm>(ctx)), sfbzsz(std::make_unique<TsfbzszForm>(ctx)),
          gzbz(std::make_unique<TgzbzForm>(ctx)),
          jbsz(std::make_unique<TjbszForm>(ctx, *bjsz, *sfbzsz, *gzbz)),
          jsrsz(std::make_unique<TjsrszForm>(ctx)), jsrxx(std::make_unique<TjsrxxForm>(ctx, *jsrsz)),
          jgzl(std::make_unique<TjgzlForm>(ctx, *jbsz)), jgdazl(std::make_unique<TjgdazlForm>(ctx, *jgzl)) {}

    std::unique_ptr<TbjszForm> bjsz;     // class editor
    std::unique_ptr<TsfbzszForm> sfbzsz; // fee standard editor
    std::unique_ptr<TgzbzForm> gzbz;     // salary standard editor
    std::unique_ptr<TjbszForm> jbsz;     // classes / fee standards / salary standards list
    std::unique_ptr<TjsrszForm> jsrsz;   // introducer editor
    std::unique_ptr<TjsrxxForm> jsrxx;   // introducers list
    std::unique_ptr<TjgzlForm> jgzl;     // staff editor
    std::unique_ptr<TjgdazlForm> jgdazl; // staff list
};
