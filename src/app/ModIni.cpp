// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModIni.h"

#include <QList>
#include <cstdlib>

#include "app/SingleInstance.h"
#include "support/HlpIniFLoadSave.h"
#include "support/Messages.h"
#include "support/Translate.h"

namespace {

TModIni::TExitHook& ExitHook() {
    static TModIni::TExitHook Hook;
    return Hook;
}

// The claim of this process, held while any module lives.
std::weak_ptr<TSingleInstance>& ProcessClaim() {
    static std::weak_ptr<TSingleInstance> Claim;
    return Claim;
}

// Live modules that own a settings helper, oldest first.
QList<TModIniLS*>& LiveLS() {
    static QList<TModIniLS*> List;
    return List;
}

} // namespace

TDMTranslate::TDMTranslate(QObject* Parent) : QObject(Parent) {}

TDMTranslate::~TDMTranslate() = default;

void TDMTranslate::Translate(bool First) {
    TranslateComponents(First);
    AfterTranslate();
}

bool TDMTranslate::TransLoaded(bool First) {
    TranslateComponents(First);
    const bool Result = IsTranslated();
    AfterTranslate();
    return Result;
}

// A module has no captions of its own; what it shows comes through tr_().
void TDMTranslate::TranslateComponents(bool /*First*/) {}

TModIni::TModIni(QObject* Parent) : TDMTranslate(Parent) {
    DataModuleCreate();
}

TModIni::~TModIni() = default;

TModIni::TExitHook TModIni::SetExitHook(TExitHook Hook) {
    TExitHook Previous = std::move(ExitHook());
    ExitHook() = std::move(Hook);
    return Previous;
}

void TModIni::DataModuleCreate() {
    FInstance = ProcessClaim().lock();
    if (FInstance)
        return;
    FInstance = std::make_shared<TSingleInstance>();
    if (FInstance->Claim(TSingleInstance::DefaultName())) {
        if (FInstance->IsPrimary()) {
            QObject::connect(FInstance.get(), &TSingleInstance::RaiseRequested, FInstance.get(),
                             [] { TSingleInstance::RaiseActiveWindow(); });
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

TModIniLS::TModIniLS(QObject* Parent) : TModIni(Parent) {
    if (Refused())
        return;
    FIniFLS = std::make_unique<THlpIniFLoadSave>();
    LiveLS().append(this);
}

TModIniLS::~TModIniLS() {
    LiveLS().removeOne(this);
}

THlpIniFLoadSave& TModIniLS::IniFLS() const {
    Q_ASSERT(FIniFLS);
    return *FIniFLS;
}

THlpIniFLoadSave* TModIniLS::SharedIniFLS() {
    return LiveLS().isEmpty() ? nullptr : LiveLS().constLast()->FIniFLS.get();
}
