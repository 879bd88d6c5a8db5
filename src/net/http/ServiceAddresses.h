// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class UserIniFile;

// The base addresses (without a trailing slash) of the services that fill a
// citation from an identifier. Requests keep the real services' paths after
// them, so a mirror, a proxy or a local test server can stand in for each.
struct ServiceAddresses {
    QString DoiResolver = QStringLiteral("https://doi.org");
    QString CrossrefApi = QStringLiteral("https://api.crossref.org");
    QString OpenLibraryApi = QStringLiteral("https://openlibrary.org");
    QString EutilsApi = QStringLiteral("https://eutils.ncbi.nlm.nih.gov");
    // An e-mail address the services may write to about this program's
    // requests ([Services] Contact), named in the User-Agent and, for the
    // E-utilities, sent with each request; empty by default: nothing is sent.
    QString Contact;

    // The [Services] section of the settings (DoiResolver, CrossrefApi,
    // OpenLibraryApi, EutilsApi) over the defaults, then the environment
    // (CITOMAT_DOI_RESOLVER, CITOMAT_CROSSREF_API, CITOMAT_OPENLIBRARY_API,
    // CITOMAT_EUTILS_API) over both. Settings may be null. Values that are not
    // http(s) addresses are ignored; a trailing slash is dropped. Contact is
    // read from the settings and CITOMAT_CONTACT; a value that is not one
    // address without blanks or control characters is ignored.
    static ServiceAddresses Read(const UserIniFile* Settings);
};
