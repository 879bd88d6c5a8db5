// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/ServiceAddresses.h"

#include <QRegularExpression>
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

// Leaves Address as it was when Value is refused or empty, so a bad or missing setting falls back
// to the layer below it.
void Override(QString& Address, const QString& Value) {
    if (const QString Base = BaseAddress(Value); !Base.isEmpty())
        Address = Base;
}

// Value as a contact address: one e-mail address, nothing that could end a
// header line or a query parameter.
QString ContactAddress(const QString& Value) {
    static const QRegularExpression Address(
        u"^[^\\s@;()<>\"&=#?%/\\\\]+@[^\\s@;()<>\"&=#?%/\\\\]+$"_s);
    const QString Trimmed = Value.trimmed();
    if (Trimmed.size() > 200 || !Address.match(Trimmed).hasMatch())
        return {};
    // The pattern lets through control characters and letters such as "ü"; this loop keeps only
    // printable ASCII.
    for (const QChar C : Trimmed)
        if (C.unicode() < 0x21 || C.unicode() > 0x7e)
            return {};
    return Trimmed;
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
    // The environment must come second, because the later usable value wins.
    for (const Entry& E : Entries) {
        if (Settings)
            Override(A.*E.Address,
                     Settings->ReadString(u"Services"_s, QString::fromLatin1(E.Key), QString()));
        Override(A.*E.Address, qEnvironmentVariable(E.Variable));
    }
    if (Settings)
        A.Contact = ContactAddress(Settings->ReadString(u"Services"_s, u"Contact"_s, QString()));
    // An unset variable gives an empty string here, and the contact from the settings then stays.
    if (const QString Contact = ContactAddress(qEnvironmentVariable("CITOMAT_CONTACT"));
        !Contact.isEmpty())
        A.Contact = Contact;
    return A;
}
