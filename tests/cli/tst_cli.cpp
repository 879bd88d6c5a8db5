// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line tool, run in-process on buffers and as a real process.
#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <unistd.h>

#include "CliApp.h"
#include "TestConfig.h"
#include "citation/CiteKind.h"
#include "reliability/FaultKit.h"
#include "support/FakePlatform.h"
#include "text/WikiDate.h"

using namespace Qt::StringLiterals;

namespace {

// Runs the citomat command line and compares exit status, standard output and standard error with
// fixed texts. Run calls RunCli on memory buffers, which suits exact checks of commands;
// RunProcess and the slots with a QProcess of their own start the built program where arguments,
// environment, working directory or broken streams matter. The helpers pack their results into one
// CliRun, so a slot mostly reads a table row, runs the tool and compares. Slots share no state and
// can run alone. Statuses seen here are 0 for success, 1 for failed work, 2 for a wrong command
// line and 3 when no citation template is found.
struct CliRun {
    int Status;
    QString Out;
    QString Err;
};

// Each QBuffer writes into a byte array it doesn't own, so the arrays are declared first and
// outlive the buffers. Out and Err stay separate, which lets a test demand that one of them is
// empty. The bytes are decoded as UTF-8 only after RunCli has returned.
CliRun Run(const QStringList& Args, const QByteArray& Input = {}) {
    QByteArray InBytes = Input, OutBytes, ErrBytes;
    QBuffer In(&InBytes), Out(&OutBytes), Err(&ErrBytes);
    In.open(QIODevice::ReadOnly);
    Out.open(QIODevice::WriteOnly);
    Err.open(QIODevice::WriteOnly);
    const int Status = RunCli(Args, In, Out, Err);
    return {Status, QString::fromUtf8(OutBytes), QString::fromUtf8(ErrBytes)};
}

// Run against the built-in template file, whatever the user has.
CliRun RunBuiltIn(QStringList Args, const QByteArray& Input = {}) {
    // The option goes before the command, so Args starts with the command name, or is empty to
    // test a call without one. Naming the file keeps results such as the list of languages
    // independent of whoever runs the tests.
    return Run(QStringList{u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE)} + Args, Input);
}

// The real tool on the built-in template file, started in Dir when given.
CliRun RunProcess(const QStringList& Args, const QString& Dir = {}) {
    QProcess Cli;
    if (!Dir.isEmpty())
        Cli.setWorkingDirectory(Dir);
    // Unlike Run, this passes through main, the real argument vector and the process exit code.
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              QStringList{u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE)} + Args);
    // With no input to give, the write channel is closed so that a command reading standard input
    // meets its end at once instead of waiting until the timeout.
    Cli.closeWriteChannel();
    // A failed start, a timeout and a crash all end as status -1, which no caller expects, with
    // the process error in Err. The exit status is tested because an exit code means nothing after
    // a crash.
    if (!Cli.waitForFinished(30000) || Cli.exitStatus() != QProcess::NormalExit)
        return {-1, QString(), Cli.errorString()};
    return {Cli.exitCode(), QString::fromUtf8(Cli.readAllStandardOutput()),
            QString::fromUtf8(Cli.readAllStandardError())};
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot ending in _data isn't a test itself: it fills the table for the slot of the same name,
// which then runs once for each row. The two names must match, or QFETCH finds no data.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    void langs();
    void render_data();
    void render();
    void errors_data();
    void errors();
    void userTemplateFileWins();
    void import_data();
    void import();
    void importJson();
    void translate_data();
    void translate();
    void translateKeepsEveryValue_data();
    void translateKeepsEveryValue();
    void translateCarriedRowsGiveWayToEdits();
    void realProcess();
    void commandHelp_data();
    void commandHelp();
    void endOfOptions_data();
    void endOfOptions();
    void requiredFields_data();
    void requiredFields();
    void speaksTheUserLanguage_data();
    void speaksTheUserLanguage();
    void failedOutput_data();
    void failedOutput();
    void endlessInput_data();
    void endlessInput();
};

// The whole list is compared, so position, code and the language's name for itself are all fixed,
// separated by tabs. Adding or reordering a language in the built-in file has to be matched here,
// and by the count of 14 in userTemplateFileWins.
void TestCli::langs() {
    const CliRun R = RunBuiltIn({u"langs"_s});
    QCOMPARE(R.Status, 0);
    QCOMPARE(R.Out, u"0\tde\tDeutsch\n1\ten\tEnglish\n2\tes\tEspañol\n3\tfr\tFrançais\n"
                    u"4\tit\tItaliano\n5\tpt\tPortuguês\n6\tnl\tNederlands\n7\tpl\tPolski\n"
                    u"8\tsv\tSvenska\n9\tca\tCatalà\n10\tru\tРусский\n11\tuk\tУкраїнська\n"
                    u"12\tja\t日本語\n13\tzh\t中文\n"_s);
    QCOMPARE(R.Err, QString());
}

void TestCli::render_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    // Parameters come out in the order of the template, not of the command line: the authors land
    // between title and access-date. An author is split at the bars into first, last, author and
    // link, and missing parts count as empty, so "John|Smith" and "Jane|Doe||" are both accepted.
    // The second row gets numbered names, first2 and last2.
    QTest::newRow("worked example")
        << QStringList{u"--kind"_s,   u"web"_s,        u"--lang"_s,      u"en"_s,
                       u"--author"_s, u"John|Smith"_s, u"--author"_s,    u"Jane|Doe||"_s,
                       u"url=U"_s,    u"title=T"_s,    u"accessdate=D"_s}
        << u"{{cite web |url=U |title=T |first=John |last=Smith |first2=Jane |last2=Doe "
           u"|access-date=D }}\n"_s;
    // Options also take their value after an equals sign. "||Omero|" fills just the third part, a
    // name in one piece, and so goes to autore instead of nome and cognome. The word after --ref
    // becomes the name of the reference.
    QTest::newRow("author in one piece, reference with a name")
        << QStringList{u"--kind=book"_s, u"--lang=it"_s, u"--author"_s,    u"||Omero|"_s,
                       u"--ref"_s,       u"Iliade"_s,    u"title=Iliade"_s}
        << u"<ref name=\"Iliade\">{{Cita libro |titolo=Iliade |autore=Omero }}</ref>\n"_s;
    // Here --ref is followed by another option, so the reference stays unnamed. Labels match in
    // either case, and a pair is split at its first equals sign: TITLE=a=b|c gives the value
    // a=b|c, whose bar is then escaped.
    QTest::newRow("plain reference, value with = and |")
        << QStringList{u"render"_s, u"--ref"_s, u"--kind"_s,     u"news"_s,
                       u"--lang"_s, u"fr"_s,    u"TITLE=a=b|c"_s}
        << u"<ref>{{Article |titre=a=b{{!}}c }}</ref>\n"_s;
    // A bare bar would start a new parameter in the wiki text. In a title it becomes {{!}}, but in
    // an address it is percent-encoded as %7C, so that the address still works as one.
    QTest::newRow("bars escaped, addresses as addresses")
        << QStringList{u"--kind"_s, u"web"_s,         u"--lang"_s,
                       u"en"_s,     u"title=A | B"_s, u"url=http://a.b/?x=1|2"_s}
        << u"{{cite web |url=http://a.b/?x=1%7C2 |title=A {{!}} B }}\n"_s;
    // A journal needs a title and a journal name, so without --no-check this call would end with
    // status 1, as requiredFields shows.
    QTest::newRow("nothing filled, not checked")
        << QStringList{u"--kind"_s, u"journal"_s, u"--lang"_s, u"de"_s, u"--no-check"_s}
        << u"{{Literatur }}\n"_s;
    // The "--" also shows that --ref has no name here: it isn't taken as the optional value.
    QTest::newRow("after --, arguments are pairs, even --help")
        << QStringList{u"--kind"_s, u"news"_s, u"--lang"_s,      u"en"_s,
                       u"--ref"_s,  u"--"_s,   u"title=--help"_s}
        << u"<ref>{{cite news |title=--help }}</ref>\n"_s;
}

