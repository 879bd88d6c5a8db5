// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/SettingsModule.h"

#include <QList>

#include "files/SettingsFile.h"

namespace {

// Live modules that own a settings helper, oldest first.
QList<SettingsModule*>& LiveLS() {
    static QList<SettingsModule*> List;
    return List;
}

} // namespace

SettingsModule::SettingsModule(QObject* Parent) : ProgramModule(Parent) {
    if (Refused())
        return;
    FSettings = std::make_unique<SettingsFile>();
    LiveLS().append(this);
}

SettingsModule::~SettingsModule() {
    LiveLS().removeOne(this);
}

SettingsFile& SettingsModule::Settings() const {
    Q_ASSERT(FSettings);
    return *FSettings;
}

SettingsFile* SettingsModule::SharedSettings() {
    return LiveLS().isEmpty() ? nullptr : LiveLS().constLast()->FSettings.get();
}
