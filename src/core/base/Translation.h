// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

// Marks a text of a static table for the catalogue; tr_() translates it where it
// is used.
#define N_(Text) Text

// Every user-facing text set by code goes through tr_(), which looks it up in the
// "citomat" message catalogue; without a catalogue the text comes back unchanged.
QString tr_(const char* Text);

// A text that holds a count: the catalogue's form for Count in the interface
// language (Singular and Plural are the English forms, for 1 and for any other
// count). The count itself is filled in by the caller, usually through a "%s".
QString trn_(const char* Singular, const char* Plural, qint64 Count);

// Points the catalogue look-up at LocaleDir (<dir>/<lang>/LC_MESSAGES/citomat.mo).
void InitTranslations(const QString& LocaleDir);

// The names of the interface language, most specific first ("pt_BR", "pt"): the
// first language the user asked for (LANGUAGE, else LC_ALL, LC_MESSAGES, LANG)
// that has a catalogue, as the catalogue look-up chooses it. Empty when the
// program speaks its own English. Other translated material (Qt's own texts, the
// help pages) follows these names, so that the interface speaks one language.
QStringList InterfaceLanguageNames();

// Replaces each "%s" of Pattern, in order, by the next of Args. Message texts keep
// "%s" slots so that catalogues can move them.
QString FormatS(const QString& Pattern, std::initializer_list<QString> Args);
