// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "citation/AuthorsValid.h"

#include "base/Translation.h"
#include "citation/AuthorTable.h"
#include "citation/CitationRecord.h"

namespace {

// The message for the current row, or empty when it passes.
QString CheckRow(const AuthorTable& T, int N, const CitationRecord& LangRec) {
    const bool First = !T.Field(laFirst).isEmpty();
    const bool Last = !T.Field(laLast).isEmpty();
    const bool Author = !T.Field(laAuthor).isEmpty();
    const bool Link = !T.Field(laLink).isEmpty();
    // A first name alone does not satisfy a link.
    if (Link && !Last && !Author)
        return tr_("Link to author without last or author");
    if (Last && Author)
        return tr_("The last and the author have a value assigned");
    // With a limit of 3, row 4 is one too many; row 1 can fail only when the limit is below 1.
    if (Author && N > LangRec.author_num)
        return N == 1 ? tr_("Authors are not allowed") : tr_("Too many Authors");
    if ((First || Last) && N > LangRec.last_num)
        return N == 1 ? tr_("First/Last are not allowed") : tr_("Too many First/Last");
    return QString();
}

} // namespace

bool AuthorsValid(AuthorTable& Table, const CitationRecord& LangRec, QString& Message) {
    if (Table.Modified())
        Table.Post();
    // Keeps the walk from announcing each row it passes. The loop is left by break so that
    // EnableControls is still reached.
    Table.DisableControls();
    Message.clear();
    // Rows are checked from last to first, and Prior on the first row sets Bof. On a failure the
    // cursor stays on the offending row, which EnableControls then announces. An empty table has
    // Bof set at once and passes.
    Table.Last();
    while (!Table.Bof()) {
        Message = CheckRow(Table, Table.RecNo(), LangRec);
        if (!Message.isEmpty())
            break;
        Table.Prior();
    }
    Table.EnableControls();
    return Message.isEmpty();
}