void TestCli::render() {
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    // Rows may leave the command out; the one that names it keeps its own arguments as written.
    if (args.first() != u"render"_s)
        args.prepend(u"render"_s);
    // Err is compared before the status, so when a row fails the report shows the tool's own
    // message and not merely a wrong number.
    const CliRun R = RunBuiltIn(args);
    QCOMPARE(R.Err, QString());
    QCOMPARE(R.Status, 0);
    QCOMPARE(R.Out, expected);
}

// Status 2 marks a command line that can't be understood, such as a missing value or a stray
// argument. Status 1 marks one that reads well but asks for something the templates don't offer,
// such as an unknown kind, language or label.
void TestCli::errors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Ends in --lang on purpose: the first word a row adds is the language, so Web plus "xx" asks
    // for language xx.
    const QStringList Web{u"render"_s, u"--kind"_s, u"web"_s, u"--lang"_s};
    QTest::newRow("no command") << QStringList{} << 2 << u"No command given"_s;
    QTest::newRow("unknown command") << QStringList{u"paint"_s} << 2 << u"Unknown command paint"_s;
    QTest::newRow("missing kind") << QStringList{u"render"_s, u"--lang"_s, u"en"_s} << 2
                                  << u"render needs --kind"_s;
    QTest::newRow("option without value")
        << QStringList{u"render"_s, u"--kind"_s} << 2 << u"Option --kind needs a value"_s;
    QTest::newRow("stray argument")
        << Web + QStringList{u"en"_s, u"title"_s} << 2 << u"Unexpected argument title"_s;
    // An author has four parts, so the fifth is refused as a usage error instead of being dropped.
    QTest::newRow("five author parts") << Web + QStringList{u"en"_s, u"--author"_s, u"a|b|c|d|e"_s}
                                       << 2 << u"--author takes at most four parts"_s;
    QTest::newRow("unknown kind") << QStringList{u"render"_s, u"--kind"_s, u"blog"_s, u"--lang"_s,
                                                 u"en"_s}
                                  << 1 << u"Unknown kind blog"_s;
    QTest::newRow("unknown language")
        << Web + QStringList{u"xx"_s} << 1 << u"Unknown language xx"_s;
    QTest::newRow("unknown label")
        << Web + QStringList{u"en"_s, u"bogus=1"_s} << 1 << u"Unknown label bogus for kind web"_s;
    // German web citations have one parameter for the author, so a name split into first and last
    // is refused. translate instead joins such a name, as its German rows show.
    QTest::newRow("first/last where none is allowed")
        << Web + QStringList{u"de"_s, u"--author"_s, u"J|Smith"_s} << 1
        << u"Author row 1: First/Last are not allowed"_s;
    // Both authors are given in one piece, so the form is right and the number of rows is what
    // fails. Rows are counted from 1, so the message names row 2, the first one too many.
    QTest::newRow("too many authors")
        << Web + QStringList{u"de"_s, u"--author"_s, u"||A|"_s, u"--author"_s, u"||B|"_s} << 1
        << u"Author row 2: Too many Authors"_s;
}

// Standard output must stay empty on an error, so that a script never takes half a citation for a
// result. The message only has to be contained, which leaves room for the prefix and the hint
// around it.
void TestCli::errors() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const CliRun R = RunBuiltIn(args);
    QCOMPARE(R.Status, status);
    QCOMPARE(R.Out, QString());
    QVERIFY2(R.Err.contains(message), qPrintable(R.Err));
}

// Without --templates the user's own file is read when it exists, and the
// built-in one otherwise; nothing is created.
void TestCli::userTemplateFileWins() {
    QTemporaryDir Root;
    const QString Exe = Root.filePath(u"citomat"_s);
    // Opening for writing is enough to create an empty file, and the temporary QFile closes it at
    // the end of the statement.
    QFile(Exe).open(QIODevice::WriteOnly);
    QFile(Root.filePath(u"portable"_s)).open(QIODevice::WriteOnly);
    FakePlatform P;
    P.Windows = false;
    P.Exe = Exe;
    P.Vars[u"PROGRAMFILES"_s] = u"/nonexistent"_s;
    // The directory isn't created yet: the first run must work without it and leave it absent.
    const QString UserDir = Root.filePath(u"alice"_s);

    // No user file exists, so the list starts with the first built-in language. Run is used here
    // instead of RunBuiltIn, because a --templates option would bypass the lookup under test.
    CliRun R = Run({u"langs"_s});
    QCOMPARE(R.Status, 0);
    QVERIFY(R.Out.startsWith(u"0\tde\tDeutsch\n"_s));
    // Looking for the file must not create its directory as a side effect.
    QVERIFY(!QFileInfo::exists(UserDir));

    QVERIFY(QDir().mkpath(UserDir));
    QFile F(UserDir + u"/Templates.ini"_s);
    QVERIFY(F.open(QIODevice::WriteOnly));
    // This file carries a version number, so it is taken as it stands. The second language has no
    // colon and no name after it.
    F.write("[Citomat]\nVersion=3\n[Languages]\nLangsCount=2\nLangs0=sv:Svenska\nLangs1=nl\n");
    F.close();
    R = Run({u"langs"_s});
    // Exactly two lines: the user's file replaces the built-in list instead of being merged with
    // it. The nameless language still gets its tab, with nothing behind it.
    QCOMPARE(R.Out, u"0\tsv\tSvenska\n1\tnl\t\n"_s);

    // The user's file lists sv but holds no template names. The built-in file has them, yet render
    // doesn't borrow them: it fails and names the language.
    R = Run({u"render"_s, u"--kind"_s, u"web"_s, u"--lang"_s, u"sv"_s, u"url=u"_s, u"title=T"_s});
    QCOMPARE(R.Status, 1);
    QVERIFY(R.Err.contains(u"gives no template name for this kind in language sv"_s));

    // A file an older version wrote is brought up to date in memory only.
    const QByteArray Old = "[Languages]\nLangsCount=1\nLangs0=sv:Svenska\n";
    // Opening for writing alone empties the file first, so nothing of the versioned text above
    // remains.
    QVERIFY(F.open(QIODevice::WriteOnly));
    F.write(Old);
    F.close();
    R = Run({u"langs"_s});
    // The user's sv keeps the first place and the built-in languages follow from de on. The total
    // stays 14, the number of built-in languages, which leaves no room for a second sv: 1 from the
    // user plus 13 others.
    QVERIFY(R.Out.startsWith(u"0\tsv\tSvenska\n1\tde\tDeutsch\n"_s));
    QCOMPARE(R.Out.count(u'\n'), 14);
    QVERIFY(F.open(QIODevice::ReadOnly));
    // The bytes on disk must equal what was written, which shows that the update wasn't saved.
    QCOMPARE(F.readAll(), Old);
    F.close();

    // A file named with --templates must exist. A missing one is an error and doesn't lead back to
    // the user's or the built-in file.
    R = Run({u"--templates"_s, Root.filePath(u"none.ini"_s), u"langs"_s});
    QCOMPARE(R.Status, 1);
    QVERIFY(R.Err.contains(u"does not exist"_s));
}

