// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "program/ProgramModule.h"

class SettingsFile;

// A module that owns the program's one settings helper, created only once the
// single-instance check has let the program go on.
class SettingsModule : public ProgramModule {
    Q_OBJECT

public:
    explicit SettingsModule(QObject* Parent = nullptr);
    ~SettingsModule() override;

    // The settings helper; exists whenever the program runs (see HasSettings).
    SettingsFile& Settings() const;
    // False only for a refused module whose exit hook returned.
    bool HasSettings() const { return FSettings != nullptr; }

    // The settings helper of the live module, or none when there is none.
    static SettingsFile* SharedSettings();

private:
    std::unique_ptr<SettingsFile> FSettings;
};
