// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QStringList>

// What every command of the tool shares: the description of its options and
// exit statuses, which both the parsing of its arguments and its --help text
// read, and the parsing itself.

// Why a command ended early, and with which status.
struct CliFailure {
    int Status;
    QString Message;
};

// How an option takes its value.
enum class OptionValue {
    None,     // a switch: "--json"
    Required, // "--to CODE" or "--to=CODE"
    Optional, // "--ref", "--ref NAME" or "--ref=NAME": the next argument is
              // the value unless it is an option or looks like an operand
};

// One option of a command.
struct CliOption {
    QStringList Names; // as typed, the name that keys the parsed value first
    OptionValue Takes = OptionValue::None;
    QString Argument;        // the value's name in the help: "CODE"
    const char* Help;        // marked with N_(), translated when shown
    bool Repeatable = false; // each use adds a value ("--author")
};

// One exit status of a command and what it means.
struct CliExitStatus {
    int Status;
    const char* Meaning; // marked with N_()
};

// A command as its parsing and its help see it.
struct CliCommand {
    QString Name;
    QString Synopsis;    // the arguments after the command's name, untranslated
    const char* Summary; // what the command does, marked with N_()
    QList<CliOption> Options;
    // What the command takes besides options ("LABEL=VALUE", "FILE"); empty
    // when it takes none.
    QString Operand;
    // True for an argument that is an operand rather than an optional value;
    // none given: any argument after an option that may take a value is its value.
    bool (*LooksLikeOperand)(const QString& Argument) = nullptr;
    // Lines shown after the summary, made when the help is shown; none given:
    // nothing.
    QString (*Details)() = nullptr;
    QList<CliExitStatus> Statuses;
};

// The options and operands of one command's arguments. "--" ends the options:
// every argument after it is an operand. "-h" and "--help" among the options ask
// for the command's help, which wins over a mistake elsewhere on the line.
class CliArgs {
public:
    // Throws CliFailure with status 2 (csUsage) when the command line is wrong
    // and no help was asked for.
    CliArgs(const CliCommand& Command, const QStringList& Args);

    bool HelpAsked() const { return FHelp; }
    // True when the option (by its first name) was given.
    bool Has(const QString& Name) const { return FValues.contains(Name); }
    // The option's value, the last one given; empty when none.
    QString Value(const QString& Name) const;
    // Every value given to a repeatable option, in order.
    QStringList Values(const QString& Name) const { return FValues.value(Name); }
    const QStringList& Operands() const { return FOperands; }

private:
    QHash<QString, QStringList> FValues;
    QStringList FOperands;
    bool FHelp = false;
};

// The command's help: usage, summary, options and exit statuses, translated.
QString CommandHelpText(const CliCommand& Command);

// The command's usage line and the hint to its help, shown after a mistake.
QString CommandUsageHint(const CliCommand& Command);