void TestCli::import_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // The source edition is recognised from the template name, while --lang decides the form of
    // the result: March becomes mars. Values are split at the first equals sign and trimmed, also
    // across line ends, so "title = a = b" gives "a = b". Doe has no first name, hence the empty
    // first part in "|Doe||". The unknown foo is listed at the end, not dropped.
    QTest::newRow("web with a name, authors, a month and leftovers")
        << QStringList{u"--lang"_s, u"fr"_s}
        << QByteArray("<ref name=\"Smith 2001\">{{Cite web\r\n |url=http://x.org |title = a = b\n"
                      " |last=Smith |first=John |last2=Doe |month=March |foo=bar }}</ref>")
        << 0
        << u"kind: web\nsource: en\nname: Smith 2001\nurl=http://x.org\ntitle=a = b\n"
           u"month=mars\nauthor 1: John|Smith||\nauthor 2: |Doe||\nNot found:\nfoo = bar\n"_s
        << QString();
    // German writes the date as 2007-06-27 and the language as de. "circa 1900" can't be read as a
    // date, so it passes through unchanged instead of being lost.
    QTest::newRow("dates and languages in the current language's form")
        << QStringList{u"--lang"_s, u"de"_s}
        << QByteArray(
               "{{cite web|url=U|access-date=June 27, 2007|language=German|date=circa 1900}}")
        << 0
        << u"kind: web\nsource: en\nurl=U\ndate=circa 1900\naccessdate=2007-06-27\n"
           u"language=de\n"_s
        << QString();
    // The input is French, but without --lang the month is given in English: mars becomes March.
    QTest::newRow("current language defaults to English")
        << QStringList{} << QByteArray("{{Lien web|titre=T|mois=mars}}") << 0
        << u"kind: web\nsource: fr\ntitle=T\nmonth=March\n"_s << QString();
    // Braces alone don't make a citation. Status 3 keeps "nothing found" apart from real failures,
    // so a script can tell them apart.
    QTest::newRow("nothing known") << QStringList{} << QByteArray("{{citation needed}}") << 3
                                   << QString() << u"No citation template"_s;
    // The length is given because the text holds a zero byte: without it QByteArray would stop
    // there and keep 2 bytes instead of 7.
    QTest::newRow("binary input") << QStringList{} << QByteArray("\xff\xfe\x00{{\x01|", 7) << 3
                                  << QString() << u"No citation template"_s;
    QTest::newRow("unknown language")
        << QStringList{u"--lang"_s, u"xx"_s} << QByteArray("{{cite web}}") << 1 << QString()
        << u"Unknown language xx"_s;
}

void TestCli::import() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const CliRun R = RunBuiltIn(QStringList{u"import"_s} + args, input);
    QCOMPARE(R.Status, status);
    QCOMPARE(R.Out, out);
    // An empty err demands that nothing at all was written to standard error; otherwise the text
    // must occur in it. R.Err is printed on failure, since a bare QVERIFY would hide it.
    QVERIFY2(err.isEmpty() ? R.Err.isEmpty() : R.Err.contains(err), qPrintable(R.Err));
}

void TestCli::importJson() {
    const CliRun R = RunBuiltIn({u"import"_s, u"--json"_s},
                                "<ref>{{cite book |title=T |last=Roe |author2=Homer |x= 1}}</ref>");
    QCOMPARE(R.Status, 0);
    const QJsonObject O = QJsonDocument::fromJson(R.Out.toUtf8()).object();
    QCOMPARE(O.value(u"kind"_s).toString(), u"book"_s);
    QCOMPARE(O.value(u"source"_s).toString(), u"en"_s);
    // isNull is true for a JSON null but not for a missing key, so this also checks that name is
    // written out when the reference has none.
    QVERIFY(O.value(u"name"_s).isNull());
    // Only filled values are listed, so this object has one entry and not a row of empty strings.
    QCOMPARE(O.value(u"values"_s).toObject(), QJsonObject({{u"title"_s, u"T"_s}}));
    const QJsonArray Authors = O.value(u"authors"_s).toArray();
    QCOMPARE(Authors.size(), 2); // no empty rows after the last author
    // The four places are first, last, author and link, the order of the --author option. Roe came
    // from last and takes the second place; Homer came from author2 and takes the third.
    QCOMPARE(Authors.at(0).toArray(), QJsonArray({u""_s, u"Roe"_s, u""_s, u""_s}));
    QCOMPARE(Authors.at(1).toArray(), QJsonArray({u""_s, u""_s, u"Homer"_s, u""_s}));
    // An unknown parameter keeps the blank in front of its value, " 1", while known values are
    // trimmed.
    QCOMPARE(O.value(u"not_found"_s).toArray(),
             QJsonArray({QJsonObject{{u"name"_s, u"x"_s}, {u"value"_s, u" 1"_s}}}));
}

