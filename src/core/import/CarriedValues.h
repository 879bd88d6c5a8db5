// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <vector>

#include "citation/AuthorPart.h"

class AuthorTable;
class CitationRecord;

// What a citation holds that an edition's template has no parameter for, kept
// in a hidden comment inside the call, "<!-- citomat: |archiveurl=... -->", so
// that a citation taken through such an edition comes back whole. The wiki
// shows nothing of it; the keys are the template file's labels (numbered ones
// with their row: "editorlast2") and, for the author rows of a template that
// joins every name into one parameter, "first1", "last1", "author1",
// "authorlink1", ...
struct CarriedValues {
    struct Entry {
        QString Key;
        QString Value;
    };
    // Field values, in the value record's label order.
    QList<Entry> Fields;
    // Author rows in order, empty ones in a gap included; empty when the
    // rows are written in the template's own parameters.
    std::vector<AuthorRow> Rows;

    // Field values that cannot stand in a comment, left out.
    QList<Entry> Left;

    bool IsEmpty() const { return Fields.isEmpty() && Rows.empty(); }
    // False for a value that holds a comment or what would end one (also as
    // the entity rendering escapes ">" into, which reading turns back).
    static bool CanCarry(QStringView Value);

    // What rendering Values with language record LangRec leaves out: fields the
    // kind never writes there or the edition has no name for (numbered rows
    // included), author parts the edition has no name for, and the parts of
    // every row when the edition joins all names into one parameter (the
    // joined text cannot tell a first name from a last one).
    static CarriedValues Unwritten(const CitationRecord& LangRec, const CitationRecord& Values,
                                   const AuthorTable& Authors);

    // The hidden comment, or an empty text when nothing is carried. Values are
    // escaped as rendering escapes them.
    QString Comment() const;
    // Puts the comment before the closing braces of Call, a rendered call.
    static QString InsertInto(const QString& Call, const QString& Comment);

    // Finds the carried comment in Call (the text of one call) and takes it
    // out, leaving the call as though it had never been there. Returns what
    // it carried, unescaped; nothing when Call holds no such comment.
    static CarriedValues TakeFrom(QString& Call);

    // The entries of a carried comment (or of its inside) as written, values
    // still escaped.
    static QList<Entry> Parse(QStringView Comment);
    // Where the first carried comment at the call's own level (not inside a
    // nested call) starts in Text at or after From, or -1.
    static qsizetype FindAtLevel(QStringView Text, qsizetype From);
    // True when Key names an author part ("last3"): Part and the 0-based Row.
    static bool IsAuthorKey(const QString& Key, AuthorPart& Part, int& Row);

private:
    // Files one entry under the fields or the author rows.
    void Add(const QString& Key, const QString& Value);
};
