// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "autofill/FoundCitation.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// Holds what was found about one work as label and value pairs beside a matching list of origins,
// and turns the record into JSON and back. Field values are written through Replace, which updates
// both lists together; Set only adds the check that the label is still free. ToJson saves the
// label order next to the field object, and FromJson settles that order first and then calls Set
// per label, so values read back meet the same trimming and blank check. Names bypass this path
// and have their own pair of converters.
QJsonArray NamesToJson(const QList<FoundName>& Names) {
    QJsonArray Array;
    for (const FoundName& N : Names) {
        if (N.IsWhole())
            Array.append(QJsonObject{{u"name"_s, N.Whole}});
        else
            Array.append(QJsonObject{{u"last"_s, N.Last}, {u"first"_s, N.First}});
    }
    return Array;
}

// A missing value or one of another type reads as an empty array and so gives no names.
QList<FoundName> NamesFromJson(const QJsonValue& Value) {
    QList<FoundName> Names;
    for (const QJsonValue& Item : Value.toArray()) {
        const QJsonObject O = Item.toObject();
        FoundName N;
        N.Last = O.value(u"last"_s).toString();
        N.First = O.value(u"first"_s).toString();
        // "name" is read only when both parts are empty, so an item carrying all three keys keeps
        // its parts.
        if (N.IsWhole())
            N.Whole = O.value(u"name"_s).toString();
        if (!N.IsEmpty())
            Names.append(N);
    }
    return Names;
}

} // namespace

void FoundCitation::Set(const QString& Label, const QString& Value, const QString& Origin) {
    if (!Get(Label).isEmpty())
        return;
    Replace(Label, Value, Origin);
}

void FoundCitation::Replace(const QString& Label, const QString& Value, const QString& Origin) {
    const QString Trimmed = Value.trimmed();
    if (Trimmed.isEmpty())
        return;
    // Overwrites an entry where it stands, so a replaced value keeps its place in the order; only
    // a new label goes to the end.
    auto Put = [&](QList<std::pair<QString, QString>>& List, const QString& Text) {
        for (auto& Entry : List)
            if (Entry.first == Label) {
                Entry.second = Text;
                return;
            }
        List.append({Label, Text});
    };
    Put(Fields, Trimmed);
    Put(Origins, Origin);
}

QString FoundCitation::Get(const QString& Label) const {
    for (const auto& Entry : Fields)
        if (Entry.first == Label)
            return Entry.second;
    return {};
}

QString FoundCitation::OriginOf(const QString& Label) const {
    for (const auto& Entry : Origins)
        if (Entry.first == Label)
            return Entry.second;
    return {};
}

QJsonObject FoundCitation::ToJson() const {
    QJsonObject Object;
    Object[u"kind"_s] = KindName(Kind);
    // A JSON object keeps no order, so the fields go as pairs in an array too.
    QJsonObject FieldObject;
    QJsonArray Order;
    for (const auto& [Label, Value] : Fields) {
        FieldObject[Label] = Value;
        Order.append(Label);
    }
    Object[u"fields"_s] = FieldObject;
    Object[u"order"_s] = Order;
    Object[u"authors"_s] = NamesToJson(Authors);
    Object[u"editors"_s] = NamesToJson(Editors);
    if (EditorsEtAl)
        Object[u"editors_et_al"_s] = true;
    QJsonObject OriginObject;
    for (const auto& [Label, Origin] : Origins)
        OriginObject[Label] = Origin;
    Object[u"origins"_s] = OriginObject;
    return Object;
}

FoundCitation FoundCitation::FromJson(const QJsonObject& Object) {
    FoundCitation C;
    const int Kind = KindFromName(Object.value(u"kind"_s).toString());
    // The number is checked before the cast, so a kind that is unknown or not offered by the form
    // becomes ckWeb.
    C.Kind = Kind >= 0 && Kind < FormKindCount ? CiteKind(Kind) : ckWeb;
    const QJsonObject FieldObject = Object.value(u"fields"_s).toObject();
    const QJsonObject OriginObject = Object.value(u"origins"_s).toObject();
    QStringList Order;
    // Labels without a field and repeated labels are skipped.
    for (const QJsonValue& Label : Object.value(u"order"_s).toArray())
        if (FieldObject.contains(Label.toString()) && !Order.contains(Label.toString()))
            Order.append(Label.toString());
    // Fields the order does not mention still get in, after the ordered ones and sorted, as keys()
    // returns them.
    for (const QString& Label : FieldObject.keys())
        if (!Order.contains(Label))
            Order.append(Label);
    for (const QString& Label : Order)
        C.Set(Label, FieldObject.value(Label).toString(), OriginObject.value(Label).toString());
    C.Authors = NamesFromJson(Object.value(u"authors"_s));
    C.Editors = NamesFromJson(Object.value(u"editors"_s));
    C.EditorsEtAl = Object.value(u"editors_et_al"_s).toBool();
    // The names' origins have no field of that label, so the loop over Order does not bring them
    // in.
    for (const QString& Label : {u"authors"_s, u"editors"_s})
        if (OriginObject.contains(Label))
            C.Origins.append({Label, OriginObject.value(Label).toString()});
    return C;
}