void TestCli::translate_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Month and year are separate here, so each target must write them to its own two parameters,
    // and the month name has to change language.
    const QByteArray Named("<ref name=\"a b\">{{cite journal |title=T |journal=J |last=Smith "
                           "|first=J |month=March |year=2001 |format=PDF}}</ref>");
    // Without a --ref option the tag around the citation is taken over, name included. The
    // parameters follow the order of the French template, so the journal, second in the input,
    // moves behind the year.
    QTest::newRow("keeps the tag and its name")
        << QStringList{u"--to"_s, u"fr"_s} << Named
        << u"<ref name=\"a b\">{{Article |titre=T |prénom=J |nom=Smith |mois=mars |année=2001 "
           u"|périodique=J |format=PDF }}</ref>\n"_s
        << QString();
    // A name given with --ref replaces the one in the input.
    QTest::newRow("another name")
        << QStringList{u"--to"_s, u"it"_s, u"--ref"_s, u"n"_s} << Named
        << u"<ref name=\"n\">{{Cita pubblicazione |titolo=T |nome=J "
           u"|cognome=Smith |mese=marzo |anno=2001 |rivista=J |formato=PDF }}</ref>\n"_s
        << QString();
    // The input is German, which the tool works out from the template name: only the target has to
    // be given.
    QTest::newRow("no tag") << QStringList{u"--to"_s, u"en"_s, u"--no-ref"_s}
                            << QByteArray("<ref>{{Literatur|Titel=T|Autor=Homer|Jahr=1900}}</ref>")
                            << u"{{cite journal |title=T |author=Homer |year=1900 }}\n"_s
                            << QString();
    // The input already holds {{!}} and %7C. Escaping them once more would damage them, and the
    // bars inside the nested lang template belong to that template, so all of them must come out
    // as they went in.
    QTest::newRow("an escaped bar stays escaped")
        << QStringList{u"--to"_s, u"fr"_s}
        << QByteArray("{{cite web |title=A {{!}} B {{lang|de|x}} |url=http://a.b/?x=1%7C2}}")
        << u"{{Lien web |url=http://a.b/?x=1%7C2 |titre=A {{!}} B {{lang|de|x}} }}\n"_s
        << QString();
    const QByteArray Paged("{{cite web |url=u |title=T |last=Smith |first=J |page=3}}");
    // The German template has no page parameter and joins the name to "J Smith". The page and the
    // two halves of the name therefore go into the comment, from which a later translation can
    // restore them.
    QTest::newRow("what the target cannot write travels in a comment")
        << QStringList{u"--to"_s, u"de"_s} << Paged
        << u"{{Internetquelle |url=u |titel=T |autor=J Smith "
           u"<!-- citomat: |page=3 |first1=J |last1=Smith --> }}\n"_s
        << QString();
    // Only the page is reported: the author is still visible in autor, so nothing of the name
    // counts as lost. The status stays 0, because the report is a notice and not a failure.
    QTest::newRow("without the comment, what the target cannot write is listed")
        << QStringList{u"--to"_s, u"de"_s, u"--no-comment"_s} << Paged
        << u"{{Internetquelle |url=u |titel=T |autor=J Smith }}\n"_s
        << u"Not written in de:\npage=3\n"_s;
}

// All rows expect status 0, including the one that leaves a value out. Standard error is compared
// in full, so an unexpected notice fails the test.
void TestCli::translate() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const CliRun R = RunBuiltIn(QStringList{u"translate"_s} + args, input);
    QCOMPARE(R.Status, 0);
    QCOMPARE(R.Out, out);
    QCOMPARE(R.Err, err);
}

void TestCli::realProcess() {
    // One QProcess serves all the runs below. Each must have finished before the next start, since
    // a running QProcess refuses to start again.
    QProcess Cli;
    // The accented letters test the way through the argument vector and back through standard
    // output, which the runs on buffers skip. "|Sá||" has an empty first part, so only último is
    // written.
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              {u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE), u"render"_s, u"--kind"_s,
               u"web"_s, u"--lang"_s, u"pt"_s, u"url=http://a.pt"_s, u"title=Água"_s, u"--author"_s,
               u"|Sá||"_s});
    QVERIFY(Cli.waitForFinished(30000));
    QCOMPARE(Cli.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(Cli.readAllStandardOutput()),
             u"{{Citar web |url=http://a.pt |título=Água |último=Sá }}\n"_s);

    // A bar in a value cannot break the citation.
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              {u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE), u"render"_s, u"--kind"_s,
               u"news"_s, u"--lang"_s, u"en"_s, u"title=A | B"_s});
    QVERIFY(Cli.waitForFinished(30000));
    QCOMPARE(Cli.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(Cli.readAllStandardOutput()),
             u"{{cite news |title=A {{!}} B }}\n"_s);

    // No template file is named, and none should be needed to tell the version.
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH), {u"--version"_s});
    QVERIFY(Cli.waitForFinished(30000));
    QCOMPARE(Cli.exitCode(), 0);
    QVERIFY(Cli.readAllStandardOutput().startsWith("citomat-cli "));

    // No command is given either, but the unknown option is what gets reported.
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH), {u"--bogus"_s});
    QVERIFY(Cli.waitForFinished(30000));
    QCOMPARE(Cli.exitCode(), 2);
    QVERIFY(Cli.readAllStandardError().contains("Unknown option --bogus"));

    // Standard input with CRLF line ends, as a pipe from another system gives it.
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              {u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE), u"translate"_s, u"--to"_s,
               u"es"_s});
    // The text is followed by closing the channel, or the tool would wait for more input. No
    // carriage return may survive in a value: the date is still read, and written the Spanish way.
    Cli.write("{{cite news\r\n|title=T\r\n|date=1 May 2020\r\n}}\r\n");
    Cli.closeWriteChannel();
    QVERIFY(Cli.waitForFinished(30000));
    QCOMPARE(Cli.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(Cli.readAllStandardOutput()),
             u"{{Cita noticia |título=T |fecha=1 de mayo de 2020 }}\n"_s);
}

// A journal article with 30 authors, an archive link, a language and a PMID
// goes through several editions and comes back with every value. Through an
// edition with one parameter for all authors, the names come back as one list.
void TestCli::translateKeepsEveryValue_data() {
    // Each route ends in English, so that the final text can be compared with the English
    // original.
    QTest::addColumn<QStringList>("route");
    QTest::newRow("fr, es") << QStringList{u"fr"_s, u"es"_s, u"en"_s};
    QTest::newRow("pt, it") << QStringList{u"pt"_s, u"it"_s, u"en"_s};
    // German joins the names and has no archive parameters: both travel in
    // the hidden comment.
    QTest::newRow("de, fr") << QStringList{u"de"_s, u"fr"_s, u"en"_s};
    QTest::newRow("de") << QStringList{u"de"_s, u"en"_s};
}

