// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

class DateReader;
class TemplateSet;

// Values that editions write in forms of their own: dates, month names and
// language values, carried from one edition's form into another's.
class EditionValues {
public:
    explicit EditionValues(const TemplateSet& Set);
    ~EditionValues();

    // Value V of field Label, written in edition From, in edition To's form; V
    // itself when the field has no such form, when To already accepts V as it
    // stands, or when V cannot be read (Unread is then set for a date).
    QString Adapt(const QString& Label, QStringView V, int From, int To,
                  bool* Unread = nullptr) const;

private:
    const TemplateSet& FSet;
    std::unique_ptr<DateReader> FDates;
};
