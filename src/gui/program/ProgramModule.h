// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class SingleInstance;

// A module whose creation lets only one copy of the program run: when another
// copy runs, it says so, brings that copy forward and ends the program.
class ProgramModule : public QObject {
    Q_OBJECT

public:
    // How the program ends when it is refused; receives the exit code.
    using ExitHookFn = std::function<void(int)>;

    explicit ProgramModule(QObject* Parent = nullptr);
    ~ProgramModule() override;

    // True when another copy was running. Only seen when the exit hook returned.
    bool Refused() const { return FRefused; }

    // Replaces the way a refused start ends (tests); returns the previous hook. An
    // empty hook restores the default, which ends the process with the code.
    static ExitHookFn SetExitHook(ExitHookFn Hook);

private:
    void ClaimSingleCopy();

    // Shared by every module of this process: the process is one copy, however
    // many modules it makes.
    std::shared_ptr<SingleInstance> FInstance;
    bool FRefused = false;
};
