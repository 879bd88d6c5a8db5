// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// What the user typed into the autofill box, recognised.
struct Identifier {
    enum Type {
        None, // nothing autofill knows (Problem says why)
        Doi,  // Value: the bare DOI ("10.1038/ng.3834"), from "10.", "doi:" or a doi.org address
        Isbn, // Value: 10 or 13 digits (X last for ISBN-10), check digit verified
        Pmid, // Value: the digits, from "123", "PMID 123" or "pmid:123"
        WebAddress, // Value: an http or https address
    };
    Type Kind = None;
    QString Value;
    QString Problem; // for None: why, translated, in a sentence

    static Identifier Parse(QStringView Text);
};
