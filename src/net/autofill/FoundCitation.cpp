// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/FoundCitation.h"

void FoundCitation::Set(const QString& Label, const QString& Value, const QString& Origin) {
    if (!Get(Label).isEmpty() || Value.trimmed().isEmpty())
        return;
    Replace(Label, Value, Origin);
}

void FoundCitation::Replace(const QString& Label, const QString& Value, const QString& Origin) {
    const auto Put = [&](QList<std::pair<QString, QString>>& List, const QString& Text) {
        for (auto& Item : List)
            if (Item.first == Label) {
                Item.second = Text;
                return;
            }
        List.append({Label, Text});
    };
    Put(Fields, Value.trimmed());
    Put(Origins, Origin);
}

QString FoundCitation::Get(const QString& Label) const {
    for (const auto& Field : Fields)
        if (Field.first == Label)
            return Field.second;
    return {};
}

QString FoundCitation::OriginOf(const QString& Label) const {
    for (const auto& Where : Origins)
        if (Where.first == Label)
            return Where.second;
    return {};
}
