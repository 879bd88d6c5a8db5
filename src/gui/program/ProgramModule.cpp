// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/ProgramModule.h"

#include <QList>
#include <cstdlib>

#include "base/MessageSink.h"
#include "base/Translation.h"
#include "program/SingleInstance.h"

namespace {

ProgramModule::ExitHookFn& ExitHook() {
    static ProgramModule::ExitHookFn Hook;
    return Hook;
}

// The claim of this process, held while any module lives.
std::weak_ptr<SingleInstance>& ProcessClaim() {
    static std::weak_ptr<SingleInstance> Claim;
    return Claim;
}

} // namespace

ProgramModule::ProgramModule(QObject* Parent) : QObject(Parent) {
    ClaimSingleCopy();
}

ProgramModule::~ProgramModule() = default;

ProgramModule::ExitHookFn ProgramModule::SetExitHook(ExitHookFn Hook) {
    ExitHookFn Previous = std::move(ExitHook());
    ExitHook() = std::move(Hook);
    return Previous;
}

void ProgramModule::ClaimSingleCopy() {
    FInstance = ProcessClaim().lock();
    if (FInstance)
        return;
    FInstance = std::make_shared<SingleInstance>();
    if (FInstance->Claim(SingleInstance::DefaultName())) {
        if (FInstance->IsPrimary()) {
            QObject::connect(FInstance.get(), &SingleInstance::RaiseRequested, FInstance.get(),
                             [] { SingleInstance::RaiseActiveWindow(); });
            ProcessClaim() = FInstance;
        }
        return;
    }
    FRefused = true;
    // The user reads why nothing new opens before the other copy jumps forward.
    MessError(tr_("The program has been ordered to run, when it was already executing, it "
                  "will be returned to the one that was previously executed"));
    FInstance->RequestRaise();
    if (ExitHook())
        ExitHook()(0);
    else
        std::exit(0);
}
