// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Dates as the editions write them in citations: read from any of the usual
// forms, written by an edition's pattern.
//
// A pattern is read token by token: a run of "y" is the year (four digits),
// "M" the month number, "MM" the month with two digits, "MMM" or longer the
// month's name from the edition's twelve names, "d" the day and "dd" the day
// with two digits. Text in single quotes is literal ("''" is a quote); every
// other character is literal too.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A date that may be partial: Month and Day are 0 when not given, and a Day is
// only given with a Month.
struct WikiDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;

    bool operator==(const WikiDate&) const = default;
};

// Reads dates in the forms the editions use: ISO (2020-01-06, 2020-06),
// day.month.year in digits (06.01.2020), 2020年1月6日, and forms with a month
// name: "6 January 2020", "January 6, 2020", "6. Januar 2020",
// "3 de febrero de 2014", "6 d'abril de 2020", "June 2007", "junio de 2007";
// a year alone has four digits. Month names are matched whatever their letter
// case; the English abbreviations (Jan, Sep, Sept., ...) are known too, and a
// day 1 may be written "1er", "1°" or "1º".
class DateReader {
public:
    // MonthLists: the twelve month names of each edition, in month order. A name
    // that two lists give to different months is not read as either.
    explicit DateReader(const QList<QStringList>& MonthLists);

    // The date Text gives, blanks around it ignored; nullopt unless the whole
    // text is one date in a known form whose order is certain. Not read, among
    // others: ranges, "circa 1900", "01/02/2020" or "2020/01/06", invalid days
    // such as 30 February, any text before or after the date.
    std::optional<WikiDate> Read(QStringView Text) const;

    // True when Text, blanks around it ignored, is a day, a month and a year in
    // a form Read knows, but no date that exists: "30 February 2020",
    // "2019-02-29", "2026-13-01", "31.04.2026", a day or a month written 0.
    // Partial dates and whatever Read does not know as a form are never
    // impossible: "2001-13" may well be a range of years.
    bool IsImpossibleDate(QStringView Text) const;

private:
    // The fields of Text in the one form its shape has, checked for form only
    // (digits, ordinals), not for whether the date exists. HasDay tells whether
    // the form has a day.
    std::optional<WikiDate> ReadFields(QStringView Text, bool& HasDay) const;

    QHash<QString, int> FMonths; // lower-case name to month 1 to 12; 0 when two months claim it
};

// D written by Pattern, with Months the edition's twelve names. A date without
// a day is written by the pattern without the day token and the literal that
// goes with it: a day before another token loses the literal after it
// ("d MMMM yyyy" and "MMMM d, yyyy" give "MMMM yyyy", "d 'de' MMMM 'de' yyyy"
// gives "MMMM 'de' yyyy"); a last day loses its trailing literal when it has
// one ("yyyy年M月d日" gives "yyyy年M月"), else the literal before it
// ("yyyy-MM-dd" gives "yyyy-MM"). A year alone is written as the year. Empty
// when D has no year, or when the pattern needs a month name Months lacks.
QString WriteWikiDate(const WikiDate& D, QStringView Pattern, const QStringList& Months);

// True when Text is exactly what WriteWikiDate gives for some valid date, full
// or partial, with Pattern and Months: "2020-01-06" and "2020-06" fit
// "yyyy-MM-dd", "2020-1-6" does not. Month names must match letter for letter.
bool FitsDatePattern(QStringView Text, QStringView Pattern, const QStringList& Months);