void TestCli::translateKeepsEveryValue() {
    QFETCH(QStringList, route);
    // The address contains %7C and the two dates are written in different styles, so the trip also
    // tests escaping and date reading.
    QByteArray Citation = "{{cite journal |title=T |journal=J |archive-url=http://a.org/x?a=1%7C2 "
                          "|archive-date=2014-02-04 |date=3 February 2014";
    // Numbering starts at 1, so the text grows by " |last1=L1 |first1=F1" up to 30. The number in
    // each name exposes a swapped or lost author.
    for (int N = 1; N <= 30; ++N)
        Citation += " |last" + QByteArray::number(N) + "=L" + QByteArray::number(N) + " |first" +
                    QByteArray::number(N) + "=F" + QByteArray::number(N);
    Citation += " |author-link3=Link 3 |language=de |pmid=123 }}";
    QByteArray Text = Citation;
    // The output of one step is the input of the next. Standard error must be empty at each step,
    // so a value that an edition couldn't carry is noticed there, with the edition named, and not
    // only in the comparison at the end.
    for (const QString& To : route) {
        const CliRun R = RunBuiltIn({u"translate"_s, u"--to"_s, To}, Text);
        QCOMPARE(R.Status, 0);
        QVERIFY2(R.Err.isEmpty(), qPrintable(To + u": "_s + R.Err));
        Text = R.Out.toUtf8();
    }
    // Dates come back in the form of the last edition: compared as dates.
    const DateReader Dates({u"January;February;March;April;May;June;July;August;September;"
                            u"October;November;December"_s.split(u';')});
    // Imports a citation and turns its dates into numbers, so that two styles of one day compare
    // equal: 3 February 2014 gives 2014 * 10000 + 2 * 100 + 3 = 20140203. A date that can't be
    // read stays as text and must then match letter for letter.
    const auto Values = [&Dates](const QByteArray& Input) {
        const CliRun R = RunBuiltIn({u"import"_s, u"--json"_s}, Input);
        QJsonObject O = QJsonDocument::fromJson(R.Out.toUtf8()).object();
        QJsonObject Fields = O.value(u"values"_s).toObject();
        // keys() returns a list of its own, so assigning to Fields inside the loop doesn't disturb
        // the iteration.
        for (const QString& Key : Fields.keys())
            if (IsDateLabel(Key))
                if (const std::optional<WikiDate> D = Dates.Read(Fields.value(Key).toString()))
                    Fields[Key] = QString::number(D->Year * 10000 + D->Month * 100 + D->Day);
        // O holds a copy of the values, so the changed object has to be put back.
        O[u"values"_s] = Fields;
        return O;
    };
    const QJsonObject Before = Values(Citation), After = Values(Text);
    QCOMPARE(After.value(u"values"_s).toObject(), Before.value(u"values"_s).toObject());
    // Without this count, two equally empty author lists would pass the comparison below.
    QCOMPARE(Before.value(u"authors"_s).toArray().size(), 30);
    QCOMPARE(After.value(u"authors"_s).toArray(), Before.value(u"authors"_s).toArray());
    // Nothing may be left over: the parameters of the hidden comment must all have found their way
    // back into known fields.
    QCOMPARE(After.value(u"not_found"_s).toArray(), QJsonArray());
}

// Names edited in the joined parameter since: what the citation shows wins,
// and the carried rows that no longer match are reported, not mixed in.
void TestCli::translateCarriedRowsGiveWayToEdits() {
    const CliRun De =
        RunBuiltIn({u"translate"_s, u"--to"_s, u"de"_s},
                   "{{cite book |title=T |last=Smith |first=John |archive-url=http://a.org }}");
    QCOMPARE(De.Status, 0);
    // German shows the joined name and has no place for the archive address. The comment therefore
    // carries the address together with the two halves of the name.
    QVERIFY2(
        De.Out.contains(u"<!-- citomat: |archiveurl=http://a.org |first1=John |last1=Smith -->"_s),
        qPrintable(De.Out));
    QByteArray Edited = De.Out.toUtf8();
    // Only the visible name is changed, as an editor of the page would do it; the comment still
    // says John Smith. Were the expected text absent, replace would change nothing and the author
    // check below would fail.
    Edited.replace("Autor=John Smith", "Autor=Jane Doe");
    const CliRun R = RunBuiltIn({u"import"_s, u"--json"_s}, Edited);
    const QJsonObject O = QJsonDocument::fromJson(R.Out.toUtf8()).object();
    // The new name comes back in one piece, in the third place, since the halves in the comment no
    // longer add up to it.
    QCOMPARE(O.value(u"authors"_s).toArray(),
             QJsonArray({QJsonArray{u""_s, u""_s, u"Jane Doe"_s, u""_s}}));
    // The archive address has no visible counterpart that could contradict it, so it is still
    // restored from the comment.
    QCOMPARE(O.value(u"values"_s).toObject().value(u"archiveurl"_s).toString(), u"http://a.org"_s);
    // The two leftovers match the number of name halves in the comment, first1 and last1.
    QCOMPARE(O.value(u"not_found"_s).toArray().size(), 2);
}

// Each command's --help (or -h, even after a mistake) gives its usage, its own
// options and its exit statuses, not the overview.
void TestCli::commandHelp_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QList<int>>("statuses");
    QTest::newRow("langs") << u"langs"_s << QStringList{u"-h, --help"_s} << QList<int>{0, 1, 2};
    // Line breaks anchor some of the words. "\n  --  " finds the line that explains "--" and not
    // just an option starting with dashes, and the break after "web: url, title" rules out further
    // required fields on that line.
    QTest::newRow("render") << u"render"_s
                            << QStringList{u"--kind KIND"_s,
                                           u"--lang CODE"_s,
                                           u"--author FIRST|LAST|AUTHOR|LINK"_s,
                                           u"--ref [NAME]"_s,
                                           u"--no-check"_s,
                                           u"\n  --  "_s,
                                           u"web: url, title\n"_s,
                                           u"journal: title, journal\n"_s}
                            << QList<int>{0, 1, 2};
    // Status 3 is listed for the two commands that can find no citation in their input, import and
    // translate, but not for convert.
    QTest::newRow("import") << u"import"_s << QStringList{u"--lang CODE"_s, u"--json"_s}
                            << QList<int>{0, 1, 2, 3};
    QTest::newRow("translate") << u"translate"_s
                               << QStringList{u"--to CODE"_s, u"--ref [NAME]"_s, u"--no-ref"_s,
                                              u"--no-comment"_s}
                               << QList<int>{0, 1, 2, 3};
    QTest::newRow("convert") << u"convert"_s
                             << QStringList{u"--to CODE"_s,          u"--lossy"_s,
                                            u"--report text|json"_s, u"--report-file REPORT"_s,
                                            u"-o, --output OUT"_s,   u"\n  --  "_s}
                             << QList<int>{0, 1, 2};
}

