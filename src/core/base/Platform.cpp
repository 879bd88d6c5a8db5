// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Platform.h"

#include "base/SystemPlatform.h"

namespace {

Platform* GPlatform = nullptr;

SystemPlatform& TheSystem() {
    static SystemPlatform P;
    return P;
}

} // namespace

Platform& CurrentPlatform() {
    return GPlatform ? *GPlatform : TheSystem();
}

Platform* SetPlatform(Platform* P) {
    Platform* Previous = GPlatform;
    GPlatform = P;
    return Previous;
}
