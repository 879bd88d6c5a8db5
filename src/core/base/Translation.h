// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <initializer_list>

// Marks a text of a static table for the catalogue; tr_() translates it where it
// is used.
#define N_(Text) Text

// Every user-facing text set by code goes through tr_(), which looks it up in the
// "citomat" message catalogue; without a catalogue the text comes back unchanged.
QString tr_(const char* Text);

// Points the catalogue look-up at LocaleDir (<dir>/<lang>/LC_MESSAGES/citomat.mo).
void InitTranslations(const QString& LocaleDir);

// Replaces each "%s" of Pattern, in order, by the next of Args. Message texts keep
// "%s" slots so that catalogues can move them.
QString FormatS(const QString& Pattern, std::initializer_list<QString> Args);