void TestCli::commandHelp() {
    QFETCH(QString, command);
    QFETCH(QStringList, words);
    QFETCH(QList<int>, statuses);
    // The last form puts an unknown option first: the request for help still wins, with status 0
    // and nothing on standard error.
    for (const QStringList& Asked :
         {QStringList{u"--help"_s}, QStringList{u"-h"_s}, QStringList{u"--bogus"_s, u"--help"_s}}) {
        const CliRun R = RunProcess(QStringList{command} + Asked);
        QCOMPARE(R.Status, 0);
        QCOMPARE(R.Err, QString());
        QVERIFY2(R.Out.startsWith(u"Usage: citomat-cli [--templates FILE] "_s + command),
                 qPrintable(R.Out));
        // "Commands:" is a heading of the overview, so its presence would mean that the general
        // help was printed.
        QVERIFY2(!R.Out.contains(u"Commands:"_s), qPrintable(R.Out));
        for (const QString& Word : words + QStringList{u"\nExit status:\n"_s})
            QVERIFY2(R.Out.contains(Word), qPrintable(Word + u" in\n"_s + R.Out));
        // Checks both ways: a status in the row must be listed, and one that isn't must be absent.
        // For langs, with 0, 1 and 2, a line for 3 fails the test.
        for (int Status = 0; Status <= 3; ++Status)
            QCOMPARE(R.Out.contains(u"\n  "_s + QString::number(Status) + u"   "_s),
                     statuses.contains(Status));
    }
    // The overview points to the commands' own help.
    const CliRun Overview = RunProcess({u"--help"_s});
    QCOMPARE(Overview.Status, 0);
    QVERIFY(Overview.Out.contains(u"Commands:"_s));
    QVERIFY(Overview.Out.contains(u"citomat-cli COMMAND --help"_s));
}

// "--" ends the options, before the command and after it.
void TestCli::endOfOptions_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Has no file operand yet; the rows add one, with or without "--" in front.
    const QStringList Convert{u"convert"_s, u"--to"_s, u"fr"_s};
    const QString Converted = u"{{Lien web |url=u |titre=T }}\n"_s;
    QTest::newRow("before the command")
        << QStringList{u"--"_s, u"langs"_s} << 0 << u"0\tde\tDeutsch\n"_s << QString();
    // A "--" with nothing behind it is harmless and isn't taken as an operand.
    QTest::newRow("alone at the end")
        << QStringList{u"langs"_s, u"--"_s} << 0 << u"0\tde\tDeutsch\n"_s << QString();
    // The converted text goes to standard output and the count to standard error, so the two can
    // be checked apart and a pipe receives only the text.
    QTest::newRow("a file named -x")
        << Convert + QStringList{u"--"_s, u"-x"_s} << 0 << Converted << u"1 citation found"_s;
    QTest::newRow("a file named --help")
        << Convert + QStringList{u"--"_s, u"--help"_s} << 0 << Converted << u"1 citation found"_s;
    QTest::newRow("without it, -x is an option")
        << Convert + QStringList{u"-x"_s} << 2 << QString() << u"Unknown option -x"_s;
    // translate reads standard input and takes no files, so after "--" the x is a stray argument
    // and not an option.
    QTest::newRow("a command without operands")
        << QStringList{u"translate"_s, u"--to"_s, u"fr"_s, u"--"_s, u"x"_s} << 2 << QString()
        << u"Unexpected argument x"_s;
}

void TestCli::endOfOptions() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir Dir;
    // Both files exist for every row, so "Unknown option -x" comes from how the argument is read
    // and not from a missing file.
    for (const QString& Name : {u"-x"_s, u"--help"_s}) {
        QFile F(Dir.filePath(Name));
        QVERIFY(F.open(QIODevice::WriteOnly));
        F.write("{{cite web |url=u |title=T }}\n");
    }
    // The tool is started in the directory so that the files can be given by bare name. A full
    // path wouldn't begin with a dash and so wouldn't test anything.
    const CliRun R = RunProcess(args, Dir.path());
    QCOMPARE(R.Status, status);
    // Compared as a prefix, so the langs rows need to give only their first line.
    QVERIFY2(R.Out.startsWith(out), qPrintable(R.Out));
    QVERIFY2(err.isEmpty() ? R.Err.isEmpty() : R.Err.contains(err), qPrintable(R.Err));
}

// render refuses what the window's Create refuses, with its message, unless
// told not to check.
void TestCli::requiredFields_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("web without a title")
        << QStringList{u"--kind"_s, u"web"_s, u"--lang"_s, u"en"_s, u"url=http://e.org"_s} << 1
        << QString() << u"citomat-cli: Input 'title' needs something written\n"_s;
    // Each missing field gets a line of its own in the same run, so the user needn't correct them
    // one at a time.
    QTest::newRow("journal without title and journal")
        << QStringList{u"--kind"_s, u"journal"_s, u"--lang"_s, u"de"_s, u"year=2001"_s} << 1
        << QString()
        << u"citomat-cli: Input 'title' needs something written\n"
           u"citomat-cli: Input 'journal' needs something written\n"_s;
    QTest::newRow("filled") << QStringList{u"--kind"_s, u"book"_s, u"--lang"_s, u"en"_s,
                                           u"title=T"_s}
                            << 0 << u"{{cite book |title=T }}\n"_s << QString();
    // The same call as the first row with --no-check added: the incomplete citation is written and
    // there is no message.
    QTest::newRow("not checked") << QStringList{u"--kind"_s, u"web"_s,        u"--lang"_s,
                                                u"en"_s,     u"--no-check"_s, u"url=http://e.org"_s}
                                 << 0 << u"{{cite web |url=http://e.org }}\n"_s << QString();
    // Without a form there is no list of required fields, so even an empty citation passes the
    // check.
    QTest::newRow("a kind without a form requires nothing")
        << QStringList{u"--kind"_s, u"magazine"_s, u"--lang"_s, u"en"_s} << 0
        << u"{{cite magazine }}\n"_s << QString();
}

void TestCli::requiredFields() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const CliRun R = RunProcess(QStringList{u"render"_s} + args);
    QCOMPARE(R.Status, status);
    QCOMPARE(R.Out, out);
    // Compared in full, so the number and order of the messages count too.
    QCOMPARE(R.Err, err);
}

