// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandTable.h"

#include "CliApp.h"
#include "autofill/Identifier.h"
#include "base/Translation.h"
#include "citation/CiteKind.h"
#include "citation/RequiredFields.h"

using namespace Qt::StringLiterals;

namespace {

// Holds the tool's commands as data: synopsis, options, operand, exit statuses and help texts. The
// argument parser and the help builder read these records; nothing here runs a command.
// MakeCommands builds the list, CliCommands keeps the one copy of it, and FindCliCommand hands out
// pointers into that copy. Texts marked with N_() are stored untranslated and go through tr_()
// when the help is built, so the list can be made once and kept.
const char* const WrongLine = N_("the command line is wrong");
// Shared by import and translate, which both read a citation from standard input. The size is
// spelled out in the text and follows no constant, so a change of the limit has to be repeated
// here.
const char* const ReadFailed =
    N_("the request failed: an unknown language, input that cannot be read or is larger than "
       "64 MiB, or standard output that cannot be written");
// The meaning of csNoMatch for import and translate; cite has its own wording, since it looks an
// identifier up instead of reading a template.
const char* const NoneKnown = N_("no citation template that the template file knows was found");
const char* const RefHelp =
    N_("wrap the citation in <ref>...</ref>, with a name in <ref name=\"NAME\">");

// Tells render's fields from a reference name after "--ref": in "--ref title=X" the pair stays an
// operand and the reference gets no name. A name that itself holds "=" has to be attached, as in
// "--ref=a=b", which yields "a=b".
bool IsPair(const QString& Argument) {
    return Argument.contains(u'=');
}

// An identifier autofill knows, rather than the name of a reference tag.
bool IsIdentifier(const QString& Argument) {
    // Used for cite: after "--ref", an argument that parses as an identifier is left as the
    // operand, and anything else becomes the name. A name that reads as an identifier must be
    // given as "--ref=NAME".
    return Identifier::Parse(Argument).Kind != Identifier::None;
}

// One line per kind of the window: the labels it requires.
QString RequiredFieldLines() {
    QString Lines;
    // The cast relies on the kinds of the window being numbered from 0 to FormKindCount - 1
    // without gaps. Each line brings its own newline, because CommandHelpText appends the result
    // unchanged.
    for (int K = 0; K < FormKindCount; ++K)
        Lines += u"  "_s + KindName(CiteKind(K)) + u": "_s +
                 RequiredLabels(CiteKind(K)).join(u", "_s) + u'\n';
    return Lines;
}

// The records are filled by position, in the order of the fields of CliCommand and CliOption, so a
// field added in the middle of either struct shifts every entry here. Where two nullptr stand
// together, the first is LooksLikeOperand and the second Details.
QList<CliCommand> MakeCommands() {
    // Shared by translate and convert. OptionValue::Required means that the option needs a value,
    // not that the command needs the option: the parser accepts a line without "--to", and convert
    // checks for the missing code itself.
    const CliOption To{
        {u"--to"_s}, OptionValue::Required, u"CODE"_s, N_("the language edition to write")};
    // Synopsis and Options are kept in step by hand. The parser reads only Options, so an option
    // named in a synopsis alone is refused as unknown, and one missing from the synopsis still
    // works but is absent from the usage line. Rules such as "--ref" excluding "--no-ref" are not
    // enforced by parsing either. The first name of an option is the key its command asks for:
    // convert reads "--output", so putting "-o" first would make its value vanish. The trailing
    // true on "--author" keeps every use instead of the last.
    return {
        {u"langs"_s,
         QString(),
         N_("List the language editions of the template file: index, code and name, separated "
            "by tabs."),
         {},
         QString(),
         nullptr,
         nullptr,
         {{csOk, N_("the languages were listed")},
          {csError, N_("the template file cannot be read, or standard output cannot be written")},
          {csUsage, WrongLine}}},
        {u"render"_s,
         u"--kind KIND --lang CODE [--author FIRST|LAST|AUTHOR|LINK]... [--ref [NAME]] "
         u"[--no-check] [--] [LABEL=VALUE]..."_s,
         N_("Print the citation template of KIND in the language edition CODE, filled with the "
            "given fields: each LABEL=VALUE fills one field. The fields the window requires "
            "must be filled in:"),
         {{{u"--kind"_s},
           OptionValue::Required,
           u"KIND"_s,
           N_("the kind of citation: web, journal, book or news")},
          {{u"--lang"_s}, OptionValue::Required, u"CODE"_s, N_("the language edition to write")},
          {{u"--author"_s},
           OptionValue::Required,
           u"FIRST|LAST|AUTHOR|LINK"_s,
           N_("add an author row: first name, last name, author in one piece, link to the "
              "author's article (empty parts allowed); may be given again for each author"),
           true},
          {{u"--ref"_s}, OptionValue::Optional, u"NAME"_s, RefHelp},
          {{u"--no-check"_s},
           OptionValue::None,
           QString(),
           N_("print the citation even when a field the window requires is empty")}},
         u"LABEL=VALUE"_s,
         IsPair,
         RequiredFieldLines,
         {{csOk, N_("the citation was printed")},
          {csError,
           N_("the request failed: an unknown kind, label or language, author rows beyond the "
              "language's limits, a required field left empty, or standard output that cannot "
              "be written")},
          {csUsage, WrongLine}}},
        {u"import"_s,
         u"[--lang CODE] [--json]"_s,
         N_("Read a citation from standard input and show its kind, source language, fields "
            "and authors."),
         {{{u"--lang"_s},
           OptionValue::Required,
           u"CODE"_s,
           N_("the current language, into which month names are translated (default: en when "
              "the template file has it, else the first)")},
          {{u"--json"_s},
           OptionValue::None,
           QString(),
           N_("print one JSON object instead of lines")}},
         QString(),
         nullptr,
         nullptr,
         {{csOk, N_("the citation was read")},
          {csError, ReadFailed},
          {csUsage, WrongLine},
          {csNoMatch, NoneKnown}}},
        {u"translate"_s,
         u"--to CODE [--ref [NAME] | --no-ref] [--no-comment]"_s,
         N_("Read a citation from standard input and write it in the vocabulary of the language "
            "edition CODE, in the reference tag it came in. What could not be placed, and what "
            "CODE has no parameter for, is listed on standard error."),
         {To,
          {{u"--ref"_s}, OptionValue::Optional, u"NAME"_s, RefHelp},
          {{u"--no-ref"_s}, OptionValue::None, QString(), N_("leave the reference tag out")},
          {{u"--no-comment"_s},
           OptionValue::None,
           QString(),
           N_("leave out what CODE has no parameter for, instead of keeping it in a hidden "
              "comment inside the citation")}},
         QString(),
         nullptr,
         nullptr,
         {{csOk, N_("the citation was written")},
          {csError, ReadFailed},
          {csUsage, WrongLine},
          {csNoMatch, NoneKnown}}},
        {u"convert"_s,
         u"--to CODE [--lossy] [--report text|json] [--report-file REPORT] [-o OUT] [--] "
         u"[FILE]"_s,
         N_("Rewrite every citation of an article (FILE, or standard input when there is none "
            "or it is \"-\") in the vocabulary of the language edition CODE, losing nothing "
            "unless --lossy is given. The report of what changed goes to standard error."),
         {To,
          {{u"--lossy"_s},
           OptionValue::None,
           QString(),
           N_("rewrite the citations that would lose text too, leaving out what CODE cannot "
              "hold")},
          {{u"--report"_s},
           OptionValue::Required,
           u"text|json"_s,
           N_("the form of the report: text (the default), or json: one JSON object and "
              "nothing else")},
          {{u"--report-file"_s},
           OptionValue::Required,
           u"REPORT"_s,
           N_("write the report to the file REPORT instead of standard error")},
          {{u"--output"_s, u"-o"_s},
           OptionValue::Required,
           u"OUT"_s,
           N_("write the article to OUT instead of standard output")}},
         u"FILE"_s,
         nullptr,
         nullptr,
         {{csOk, N_("the run completed, citations kept as they were included")},
          {csError,
           N_("the input cannot be read or is binary, or the article or the report cannot be "
              "written")},
          {csUsage, N_("the command line is wrong, an unknown language among them")}}},
        {u"cite"_s,
         u"[--lang CODE] [--ref [NAME]] [--json] [--templates FILE] [--] IDENTIFIER"_s,
         N_("Look a DOI, an ISBN, a PubMed id or a web address up and print its citation in the "
            "language edition CODE. Only the identifier is sent, to the service of its type (a "
            "web address to its own site); the services' addresses are set in the settings "
            "file's [Services] section or the CITOMAT_* variables."),
         {{{u"--lang"_s},
           OptionValue::Required,
           u"CODE"_s,
           N_("the language edition to write (default: en when the template file has it, else "
              "the first)")},
          {{u"--ref"_s}, OptionValue::Optional, u"NAME"_s, RefHelp},
          {{u"--json"_s},
           OptionValue::None,
           QString(),
           N_("print one JSON object: the record found, the citation and the labels the "
              "edition has no parameter for; on failure, the outcome and the message")},
          {{u"--templates"_s},
           OptionValue::Required,
           u"FILE"_s,
           N_("read the template file FILE, as --templates before the command does")}},
         u"IDENTIFIER"_s,
         IsIdentifier,
         nullptr,
         {{csOk, N_("the citation was printed")},
          {csError,
           N_("the lookup failed: offline, no answer in time, an identifier that is not valid, "
              "an answer that cannot be read, or an unknown language")},
          {csUsage, WrongLine},
          {csNoMatch, N_("nothing was found for the identifier")}}},
    };
}

} // namespace

const QList<CliCommand>& CliCommands() {
    // Built on the first call and kept until the program ends, so the references and pointers
    // given out stay valid. The list is const, which also keeps it from being changed or
    // reallocated under them.
    static const QList<CliCommand> Commands = MakeCommands();
    return Commands;
}

const CliCommand* FindCliCommand(const QString& Name) {
    // Taken by reference because the address is returned: with a copy the pointer would dangle.
    // The comparison is exact, case included.
    for (const CliCommand& Command : CliCommands())
        if (Command.Name == Name)
            return &Command;
    // Null for an unknown name, which callers taking a typed name must check. RunConvertCommand
    // dereferences the result for "convert" directly, so renaming that entry means changing the
    // name there too.
    return nullptr;
}
