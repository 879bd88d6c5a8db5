// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class THlpIniFLoadSave;
class TSingleInstance;

// Base of the program's non-visual modules, with the translation hooks. Texts come
// from the string table through tr_(), which already translates them, so the
// hooks have nothing left to translate.
class TDMTranslate : public QObject {
    Q_OBJECT

public:
    explicit TDMTranslate(QObject* Parent = nullptr);
    ~TDMTranslate() override;

    // Whether the module's texts are in the user's language.
    virtual bool IsTranslated() const { return true; }
    // Runs after each translation; for descendants that derive texts of their own.
    virtual void AfterTranslate() {}
    // Translates the module (First: the first time; else again, for a new language).
    virtual void Translate(bool First);
    // Translates like Translate and reports IsTranslated.
    virtual bool TransLoaded(bool First);

private:
    void TranslateComponents(bool First);
};

// A module whose creation lets only one copy of the program run: when another
// copy runs, it says so, brings that copy forward and ends the program.
class TModIni : public TDMTranslate {
    Q_OBJECT

public:
    // How the program ends when it is refused; receives the exit code.
    using TExitHook = std::function<void(int)>;

    explicit TModIni(QObject* Parent = nullptr);
    ~TModIni() override;

    // True when another copy was running. Only seen when the exit hook returned.
    bool Refused() const { return FRefused; }

    // Replaces the way a refused start ends (tests); returns the previous hook. An
    // empty hook restores the default, which ends the process with the code.
    static TExitHook SetExitHook(TExitHook Hook);

private:
    void DataModuleCreate();

    // Shared by every module of this process: the process is one copy, however
    // many modules it makes.
    std::shared_ptr<TSingleInstance> FInstance;
    bool FRefused = false;
};

// A module that owns the program's one settings helper, created only once the
// single-instance check has let the program go on.
class TModIniLS : public TModIni {
    Q_OBJECT

public:
    explicit TModIniLS(QObject* Parent = nullptr);
    ~TModIniLS() override;

    // The settings helper; exists whenever the program runs (see HasIniFLS).
    THlpIniFLoadSave& IniFLS() const;
    // False only for a refused module whose exit hook returned.
    bool HasIniFLS() const { return FIniFLS != nullptr; }

    // The settings helper of the live module, or none when there is none.
    static THlpIniFLoadSave* SharedIniFLS();

private:
    std::unique_ptr<THlpIniFLoadSave> FIniFLS;
};
