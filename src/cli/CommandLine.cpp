// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <algorithm>
#include <optional>

#include "CliApp.h"
#include "base/Translation.h"

using namespace Qt::StringLiterals;

namespace {

// Parses a command's arguments and lays out its help, both from the same CliCommand record, so an
// option added there is accepted and documented together. The CliArgs constructor does all the
// parsing and the accessors only read what it stored; a mistake leaves it as a thrown CliFailure.
// The help and the usage hint share UsageLine, and their wrapped text goes through AppendWrapped,
// which counts columns against LineWidth.
constexpr int LineWidth = 79;
// Where option texts start; a longer option moves its text to the next line.
constexpr int OptionColumn = 24;
// Where the meanings of exit statuses start.
constexpr int StatusColumn = 6;

bool IsHelp(const QString& A) {
    return A == u"-h"_s || A == u"--help"_s;
}

// Words, appended to Out after column Used, broken into lines that start at
// column Indent.
void AppendWrapped(QString& Out, const QStringList& Words, int Used, int Indent) {
    int Column = Used;
    bool LineEmpty = true;
    for (const QString& Word : Words) {
        // The 1 is the space before the word: at column 70 a word of 8 letters ends at 79 and
        // stays, one of 9 wraps. The first word of a line is never moved, so an overlong word runs
        // past the edge.
        if (!LineEmpty && Column + 1 + Word.size() > LineWidth) {
            Out += u'\n' + QString(Indent, u' ');
            Column = Indent;
            LineEmpty = true;
        }
        if (!LineEmpty) {
            Out += u' ';
            ++Column;
        }
        Out += Word;
        Column += int(Word.size());
        LineEmpty = false;
    }
    Out += u'\n';
}

// The synopsis cut at the spaces outside brackets, so that "[--ref [NAME]]"
// stays whole on its line.
QStringList SynopsisItems(const QString& Synopsis) {
    QStringList Items;
    QString Item;
    int Depth = 0;
    for (const QChar C : Synopsis) {
        if (C == u'[')
            ++Depth;
        else if (C == u']')
            --Depth;
        // A space inside brackets joins the item instead: "--to CODE [--ref [NAME] | --no-ref]"
        // gives "--to", "CODE" and the whole bracket. An unclosed "[" would swallow the rest of
        // the synopsis.
        if (C == u' ' && Depth == 0) {
            if (!Item.isEmpty())
                Items.append(Item);
            Item.clear();
        } else {
            Item += C;
        }
    }
    if (!Item.isEmpty())
        Items.append(Item);
    return Items;
}

QString UsageLine(const CliCommand& Command) {
    const QString Prefix = tr_("Usage:") + u' ';
    QString Out = Prefix;
    AppendWrapped(Out,
                  QStringList{u"citomat-cli"_s, u"[--templates FILE]"_s, Command.Name} +
                      SynopsisItems(Command.Synopsis),
                  int(Prefix.size()), int(Prefix.size()));
    return Out;
}

// "  LEFT   text", the text wrapped and its further lines at Column.
void AppendEntry(QString& Out, const QString& Left, const QString& Text,
                 int Column = OptionColumn) {
    QString Line = u"  "_s + Left;
    // Two spaces must remain before the text: at column 24 a Left of 20 characters still fits, one
    // of 21 gets its own line and the text starts below, after 24 blanks.
    if (Line.size() + 2 > Column) {
        Out += Line + u'\n';
        Line.clear();
    }
    Out += Line.leftJustified(Column);
    AppendWrapped(Out, Text.split(u' ', Qt::SkipEmptyParts), Column, Column);
}

QString OptionLeft(const CliOption& Option) {
    // Short names first, as they are listed in most tools' help.
    QStringList Names = Option.Names;
    // Works on a copy, because the first of Option.Names is the key of the parsed values. Stable,
    // so names of the same length class keep their order.
    std::stable_sort(Names.begin(), Names.end(), [](const QString& A, const QString& B) {
        return !A.startsWith(u"--"_s) && B.startsWith(u"--"_s);
    });
    QString Left = Names.join(u", "_s);
    if (Option.Takes == OptionValue::Required)
        Left += u' ' + Option.Argument;
    else if (Option.Takes == OptionValue::Optional)
        Left += u" ["_s + Option.Argument + u']';
    return Left;
}

} // namespace