void TestCli::speaksTheUserLanguage_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("locale"); // LC_ALL; empty: no locale variable at all
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("unknownCommand");
    // The two texts cover both grammatical forms. With one citation the counts are 1 found, 1
    // converted and 0 kept; with two they are 2, 1 and 1, so the kept count appears as 0 and as 1.
    QTest::addColumn<QString>("oneFound");
    QTest::addColumn<QString>("twoFound");
    QTest::newRow("en") << ""_ba
                        << "C.UTF-8"_ba << u"Usage: citomat-cli"_s
                        << u"Unknown command bogus\nTry 'citomat-cli --help'."_s
                        << u"1 citation found, 1 converted to de, 0 kept as they were"_s
                        << u"2 citations found, 1 converted to de, 1 kept as it was"_s;
    // The locale stays C.UTF-8 here: LANGUAGE alone picks the translation, so the test doesn't
    // need a German locale installed on the machine.
    QTest::newRow("de") << "de"_ba
                        << "C.UTF-8"_ba << u"Aufruf: citomat-cli"_s
                        << u"Unbekannter Befehl bogus\nMehr mit 'citomat-cli --help'."_s
                        << u"1 Beleg gefunden, 1 nach de umgewandelt, 0 unverändert gelassen"_s
                        << u"2 Belege gefunden, 1 nach de umgewandelt, 1 unverändert gelassen"_s;
    QTest::newRow("es") << "es"_ba
                        << "C.UTF-8"_ba << u"Uso: citomat-cli"_s
                        << u"Orden desconocida bogus\nPruebe 'citomat-cli --help'."_s
                        << u"1 referencia encontrada, 1 convertida a de, 0 se dejaron como "
                           u"estaban"_s
                        << u"2 referencias encontradas, 1 convertida a de, 1 se dejó como "
                           u"estaba"_s;
    // French takes the singular for 0 too.
    QTest::newRow("fr") << "fr"_ba
                        << "C.UTF-8"_ba << u"Utilisation : citomat-cli"_s
                        << u"Commande inconnue bogus\nEssayez « citomat-cli --help »."_s
                        << u"1 référence trouvée, 1 convertie vers de, 0 laissée telle quelle"_s
                        << u"2 références trouvées, 1 convertie vers de, 1 laissée telle quelle"_s;
    QTest::newRow("it") << "it"_ba
                        << "C.UTF-8"_ba << u"Uso: citomat-cli"_s
                        << u"Comando sconosciuto bogus\nProvare 'citomat-cli --help'."_s
                        << u"1 citazione trovata, 1 convertita in de, 0 lasciate invariate"_s
                        << u"2 citazioni trovate, 1 convertita in de, 1 lasciata invariata"_s;
    // LANGUAGE is the only variable set. A regional code such as pt_BR has to lead to the
    // Portuguese texts.
    QTest::newRow("pt_BR, no locale named at all")
        << "pt_BR"_ba
        << ""_ba << u"Utilização: citomat-cli"_s
        << u"Comando desconhecido bogus\nExperimente 'citomat-cli --help'."_s
        << u"1 referência encontrada, 1 convertida para de, 0 mantidas como estavam"_s
        << u"2 referências encontradas, 1 convertida para de, 1 mantida como estava"_s;
    // The plain C locale asks for untranslated output, whatever LANGUAGE says.
    QTest::newRow("LC_ALL=C") << "de"_ba
                              << "C"_ba << u"Usage: citomat-cli"_s
                              << u"Unknown command bogus\nTry 'citomat-cli --help'."_s
                              << u"1 citation found, 1 converted to de, 0 kept as they were"_s
                              << u"2 citations found, 1 converted to de, 1 kept as it was"_s;
}

// The real tool as started from a terminal in each language: usage, errors and
// counts in the user's language, counts in the form their number takes.
void TestCli::speaksTheUserLanguage() {
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, locale);
    QFETCH(QString, usage);
    QFETCH(QString, unknownCommand);
    QFETCH(QString, oneFound);
    QFETCH(QString, twoFound);
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // All four can influence the language, so the values of whoever runs the tests are removed
    // before the row sets its own.
    for (const char* Name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        Env.remove(QString::fromLatin1(Name));
    Env.insert(u"LANGUAGE"_s, QString::fromLatin1(language));
    // An empty LC_ALL isn't set at all, which is the case the pt_BR row is about.
    if (!locale.isEmpty())
        Env.insert(u"LC_ALL"_s, QString::fromLatin1(locale));
    // Hides the Run at the top of the file within this slot: this one starts the real tool,
    // because the language depends on the environment of the process. It returns standard output
    // first and standard error second. A run that doesn't finish gives texts that fail the
    // comparisons below.
    const auto Run = [&Env](const QStringList& Args, const QByteArray& Input = {}) {
        QProcess Cli;
        Cli.setProcessEnvironment(Env);
        Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
                  QStringList{u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE)} + Args);
        Cli.write(Input);
        Cli.closeWriteChannel();
        Cli.waitForFinished(30000);
        return std::pair{QString::fromUtf8(Cli.readAllStandardOutput()),
                         QString::fromUtf8(Cli.readAllStandardError())};
    };

    const QString Help = Run({u"--help"_s}).first;
    QVERIFY2(Help.startsWith(usage), qPrintable(Help));
    // Every command and option is still named as the tool takes it.
    for (const QString& Word : {u"langs"_s, u"render --kind"_s, u"import [--lang"_s,
                                u"translate --to"_s, u"convert --to"_s, u"--templates"_s,
                                u"--no-ref"_s, u"--no-comment"_s, u"--json"_s, u"--author"_s})
        QVERIFY2(Help.contains(Word), qPrintable(Word));
    // The unknown command is reported with the prefix, which isn't translated, and one closing
    // line break.
    QCOMPARE(Run({u"bogus"_s}).second, u"citomat-cli: "_s + unknownCommand + u'\n');

    const QByteArray Web = "{{cite web |url=http://e.org |title=T }}\n";
    // The unknown parameter makes convert leave this citation as it is, so the input of two gives
    // one converted and one kept.
    const QByteArray Unknown = "{{cite web |title=U |bogus=1 }}\n";
    // Only the first line of standard error holds the counts; section takes that line and ignores
    // whatever follows.
    QCOMPARE(Run({u"convert"_s, u"--to"_s, u"de"_s}, Web).second.section(u'\n', 0, 0), oneFound);
    QCOMPARE(Run({u"convert"_s, u"--to"_s, u"de"_s}, Web + Unknown).second.section(u'\n', 0, 0),
             twoFound);
}

// Where standard output goes when it fails.
enum class BadOutput { FullDevice, Closed, FullDisk, DiskFullPartway };

