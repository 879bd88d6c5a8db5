// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/ServiceAddresses.h"

#include <QUrl>

#include "files/UserIniFile.h"

using namespace Qt::StringLiterals;

namespace {

// Value as a base address, or nothing when it is not an http(s) address.
QString BaseAddress(QString Value) {
    Value = Value.trimmed();
    while (Value.endsWith(u'/'))
        Value.chop(1);
    const QUrl Url(Value, QUrl::StrictMode);
    const QString Scheme = Url.scheme().toLower();
    if (!Url.isValid() || Url.host().isEmpty() || (Scheme != u"http"_s && Scheme != u"https"_s))
        return {};
    return Value;
}

void Override(QString& Address, const QString& Value) {
    if (const QString Base = BaseAddress(Value); !Base.isEmpty())
        Address = Base;
}

} // namespace

ServiceAddresses ServiceAddresses::Read(const UserIniFile* Settings) {
    ServiceAddresses A;
    struct Entry {
        QString ServiceAddresses::*Address;
        const char* Key;
        const char* Variable;
    };
    const Entry Entries[] = {
        {&ServiceAddresses::DoiResolver, "DoiResolver", "CITOMAT_DOI_RESOLVER"},
        {&ServiceAddresses::CrossrefApi, "CrossrefApi", "CITOMAT_CROSSREF_API"},
        {&ServiceAddresses::OpenLibraryApi, "OpenLibraryApi", "CITOMAT_OPENLIBRARY_API"},
        {&ServiceAddresses::EutilsApi, "EutilsApi", "CITOMAT_EUTILS_API"},
    };
    for (const Entry& E : Entries) {
        if (Settings)
            Override(A.*E.Address,
                     Settings->ReadString(u"Services"_s, QString::fromLatin1(E.Key), QString()));
        Override(A.*E.Address, qEnvironmentVariable(E.Variable));
    }
    return A;
}