CliArgs::CliArgs(const CliCommand& Command, const QStringList& Args) {
    // The first mistake is reported once the whole line is read: a request for
    // help later on the line wins over it.
    std::optional<CliFailure> Mistake;
    const auto Note = [&Mistake](const QString& Message) {
        if (!Mistake)
            Mistake = CliFailure{csUsage, Message};
    };
    bool InOptions = true;
    for (qsizetype I = 0; I < Args.size(); ++I) {
        const QString& A = Args.at(I);
        // After "--" this takes everything, "--help" and a second "--" included.
        if (!InOptions || A == u"-"_s || !A.startsWith(u'-')) {
            FOperands.append(A);
            continue;
        }
        if (A == u"--"_s) {
            InOptions = false;
            continue;
        }
        if (IsHelp(A)) {
            FHelp = true;
            continue;
        }
        const CliOption* Found = nullptr;
        QString Typed;
        std::optional<QString> Attached; // "--name=VALUE"
        // The "=" belongs to the comparison: without it "--report-file=X" would also match
        // "--report". Only long names of options that take a value accept it, so "-o=X" and
        // "--json=1" end as unknown options.
        for (const CliOption& Option : Command.Options) {
            for (const QString& Name : Option.Names) {
                if (A == Name) {
                    Found = &Option;
                    Typed = Name;
                } else if (Option.Takes != OptionValue::None && Name.startsWith(u"--"_s) &&
                           A.startsWith(Name + u'=')) {
                    Found = &Option;
                    Typed = Name;
                    Attached = A.mid(Name.size() + 1);
                }
            }
        }
        if (!Found) {
            Note(FormatS(tr_("Unknown option %s"), {A}));
            continue;
        }
        QString Value;
        if (Attached) {
            Value = *Attached;
        } else if (Found->Takes == OptionValue::Required) {
            // The next argument is taken whatever it looks like: "--to --help" sets the value
            // "--help" and shows no help.
            if (I + 1 < Args.size())
                Value = Args.at(++I);
            else
                Note(FormatS(tr_("Option %s needs a value"), {Typed}));
        } else if (Found->Takes == OptionValue::Optional && I + 1 < Args.size()) {
            const QString& Next = Args.at(I + 1);
            // Only a look ahead: an argument left here is parsed as usual in the next round.
            if (!Next.startsWith(u'-') &&
                !(Command.LooksLikeOperand && Command.LooksLikeOperand(Next)))
                Value = Args.at(++I);
        }
        // Stored under the first name whichever was typed, so "-o X" is found as "--output". A
        // switch stores an empty value, which is what makes Has() true.
        QStringList& Values = FValues[Found->Names.first()];
        if (Found->Repeatable)
            Values.append(Value);
        else
            Values = {Value};
    }
    // With help asked for, mistakes are dropped and the values may be incomplete, so HelpAsked()
    // has to be checked before they are used.
    if (Mistake && !FHelp)
        throw *Mistake;
}

QString CliArgs::Value(const QString& Name) const {
    const QStringList Given = FValues.value(Name);
    return Given.isEmpty() ? QString() : Given.last();
}

QString CommandHelpText(const CliCommand& Command) {
    QString Out = UsageLine(Command) + u'\n';
    AppendWrapped(Out, tr_(Command.Summary).split(u' ', Qt::SkipEmptyParts), 0, 0);
    // Appended as it comes: Details must end its own last line.
    if (Command.Details)
        Out += Command.Details();
    Out += u'\n' + tr_("Options:") + u'\n';
    for (const CliOption& Option : Command.Options)
        AppendEntry(Out, OptionLeft(Option), tr_(Option.Help));
    // The parser accepts "--" for every command; the help mentions it only where operands exist.
    if (!Command.Operand.isEmpty())
        AppendEntry(Out, u"--"_s,
                    FormatS(tr_("end of the options: each argument after it is taken as %s, "
                                "even one starting with \"-\""),
                            {Command.Operand}));
    AppendEntry(Out, u"-h, --help"_s, tr_("show this help and exit"));
    Out += u'\n' + tr_("Exit status:") + u'\n';
    for (const CliExitStatus& S : Command.Statuses)
        AppendEntry(Out, QString::number(S.Status), tr_(S.Meaning), StatusColumn);
    return Out;
}

QString CommandUsageHint(const CliCommand& Command) {
    return UsageLine(Command) + FormatS(tr_("Try 'citomat-cli %s --help'."), {Command.Name}) +
           u'\n';
}
