// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QStringView>

// The key under which the wiki looks up the template that a call names, so
// that two names with the same key call the same template. Written is the name
// as it stands between the opening braces and the first "|": comments are
// dropped (one never closed runs to the end), blanks around it trimmed, "_"
// and runs of spaces and tabs made one space, direction marks dropped, one
// namespace prefix ("Template:" or one of Prefixes, spaces around the colon
// free) taken off, and letters case-folded, the first as all the others.
// Prefixes holds namespace names as keys of this function without prefixes
// (TemplateSet::NamespacePrefixes gives them so). The key is empty when Written
// cannot name a template: blank, a line break inside, or a page outside the
// template namespace written with a leading ":".
QString TemplateNameKey(QStringView Written, const QStringList& Prefixes = {});
