// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Values written into a template call, made safe to stand there: a "|" would
// split the value into another parameter, a "}}" end the call early, and a "{{"
// or "[[" that never closes would swallow the rest of it.

#include <QString>
#include <QStringView>

// Value as it may stand in a parameter of a template call. Only markup at the
// value's own level changes: nested calls "{{...}}", template parameters
// "{{{...}}}" and wiki links "[[...]]" that pair (the wiki pairs them as the
// call splitter does), comments and tags that hide their content (<nowiki>,
// <ref>, ...) stay as written. At the value's level a "|" becomes "{{!}}" (or
// "&#124;" where a brace next to it would join "{{!}}"'s braces), a run of
// "{{" or "[[" that never closes becomes "&#123;&#123;" or "&#91;&#91;", and a
// run of "}}" that closes nothing "&#125;&#125;"; a single brace is left, as
// it pairs with nothing.
//
// With IsUrl, the value is an address: a "|", "{" or "}" at its level becomes
// "%7C", "%7B" or "%7D" (a run of "[[" that never closes, "%5B%5B"), the forms
// an address takes; a paired nested call stays, as real citations write some
// addresses with a template.
//
// A value that needs nothing comes back as it was, after one scan.
QString EscapeValue(QStringView Value, bool IsUrl);
// The same; Value itself is returned, shared, when it needs nothing.
QString EscapeValue(const QString& Value, bool IsUrl);
// Appends what EscapeValue gives to Out, without a text of its own in between.
void AppendEscapedValue(QString& Out, QStringView Value, bool IsUrl);

// Undoes what EscapeValue writes for a value that is no address: at the value's
// own level (not inside a nested call, link, comment or hiding tag), "{{!}}"
// and "&#124;" become "|", "&#123;&#123;" "{{", "&#125;&#125;" "}}" and
// "&#91;&#91;" "[[". Nothing else changes: other entities stay, and so does
// "%7C" (an address with it is fine as it is). For text without markup,
// UnescapeValue(EscapeValue(X, false)) == X; for a value EscapeValue wrote,
// EscapeValue(UnescapeValue(Y), false) == Y.
QString UnescapeValue(QStringView Value);
// The same; Value itself is returned, shared, when it holds none of the forms.
QString UnescapeValue(const QString& Value);