// Every command whose standard output fails says why and ends with status 1;
// convert reports no success, and a full disk midway is caught too.
void TestCli::failedOutput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    // Holds a BadOutput as an int; failedOutput casts it back.
    QTest::addColumn<int>("output");

    const QByteArray Citation = "{{cite web |url=u |title=T}}\n";
    const QList<std::pair<const char*, QStringList>> Commands = {
        {"langs", {u"langs"_s}},
        {"render",
         {u"render"_s, u"--kind"_s, u"web"_s, u"--lang"_s, u"fr"_s, u"url=u"_s, u"title=T"_s}},
        {"import", {u"import"_s}},
        {"import --json", {u"import"_s, u"--json"_s}},
        {"translate", {u"translate"_s, u"--to"_s, u"fr"_s}},
        {"convert", {u"convert"_s, u"--to"_s, u"fr"_s}},
    };
    // DiskFullPartway isn't in this list, since only a large output can fail after a good start.
    // It gets one row of its own below.
    const QList<std::pair<const char*, BadOutput>> Outputs = {
        {"full device", BadOutput::FullDevice},
        {"closed", BadOutput::Closed},
        {"full disk", BadOutput::FullDisk},
    };
    // Each of the 6 commands meets each of the 3 faults, which makes 18 rows. All get the same
    // input, even langs and render, which work from their arguments.
    for (const auto& [Name, Args] : Commands)
        for (const auto& [Fault, Output] : Outputs)
            QTest::addRow("%s, %s", Name, Fault) << Args << Citation << int(Output);
    // More than the disk holds: the first writes land, a later one fails.
    QTest::newRow("convert, disk full partway")
        << QStringList{u"convert"_s, u"--to"_s, u"fr"_s} << Citation.repeated(20000)
        << int(BadOutput::DiskFullPartway);
}

void TestCli::failedOutput() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, output);
    // The order of these objects matters: they are destroyed in reverse, so the mount goes before
    // the process object and the temporary directory that contains its mount point.
    QTemporaryDir Dir;
    QProcess Cli;
    std::unique_ptr<FullDiskMount> Disk;
    // The expected reason is the system's own text for the error number, so it isn't tied to one
    // wording. It holds for the full device and both full disks; only the closed output replaces
    // it.
    QString Reason = qt_error_string(ENOSPC);
    switch (BadOutput(output)) {
    case BadOutput::FullDevice: {
        const QString Device = Dir.filePath(u"full"_s);
        // Making a device usually needs special rights, so an ordinary user sees the row skipped
        // and not failed.
        if (!MakeFullDevice(Device))
            QSKIP("This process may not make a device");
        Cli.setStandardOutputFile(Device);
        break;
    }
    case BadOutput::Closed:
        // Runs in the child after the fork and before the tool starts, so the tool begins without
        // descriptor 1 while the test keeps its own. Writing to it then fails with EBADF instead
        // of ENOSPC.
        Cli.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
        Reason = qt_error_string(EBADF);
        break;
    case BadOutput::FullDisk:
    case BadOutput::DiskFullPartway:
        Disk = std::make_unique<FullDiskMount>(Dir.filePath(u"disk"_s));
        if (!Disk->Mounted())
            QSKIP("This process may not mount a file system");
        // Filled before the tool starts, so there is no room for even the first write. In the
        // partway case the disk is left empty, and the size of the output uses it up.
        if (BadOutput(output) == BadOutput::FullDisk)
            Disk->Fill();
        // The file lies inside the mounted disk. Like the other redirections, this has to be set
        // before start to have an effect.
        Cli.setStandardOutputFile(Dir.filePath(u"disk/out"_s));
        break;
    }
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              QStringList{u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE)} + args);
    // Separates a tool that couldn't be started, for instance because its output file didn't open,
    // from one that ran and failed.
    QVERIFY(Cli.waitForStarted());
    Cli.write(input);
    Cli.closeWriteChannel();
    QVERIFY(Cli.waitForFinished(60000));
    const QString Err = QString::fromUtf8(Cli.readAllStandardError());
    // Tested before the code, because an exit code is only meaningful when the process wasn't
    // ended by a crash or signal.
    QCOMPARE(Cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Cli.exitCode(), 1);
    QVERIFY2(Err.contains(u"citomat-cli: Cannot write standard output: "_s + Reason),
             qPrintable(Err));
    // The word stands in convert's count of converted citations, which would claim success
    // although the text never arrived.
    QVERIFY2(!Err.contains(u"converted"_s), qPrintable(Err));
}

// Input that never ends is read up to a limit, then refused with a message.
void TestCli::endlessInput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // The message names the source, here the file given as operand and in the next row standard
    // input. The limit belongs to the command: 256 MiB for convert, 64 MiB for import and
    // translate.
    QTest::newRow("convert, a device that never ends")
        << QStringList{u"convert"_s, u"--to"_s, u"fr"_s, u"/dev/zero"_s}
        << u"Cannot read /dev/zero: it is larger than 256 MiB"_s;
    QTest::newRow("convert, standard input")
        << QStringList{u"convert"_s, u"--to"_s, u"fr"_s}
        << u"Cannot read standard input: it is larger than 256 MiB"_s;
    QTest::newRow("import") << QStringList{u"import"_s}
                            << u"Cannot read standard input: it is larger than 64 MiB"_s;
    QTest::newRow("translate") << QStringList{u"translate"_s, u"--to"_s, u"fr"_s}
                               << u"Cannot read standard input: it is larger than 64 MiB"_s;
}

void TestCli::endlessInput() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QProcess Cli;
    // Standard input is endless in every row, also in the one where convert is given the device as
    // a file.
    Cli.setStandardInputFile(u"/dev/zero"_s);
    // Reading on without a limit would fail here, not at the end of memory.
    // (AddressSanitizer maps terabytes of shadow memory at start: under it the
    // tool runs without the cap, and the tool's own limit is what is tested.)
#if !defined(__SANITIZE_ADDRESS__)
    Cli.setChildProcessModifier([] {
        // The limit is set in the child just before the tool starts, so the test program itself
        // isn't capped. rlim_t(2) << 30 is 2147483648 bytes, or 2 GiB, eight times the largest
        // input limit of 256 MiB. The cast comes first because the result doesn't fit in a 32-bit
        // int.
        rlimit Memory{};
        Memory.rlim_cur = Memory.rlim_max = rlim_t(2) << 30;
        ::setrlimit(RLIMIT_AS, &Memory);
    });
#endif
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              QStringList{u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE)} + args);
    // Endless input shows as a timeout here if the tool never gives up reading.
    QVERIFY(Cli.waitForFinished(60000));
    const QString Err = QString::fromUtf8(Cli.readAllStandardError());
    QCOMPARE(Cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Cli.exitCode(), 1);
    // The whole of standard error is compared, so the refusal must be the only message. Together
    // with the empty output below, it shows that nothing read so far was processed.
    QCOMPARE(Err, u"citomat-cli: "_s + message + u'\n');
    QCOMPARE(Cli.readAllStandardOutput(), QByteArray());
}

// Gives a main with QCoreApplication, so the tests need no display. The moc file has to be
// included afterwards because TestCli, with its Q_OBJECT, is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
