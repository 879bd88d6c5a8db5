// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The convert command on real files in a temporary folder, in-process and as a
// real process: output, report, encodings, and bad input that must lose nothing.
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <sys/stat.h>

#include "CliApp.h"
#include "TestConfig.h"

using namespace Qt::StringLiterals;

namespace {

struct CliRun {
    int Status;
    // Kept as bytes, since several tests compare encodings that a QString would lose.
    QByteArray Out;
    QString Err;
};

// Calls the tool's entry point inside the test process, with buffers in place of the three
// standard streams. With no Input, a command that reads standard input finds it empty.
CliRun Run(const QStringList& Args, const QByteArray& Input = {},
           const QString& Templates = QStringLiteral(CITOMAT_TEMPLATES_FILE)) {
    // The buffers work directly on these arrays, so the arrays are declared first and outlive
    // them. Input is copied because a QBuffer wants an array it may change.
    QByteArray InBytes = Input, OutBytes, ErrBytes;
    QBuffer In(&InBytes), Out(&OutBytes), Err(&ErrBytes);
    In.open(QIODevice::ReadOnly);
    Out.open(QIODevice::WriteOnly);
    Err.open(QIODevice::WriteOnly);
    const int Status =
        RunCli(QStringList{u"--templates"_s, Templates, u"convert"_s} + Args, In, Out, Err);
    return {Status, OutBytes, QString::fromUtf8(ErrBytes)};
}

// Replaces what the file held. The file is closed on return, so a process started next sees the
// whole content; a short write counts as failure.
bool WriteFile(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
}

// The placeholder keeps a missing file apart from an empty one, which some rows expect as a
// correct result.
QByteArray ReadFile(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("(unreadable)");
}

// An article with CR LF line ends: one citation the target cannot take whole,
// one it can, and one hidden in a comment.
const QByteArray Article =
    "== Notes ==\r\n"
    "Text.<ref name=\"a\">{{cite web |url=http://e.org |title=Example |via=http://a.org <!-- "
    "mirror --> "
    "}}</ref>\r\n"
    "More.<ref>{{cite book\r\n |title=Book\r\n |last=Smith |first=J\r\n |year=2001\r\n}}</ref>\r\n"
    "<!-- {{cite web|url=x}} -->\r\n";
// What the default run makes of Article. The first citation stays English as a whole because "via"
// has no French name; the book changes its names, but keeps its CR LF line ends inside the braces;
// the call in the comment is neither changed nor counted.
const QByteArray ArticleInFrench =
    "== Notes ==\r\n"
    "Text.<ref name=\"a\">{{cite web |url=http://e.org |title=Example |via=http://a.org <!-- "
    "mirror --> "
    "}}</ref>\r\n"
    "More.<ref>{{Ouvrage\r\n |titre=Book\r\n |nom=Smith |prénom=J\r\n |année=2001\r\n}}</ref>\r\n"
    "<!-- {{cite web|url=x}} -->\r\n";

// A template file with a language whose names Windows-1252 cannot write.
const QByteArray PolishTemplates = "[Languages]\nLangsCount=2\nLangs0=en:English\n"
                                   "Langs1=pl:Polski\n[CiteWeb-en]\nini=cite web\nurl=url\n"
                                   "title=title\n[CiteWeb-pl]\nini=Cytuj stron\xc4\x99\n"
                                   "url=url\ntitle=tytu\xc5\x82\n";

// The real tool, started in Dir.
CliRun RunProcess(const QStringList& Args, const QString& Dir,
                  const QString& Templates = QStringLiteral(CITOMAT_TEMPLATES_FILE)) {
    // Relative names in Args are looked up in Dir, so a test can check messages that repeat a name
    // just as it was typed.
    QProcess Cli;
    Cli.setWorkingDirectory(Dir);
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              QStringList{u"--templates"_s, Templates, u"convert"_s} + Args);
    // Ends the tool's standard input at once, so a run that reads it sees the end of the input and
    // does not wait until the time limit.
    Cli.closeWriteChannel();
    // A crash, a failed start or more than 30 seconds gives -1, with Qt's description in place of
    // the tool's messages, so a failing comparison says what happened.
    if (!Cli.waitForFinished(30000) || Cli.exitStatus() != QProcess::NormalExit)
        return {-1, QByteArray(), Cli.errorString()};
    return {Cli.exitCode(), Cli.readAllStandardOutput(),
            QString::fromUtf8(Cli.readAllStandardError())};
}

} // namespace

// Run() covers behaviour that the streams show; RunProcess() and direct QProcess runs cover what
// needs a real process, such as a working folder, a closed input or a file changing underneath.
// Tests that touch files use a temporary folder of their own, and many compare against the pair
// Article and ArticleInFrench, so a change to one of these needs the matching change in the other.
class TestCliconvert : public QObject {
    Q_OBJECT

private slots:
    void fileToFile();
    void standardStreamsAndLossy();
    void jsonReport();
    void jsonOnlyOnStandardError_data();
    void jsonOnlyOnStandardError();
    void reportFile_data();
    void reportFile();
    void encodings_data();
    void encodings();
    void errors_data();
    void errors();
    void badInputLosesNothing();
    void outputToAPipe();
    void realProcess();
    void namesStartingWithAColon();
    void pinnedCorpusConversion_data();
    void pinnedCorpusConversion();
    void inputCutShortWhileConverting_data();
    void inputCutShortWhileConverting();
};

void TestCliconvert::fileToFile() {
    QTemporaryDir Dir;
    const QString In = Dir.filePath(u"Artikel.wiki"_s), Out = Dir.filePath(u"out.wiki"_s);
    QVERIFY(WriteFile(In, Article));
    const CliRun R = Run({u"--to"_s, u"fr"_s, In, u"-o"_s, Out});
    QCOMPARE(R.Status, 0);
    // With -o the text goes to the file alone; a copy on standard output would mix with what a
    // caller reads there.
    QCOMPARE(R.Out, QByteArray());
    QCOMPARE(ReadFile(Out), ArticleInFrench);
    QCOMPARE(R.Err,
             u"2 citations found, 1 converted to fr, 1 kept as it was\n"
             u"line 2: cite web: kept: via (no parameter for it in the target language)\n"_s);
    QCOMPARE(ReadFile(In), Article);

    // Writing over the input is safe: it is read whole first.
    QCOMPARE(Run({u"--to=fr"_s, u"--output"_s, In, In}).Status, 0);
    // Opening the output before the input was read would have emptied this file and left nothing
    // to convert.
    QCOMPARE(ReadFile(In), ArticleInFrench);
}

void TestCliconvert::standardStreamsAndLossy() {
    // A lone "-" names standard input, and without -o the result goes to standard output.
    const CliRun R = Run({u"--lossy"_s, u"--to"_s, u"fr"_s, u"-"_s}, Article);
    QCOMPARE(R.Status, 0);
    QByteArray Expected = ArticleInFrench;
    // The expected text is the usual one with its first citation exchanged: --lossy drops "via"
    // and with it the comment that stood behind its value.
    Expected.replace(
        "{{cite web |url=http://e.org |title=Example |via=http://a.org <!-- mirror --> }}",
        "{{Lien web |url=http://e.org |titre=Example }}");
    QCOMPARE(R.Out, Expected);
    // A citation converted with losses has a count of its own, so 1 converted, 0 kept and 1 with
    // losses make up the 2 found.
    QCOMPARE(R.Err,
             u"2 citations found, 1 converted to fr, 0 kept as they were, 1 converted "
             u"with losses\n"
             u"line 2: cite web: lost: via (no parameter for it in the target language)\n"_s);
}

void TestCliconvert::jsonReport() {
    // No file is named, so the article comes from standard input, and the report goes to standard
    // error while the text goes to standard output.
    const CliRun R = Run({u"--to"_s, u"de"_s, u"--report"_s, u"json"_s}, Article);
    QCOMPARE(R.Status, 0);
    QJsonParseError Error;
    const QJsonObject O = QJsonDocument::fromJson(R.Err.toUtf8(), &Error).object();
    QCOMPARE(Error.error, QJsonParseError::NoError);
    QCOMPARE(O.value(u"target"_s).toString(), u"de"_s);
    QCOMPARE(O.value(u"found"_s).toInt(), 2);
    QCOMPARE(O.value(u"converted"_s).toInt(), 1);
    QCOMPARE(O.value(u"kept"_s).toInt(), 1);
    // The book converts without a note, so of the two citations found just the web one is listed.
    const QJsonArray Citations = O.value(u"citations"_s).toArray();
    QCOMPARE(Citations.size(), 1); // only the citations kept or with a note
    const QJsonObject Web = Citations.at(0).toObject();
    QCOMPARE(Web.value(u"line"_s).toInt(), 2);
    QCOMPARE(Web.value(u"template"_s).toString(), u"cite web"_s);
    QCOMPARE(Web.value(u"outcome"_s).toString(), u"kept"_s);
    // Compared as compact text so that one check covers the whole list: one parameter, with these
    // two keys and nothing more. The keys come out in alphabetical order.
    QCOMPARE(QJsonDocument(Web.value(u"parameters"_s).toArray()).toJson(QJsonDocument::Compact),
             QByteArray(R"([{"name":"via","reason":"no_target_name"}])"));
    // The book's authors join in Autor, its year goes into Datum.
    QVERIFY(R.Out.contains("{{Literatur\r\n |Titel=Book\r\n |Autor=J Smith |Datum=2001\r\n}}"));
}

// With the JSON report on standard error, all that goes there is one JSON
// object: warnings, a change of encoding and failures too.
void TestCliconvert::jsonOnlyOnStandardError_data() {
    // A row with an error leaves encoding empty, since the run stops before there is a result to
    // describe. The target "pl" also selects the small Polish template file in place of the usual
    // one.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<QString>("error");
    QTest::newRow("UTF-8") << Article << u"de"_s << 0 << u"utf-8"_s << 0 << QString();
    // A lone E9 is an é in Windows-1252. The Polish names need ę and ł, which that encoding lacks,
    // so the output moves to UTF-8 with a mark and one warning tells of it.
    QTest::newRow("Windows-1252 written as UTF-8")
        << QByteArray("caf\xe9 {{cite web|url=U|title=\xe9t\xe9}}") << u"pl"_s << 0
        << u"utf-8-bom"_s << 1 << QString();
    // Here the valid pairs C3 A9 outweigh the single E9, so the encoding stays and the warning
    // concerns the stray byte alone.
    QTest::newRow("UTF-8 with a stray byte")
        << QByteArray("caf\xc3\xa9 \xe9 {{cite web|url=U|title=\xc3\xa9t\xc3\xa9}}") << u"pl"_s << 0
        << u"utf-8"_s << 1 << QString();
    QTest::newRow("unknown language")
        << Article << u"xx"_s << 2 << QString() << 0 << u"Unknown language xx"_s;
    // The length is given because a plain C string would end at the zero byte: the call has 18
    // characters, and the zero makes 19.
    QTest::newRow("binary input") << QByteArray("{{cite web|url=U}}\0", 19) << u"fr"_s << 1
                                  << QString() << 0 << u"binary"_s;
}

void TestCliconvert::jsonOnlyOnStandardError() {
    QFETCH(QByteArray, input);
    QFETCH(QString, target);
    QFETCH(int, status);
    QFETCH(QString, encoding);
    QFETCH(int, warnings);
    QFETCH(QString, error);
    QTemporaryDir Dir;
    QVERIFY(WriteFile(Dir.filePath(u"in.wiki"_s), input));
    QVERIFY(WriteFile(Dir.filePath(u"Templates.ini"_s), PolishTemplates));
    // The templates file in Dir is written for each row but used just for "pl"; the other rows
    // need the full set of languages.
    const CliRun R =
        RunProcess({u"--to"_s, target, u"--report"_s, u"json"_s, u"in.wiki"_s}, Dir.path(),
                   target == u"pl"_s ? Dir.filePath(u"Templates.ini"_s)
                                     : QStringLiteral(CITOMAT_TEMPLATES_FILE));
    QCOMPARE(R.Status, status);
    QJsonParseError Parse;
    const QJsonDocument Doc = QJsonDocument::fromJson(R.Err.toUtf8(), &Parse);
    // A plain text line before or after the object would make parsing fail, which is how this
    // check shows that nothing else was written.
    QVERIFY2(Parse.error == QJsonParseError::NoError && Doc.isObject(), qPrintable(R.Err));
    const QJsonObject O = Doc.object();
    if (!error.isEmpty()) {
        QVERIFY2(O.value(u"error"_s).toString().contains(error), qPrintable(R.Err));
        // The exit status is repeated inside the object, so a reader of the report alone can tell
        // the kind of failure.
        QCOMPARE(O.value(u"status"_s).toInt(), status);
        QCOMPARE(R.Out, QByteArray());
        return;
    }
    QCOMPARE(O.value(u"encoding"_s).toString(), encoding);
    // Of the encodings in the table, only "utf-8-bom" comes from a change; the other rows keep
    // what they were read in.
    QCOMPARE(O.value(u"encoding_changed"_s).toBool(), encoding == u"utf-8-bom"_s);
    QCOMPARE(O.value(u"warnings"_s).toArray().size(), warnings);
    QVERIFY(O.value(u"found"_s).toInt() > 0);
}

// The report goes to the file --report-file names, in either form, replacing
// it only when complete; a report that cannot be written stops the command
// before it writes anything.
void TestCliconvert::reportFile_data() {
    // The first column holds just the report options; reportFile() adds the target, the output and
    // the input around them. An empty report column means that no such file may exist afterwards.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QByteArray>("report"); // what the file holds after
    const QByteArray TextReport =
        "2 citations found, 1 converted to fr, 1 kept as it was\n"
        "line 2: cite web: kept: via (no parameter for it in the target language)\n";
    QTest::newRow("text") << QStringList{u"--report-file"_s, u"r.txt"_s} << Article << 0
                          << QString() << TextReport;
    // "json" in the last column is a marker, not the content: reportFile() then parses the file.
    // The colon belongs to the file's name.
    QTest::newRow("json, written as the name says")
        << QStringList{u"--report"_s, u"json"_s, u"--report-file=:r.txt"_s} << Article << 0
        << QString() << QByteArray("json");
    QTest::newRow("a folder that does not exist")
        << QStringList{u"--report-file"_s, u"none/r.txt"_s} << Article << 1
        << u"citomat-cli: Cannot write none/r.txt: No such file or directory\n"_s << QByteArray();
    QTest::newRow("a folder") << QStringList{u"--report-file"_s, u"folder"_s} << Article << 1
                              << u"citomat-cli: Cannot write folder: it is a folder\n"_s
                              << QByteArray();
    // The seven bytes are a zero and the word "binary". The old report is put there before the run
    // and has to survive it, although the command was told to write to that name.
    QTest::newRow("a failed run leaves the old report")
        << QStringList{u"--report"_s, u"json"_s, u"--report-file"_s, u"r.txt"_s}
        << QByteArray("\0binary", 7) << 1 << u"binary"_s << QByteArray("old report");
    // The name is spelt differently from the input argument "in.wiki" but leads to the same file,
    // so comparing the two strings would not be enough to catch it.
    QTest::newRow("the article's own file")
        << QStringList{u"--report-file"_s, u"./in.wiki"_s} << Article << 2
        << u"--report-file ./in.wiki names the article's file"_s << QByteArray();
    // An empty value after "=" counts as a wrong command line, so the status is 2 and not the 1 of
    // a file that cannot be written.
    QTest::newRow("no name") << QStringList{u"--report-file="_s} << Article << 2
                             << u"--report-file needs a file name"_s << QByteArray();
}

void TestCliconvert::reportFile() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QByteArray, report);
    QTemporaryDir Dir;
    // The "a folder" row needs something to collide with; it exists in the other rows too and so
    // appears in the listing below.
    QVERIFY(QDir(Dir.path()).mkdir(u"folder"_s));
    QVERIFY(WriteFile(Dir.filePath(u"in.wiki"_s), input));
    // The file named in the arguments, whatever way they give it.
    QString Name = args.last().section(u'=', 1);
    // section() gives ":r.txt" for "--report-file=:r.txt" and nothing for "r.txt", which has no
    // "="; the argument itself is then the name. For "--report-file=" the result is a made-up
    // name, which goes unused because that row expects no report.
    if (Name.isEmpty())
        Name = args.last();
    const QString Report = Dir.path() + u'/' + Name;
    // This text doubles as the sign that the file has to exist before the run.
    if (report == "old report")
        QVERIFY(WriteFile(Report, report));
    const CliRun R = RunProcess(QStringList{u"--to"_s, u"fr"_s, u"-o"_s, u"out.wiki"_s} + args +
                                    QStringList{u"in.wiki"_s},
                                Dir.path());
    QCOMPARE(R.Status, status);
    // An empty err demands silence: once the report goes to a file, standard error has to stay
    // empty.
    QVERIFY2(err.isEmpty() ? R.Err.isEmpty() : R.Err.contains(err), qPrintable(R.Err));
    // Nothing else beside the input and the folder: no temporary file left.
    QStringList Expected{u"folder"_s, u"in.wiki"_s};
    // A failed run must not leave an output behind, so out.wiki is expected on success alone.
    if (status == 0)
        Expected.append(u"out.wiki"_s);
    if (!report.isEmpty())
        Expected.append(Name);
    Expected.sort();
    // Hidden entries are listed too, because a temporary file whose name starts with a dot would
    // otherwise go unnoticed. For the "text" row the list is folder, in.wiki, out.wiki, r.txt.
    QCOMPARE(
        QDir(Dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
        Expected);
    // Checked for failures as well: the row that names the article as its report must leave it
    // untouched.
    QCOMPARE(ReadFile(Dir.filePath(u"in.wiki"_s)), input);
    if (status == 0)
        QCOMPARE(ReadFile(Dir.filePath(u"out.wiki"_s)), ArticleInFrench);
    if (report == "json") {
        QJsonParseError Parse;
        const QJsonObject O = QJsonDocument::fromJson(ReadFile(Report), &Parse).object();
        QCOMPARE(Parse.error, QJsonParseError::NoError);
        QCOMPARE(O.value(u"kept"_s).toInt(), 1);
    } else if (!report.isEmpty()) {
        QCOMPARE(ReadFile(Report), report);
    }
}

// Each input comes back in its own encoding; only the rewritten call changes.
void TestCliconvert::encodings_data() {
    // The templates column is a switch, not a path: "pl" makes encodings() write the Polish
    // template file and convert to Polish, and empty means French with the usual file.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("templates");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("note");

    const QByteArray Call = "{{cite web|url=U|title=Caf\xc3\xa9}}";
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBFx ") + Call << QString()
        << QByteArray("\xEF\xBB\xBFx {{Lien web|url=U|titre=Caf\xc3\xa9}}") << QString();
    // The text has 20 characters, so 40 bytes, in both languages, as "cite web" and "Lien web" are
    // equally long. The cast takes the bytes in the machine's own order, so this row presumes a
    // little-endian machine to agree with the mark FF FE.
    QTest::newRow("UTF-16 little-endian")
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(u"x {{cite web|url=U}}"), 40)
        << QString()
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(u"x {{Lien web|url=U}}"), 40)
        << QString();
    // Nothing in gives nothing out: no mark and no line end may be added, and the run still counts
    // as a success.
    QTest::newRow("empty") << QByteArray() << QString() << QByteArray() << QString();
    QTest::newRow("only a byte-order mark")
        << QByteArray("\xEF\xBB\xBF") << QString() << QByteArray("\xEF\xBB\xBF") << QString();
    QTest::newRow("Windows-1252 stays Windows-1252")
        << QByteArray("caf\xe9 {{cite web|url=U|title=\xe9t\xe9}}") << QString()
        << QByteArray("caf\xe9 {{Lien web|url=U|titre=\xe9t\xe9}}") << QString();
    // The literal is split after \xBF because "caf" consists of hexadecimal digits, which the
    // compiler would otherwise read as part of the escape.
    QTest::newRow("Windows-1252 that cannot hold the new names")
        << QByteArray("caf\xe9 {{cite web|url=U|title=\xe9t\xe9}}") << u"pl"_s
        << QByteArray("\xEF\xBB\xBF"
                      "caf\xc3\xa9 {{Cytuj stron\xc4\x99|url=U|tytu\xc5\x82=\xc3\xa9t\xc3\xa9}}")
        << u"written as UTF-8 with a byte-order mark"_s;
    // One stray byte leaves the rest UTF-8: the new names too, and the byte
    // itself comes out as it was.
    QTest::newRow("UTF-8 with a stray byte stays UTF-8")
        << QByteArray("caf\xc3\xa9 \xe9 {{cite web|url=U|title=\xc3\xa9t\xc3\xa9}}") << u"pl"_s
        << QByteArray(
               "caf\xc3\xa9 \xe9 {{Cytuj stron\xc4\x99|url=U|tytu\xc5\x82=\xc3\xa9t\xc3\xa9}}")
        << u"Warning: byte 0xE9 at offset 6 is not valid UTF-8"_s;
    // Two bytes of mark and 40 of text come first, so the odd byte 0A is at offset 42. It cannot
    // form a character and is carried over as it is.
    QTest::newRow("UTF-16 of odd length keeps its last byte")
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(u"x {{cite web|url=U}}"), 40) + '\n'
        << QString()
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(u"x {{Lien web|url=U}}"), 40) + '\n'
        << u"ends in half a character, byte 0x0A at offset 42; it is kept"_s;
    // Large enough that the conversion has output waiting before the whole file
    // is checked: what the last bytes decide holds for all of it.
    const QByteArray Line = QByteArray(200, 'x') + " {{cite web|url=U}}\n";
    // A line has 220 bytes (200 x, a space, 18 for the call, a line end), so 45000 of them make
    // 9.9 million bytes, in both languages.
    const QByteArray LineInFrench = QByteArray(200, 'x') + " {{Lien web|url=U}}\n";
    // Up to the é the file is plain ASCII and fits either encoding. The E9 before "}}" near the
    // end rules out UTF-8, so the last names must be written to suit Windows-1252.
    QTest::newRow("large Windows-1252 known by its last byte")
        << Line.repeated(45000) + "{{cite web|url=U|title=\xe9}}" << QString()
        << LineInFrench.repeated(45000) + "{{Lien web|url=U|titre=\xe9}}" << QString();
    // The opposite case: the start looks like Windows-1252, but the valid C3 A9 at the end makes
    // it UTF-8 with one stray byte, at offset 3 behind "caf".
    QTest::newRow("large UTF-8 with a stray byte first")
        << "caf\xe9 " + Line.repeated(45000) + "{{cite web|url=U|title=\xc3\xa9}}" << QString()
        << "caf\xe9 " + LineInFrench.repeated(45000) + "{{Lien web|url=U|titre=\xc3\xa9}}"
        << u"Warning: byte 0xE9 at offset 3 is not valid UTF-8"_s;
}

void TestCliconvert::encodings() {
    QFETCH(QByteArray, input);
    QFETCH(QString, templates);
    QFETCH(QByteArray, expected);
    QFETCH(QString, note);
    QTemporaryDir Dir;
    QString Templates = QStringLiteral(CITOMAT_TEMPLATES_FILE);
    QString Target = u"fr"_s;
    // The note and the expected bytes of these rows depend on the names in this small file, so
    // changes here have to be matched in encodings_data().
    if (templates == u"pl"_s) {
        // A language whose template names Windows-1252 cannot write.
        Templates = Dir.filePath(u"Templates.ini"_s);
        QVERIFY(WriteFile(Templates, "[Languages]\nLangsCount=2\nLangs0=en:English\n"
                                     "Langs1=pl:Polski\n[CiteWeb-en]\nini=cite web\nurl=url\n"
                                     "title=title\n[CiteWeb-pl]\nini=Cytuj stron\xc4\x99\n"
                                     "url=url\ntitle=tytu\xc5\x82\n"));
        Target = u"pl"_s;
    }
    const QString In = Dir.filePath(u"in.wiki"_s), Out = Dir.filePath(u"out.wiki"_s);
    QVERIFY(WriteFile(In, input));
    const CliRun R = Run({u"--to"_s, Target, In, u"-o"_s, Out}, {}, Templates);
    QCOMPARE(R.Status, 0);
    QCOMPARE(ReadFile(Out), expected);
    // A row without a note still demands something: the report may not speak of a byte-order mark
    // that was added.
    QVERIFY2(note.isEmpty() ? !R.Err.contains(u"byte-order"_s) : R.Err.contains(note),
             qPrintable(R.Err));
    // Counts the calls in the raw input, so the number need not stand in the table. "{{" finds
    // them in the one-byte encodings and UTF-8; in UTF-16 a zero lies between the braces, hence
    // the three-byte pattern. The empty input gives 0, the large ones 45001.
    const int Calls = int(input.count("{{") + input.count(QByteArray("{\0{", 3)));
    QVERIFY2(R.Err.contains(QString::number(Calls) + u" converted"_s), qPrintable(R.Err));
}

void TestCliconvert::errors_data() {
    // Status 2 marks a command line that makes no sense, 1 a file that cannot be read or written.
    // "@" in an argument stands for the temporary folder, whose name is not known until the test
    // runs.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no target") << QStringList{} << 2 << u"convert needs --to CODE"_s;
    // The list of languages comes from the template file, so "xx" is refused because no entry
    // there has that code.
    QTest::newRow("unknown language")
        << QStringList{u"--to"_s, u"xx"_s} << 2 << u"Unknown language xx"_s;
    QTest::newRow("unknown option")
        << QStringList{u"--to"_s, u"fr"_s, u"--fast"_s} << 2 << u"Unknown option --fast"_s;
    QTest::newRow("two input files")
        << QStringList{u"--to"_s, u"fr"_s, u"a"_s, u"b"_s} << 2 << u"convert reads one file"_s;
    QTest::newRow("unknown report") << QStringList{u"--to"_s, u"fr"_s, u"--report"_s, u"xml"_s} << 2
                                    << u"--report takes text or json"_s;
    // -o is the last word, so there is nothing it could take as its value.
    QTest::newRow("option without value")
        << QStringList{u"--to"_s, u"fr"_s, u"-o"_s} << 2 << u"Option -o needs a value"_s;
    QTest::newRow("missing input file")
        << QStringList{u"--to"_s, u"fr"_s, u"@/missing.wiki"_s} << 1 << u"Cannot read"_s;
    QTest::newRow("input is a folder")
        << QStringList{u"--to"_s, u"fr"_s, u"@"_s} << 1 << u"it is a folder"_s;
    // in.wiki is a plain file, so no file can be created below it; this makes writing fail without
    // changing permissions.
    QTest::newRow("output in a folder that is a file")
        << QStringList{u"--to"_s, u"fr"_s, u"-o"_s, u"@/in.wiki/out.wiki"_s, u"@/in.wiki"_s} << 1
        << u"Cannot write"_s;
}

void TestCliconvert::errors() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir Dir;
    QVERIFY(WriteFile(Dir.filePath(u"in.wiki"_s), Article));
    // args is this test's own copy, so replacing "@" in place leaves the table as it was.
    for (QString& A : args)
        A.replace(u'@', Dir.path());
    // The article is also offered on standard input, so a command that went on despite the error
    // would have text to convert and would show up in the check for empty output.
    const CliRun R = Run(args, Article);
    QCOMPARE(R.Status, status);
    QVERIFY2(R.Err.startsWith(u"citomat-cli: "_s) && R.Err.contains(message), qPrintable(R.Err));
    QCOMPARE(R.Out, QByteArray());
    // Compared in both directions: the usage text has to follow a wrong command line and must be
    // absent after a file error, where it would bury the message.
    QCOMPARE(R.Err.contains(u"Usage: citomat-cli"_s), status == 2);
}

// A binary file is refused before anything is written: an output file that was
// there keeps its content.
void TestCliconvert::badInputLosesNothing() {
    QTemporaryDir Dir;
    const QString In = Dir.filePath(u"picture.png"_s), Out = Dir.filePath(u"out.wiki"_s);
    // The explicit length carries the zero bytes into the array; they are what marks the content
    // as binary, even though a citation follows.
    QVERIFY(WriteFile(In, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR{{cite web|url=U}}", 30)));
    QVERIFY(WriteFile(Out, "keep me"));
    const CliRun R = Run({u"--to"_s, u"fr"_s, In, u"-o"_s, Out});
    QCOMPARE(R.Status, 1);
    QVERIFY2(R.Err.contains(u"binary"_s), qPrintable(R.Err));
    QCOMPARE(ReadFile(Out), QByteArray("keep me"));
    // A byte-order mark does not excuse a zero byte. The 22 bytes are 3 for the mark, 18 for the
    // call and 1 for the zero.
    QVERIFY(WriteFile(In, QByteArray("\xEF\xBB\xBF{{cite web|url=U}}\0", 22)));
    QCOMPARE(Run({u"--to"_s, u"fr"_s, In, u"-o"_s, Out}).Status, 1);
    QCOMPARE(ReadFile(Out), QByteArray("keep me"));

    // Unbalanced markup is converted around, never swallowed.
    const QByteArray Broken =
        "{{cite web|url=A <ref>{{cite web|url=B}}</ref> [[x {{cite web|url=C}}";
    const CliRun B = Run({u"--to"_s, u"fr"_s}, Broken);
    QCOMPARE(B.Status, 0);
    // The first call is never closed, so it stays as text, while the call inside the reference and
    // the one behind the open link are complete and get converted. Nothing between them is lost.
    QCOMPARE(B.Out,
             QByteArray("{{cite web|url=A <ref>{{Lien web|url=B}}</ref> [[x {{Lien web|url=C}}"));
}

// An output that is not a plain file (a pipe here, a device such as /dev/null
// alike) is written to, never replaced by a new file.
void TestCliconvert::outputToAPipe() {
    QTemporaryDir Dir;
    const QString Pipe = Dir.filePath(u"pipe"_s);
    // Creates the pipe under a name, so that -o can be given it like a file.
    QCOMPARE(::mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
    QProcess Reader;
    Reader.start(u"cat"_s, {Pipe});
    // Opening a pipe for writing waits until someone reads it. Run() works in this very process,
    // so without a reader the test would hang here for good.
    QVERIFY(Reader.waitForStarted());
    const CliRun R = Run({u"--to"_s, u"fr"_s, u"-o"_s, Pipe}, Article);
    QCOMPARE(R.Status, 0);
    // cat ends when the writing side is closed; the limit and kill() keep a pipe left open from
    // blocking the test.
    if (!Reader.waitForFinished(30000))
        Reader.kill();
    QCOMPARE(Reader.readAllStandardOutput(), ArticleInFrench);
    // Writing a temporary file and renaming it over the name would have left a plain file here.
    QVERIFY(QFileInfo(Pipe).exists() && !QFileInfo(Pipe).isFile());
}

void TestCliconvert::realProcess() {
    QTemporaryDir Dir;
    const QString In = Dir.filePath(u"in.wiki"_s);
    // Large enough for a progress bar, which must not show when standard error
    // is not a terminal.
    const int Copies = 2 * 1024 * 1024 / int(Article.size()) + 1;
    // The division rounds down and the 1 is added after it, so the repeated article is larger than
    // 2 MiB.
    const QByteArray Large = Article.repeated(Copies);
    QVERIFY(WriteFile(In, Large));

    QProcess Cli;
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              {u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE), u"convert"_s, u"--to"_s,
               u"fr"_s, In});
    // While it waits, QProcess keeps collecting the output; the tool would otherwise stall as soon
    // as the pipe is full.
    QVERIFY(Cli.waitForFinished(60000));
    QCOMPARE(Cli.exitCode(), 0);
    QVERIFY(Cli.readAllStandardOutput() == ArticleInFrench.repeated(Copies));
    const QByteArray Err = Cli.readAllStandardError();
    // Each copy of the article holds two citations outside comments, hence twice the number of
    // copies.
    const QByteArray Summary = QByteArray::number(2 * Copies) + QByteArray(" citations found");
    QVERIFY2(Err.startsWith(Summary), Err.left(200).constData());
    // A progress bar returns to the start of its line with a carriage return, so none of these may
    // appear. The report itself has none, although the article's lines end in CR LF.
    QVERIFY(!Err.contains('\r'));

    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              {u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE), u"convert"_s, u"--to"_s,
               u"pt"_s});
    QVERIFY(Cli.waitForStarted());
    Cli.write("{{cite news|title=T|url=U}}\n");
    // Marks the end of the article; the tool reads its standard input to the end and would go on
    // waiting for more.
    Cli.closeWriteChannel();
    QVERIFY(Cli.waitForFinished(30000));
    QCOMPARE(Cli.exitCode(), 0);
    // The literal is broken after \xad because the "c" that follows is a hexadecimal digit and
    // would be taken into the escape.
    QCOMPARE(Cli.readAllStandardOutput(), QByteArray("{{Citar not\xc3\xad"
                                                     "cia|t\xc3\xadtulo=T|url=U}}\n"));

    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              {u"convert"_s, u"--to"_s, u"fr"_s, Dir.filePath(u"missing.wiki"_s)});
    QVERIFY(Cli.waitForFinished(30000));
    QCOMPARE(Cli.exitCode(), 1);
}

// A name starting with ":" is a file like any other, for the article, the
// output and the template file.
void TestCliconvert::namesStartingWithAColon() {
    QTemporaryDir Dir;
    // Joined by hand: QDir takes such a name for an absolute one.
    const QString Here = Dir.path() + u'/';
    QVERIFY(WriteFile(Here + u":art.wiki"_s, Article));
    // The template file needs a copy under such a name, as the name is what this test is about.
    QVERIFY(QFile::copy(QStringLiteral(CITOMAT_TEMPLATES_FILE), Here + u":t.ini"_s));
    QProcess Cli;
    // The names below are given without a folder, so they begin with the colon; a full path in
    // front would hide the case.
    Cli.setWorkingDirectory(Dir.path());
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              {u"--templates"_s, u":t.ini"_s, u"convert"_s, u"--to"_s, u"fr"_s, u"-o"_s,
               u":out.wiki"_s, u":art.wiki"_s});
    QVERIFY(Cli.waitForFinished(30000));
    QVERIFY2(Cli.exitCode() == 0, Cli.readAllStandardError().constData());
    QCOMPARE(ReadFile(Here + u":out.wiki"_s), ArticleInFrench);

    // A missing one is named as given.
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH), {u"--templates"_s, u":t.ini"_s, u"convert"_s,
                                                 u"--to"_s, u"fr"_s, u":missing.wiki"_s});
    QVERIFY(Cli.waitForFinished(30000));
    QCOMPARE(Cli.exitCode(), 1);
    // The colon has to survive in the message too, so that the user recognises the name.
    QVERIFY(Cli.readAllStandardError().startsWith("citomat-cli: Cannot read :missing.wiki: "));
}

void TestCliconvert::pinnedCorpusConversion_data() {
    // The report column is both the value for --report and the choice of format; the second column
    // names the file it has to equal.
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("reportFile");
    QTest::newRow("text") << u"text"_s << u"en-Bodmin.de.report.txt"_s;
    QTest::newRow("json") << u"json"_s << u"en-Bodmin.de.report.json"_s;
}

// A corpus article converts to exactly the bytes and the report pinned for it,
// through a file and through standard output.
void TestCliconvert::pinnedCorpusConversion() {
    QFETCH(QString, report);
    QFETCH(QString, reportFile);
    const QString Pinned = QStringLiteral(CITOMAT_TEST_DATA_DIR "/convert/");
    // This local Article is a path and hides the article text of the same name above.
    const QString Article = QStringLiteral(CITOMAT_TEST_DATA_DIR "/corpus/articles/en-Bodmin.wiki");
    QTemporaryDir Dir;
    // --report-file keeps the report apart from standard error, so the first run checks the two
    // files and the second checks the two streams against the same pinned bytes.
    const CliRun ToFile = RunProcess({u"--to"_s, u"de"_s, u"--report"_s, report, u"-o"_s,
                                      u"out.wiki"_s, u"--report-file"_s, u"report"_s, Article},
                                     Dir.path());
    QCOMPARE(ToFile.Status, 0);
    QVERIFY(ReadFile(Dir.filePath(u"out.wiki"_s)) == ReadFile(Pinned + u"en-Bodmin.de.wiki"_s));
    QCOMPARE(ReadFile(Dir.filePath(u"report"_s)), ReadFile(Pinned + reportFile));
    const CliRun ToStdout =
        RunProcess({u"--to"_s, u"de"_s, u"--report"_s, report, Article}, Dir.path());
    QCOMPARE(ToStdout.Status, 0);
    QVERIFY(ToStdout.Out == ReadFile(Pinned + u"en-Bodmin.de.wiki"_s));
    // The same pinned report as for the file: where it is written must not change its content.
    QCOMPARE(ToStdout.Err.toUtf8(), ReadFile(Pinned + reportFile));
}

void TestCliconvert::inputCutShortWhileConverting_data() {
    QTest::addColumn<bool>("toFile");
    QTest::newRow("standard output") << false;
    QTest::newRow("output file") << true;
}

// An article that another program cuts short during the conversion is either
// read whole before, and converted whole, or refused: never a crash. An output
// file is then left as it was; standard output, written as the conversion
// goes, may hold the converted text's beginning.
void TestCliconvert::inputCutShortWhileConverting() {
    QFETCH(bool, toFile);
    QTemporaryDir Dir;
    const QString In = Dir.filePath(u"in.wiki"_s);
    const QString OutFile = Dir.filePath(u"out.wiki"_s);
    // Rounded down to whole copies, close to 8 MiB, so that the conversion takes long enough for
    // the cut to fall into it.
    const int Copies = 8 * 1024 * 1024 / int(Article.size());
    const QByteArray Large = Article.repeated(Copies);
    const QByteArray Whole = ArticleInFrench.repeated(Copies);
    // What a run gives if it first looks at the file after the cut: 1000 bytes are then simply a
    // short article, converted as usual.
    const QByteArray Cut = Run({u"--to"_s, u"fr"_s}, Large.left(1000)).Out;
    // Cut at once when the tool has opened the file, and a little later.
    for (const int Delay : {0, 20, 200}) {
        // The round before left the input at 1000 bytes and may have replaced the output, so both
        // are written anew.
        QVERIFY(WriteFile(In, Large));
        QVERIFY(WriteFile(OutFile, "old"));
        QProcess Cli;
        Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
                  QStringList{u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE),
                              u"convert"_s, u"--to"_s, u"fr"_s, In} +
                      (toFile ? QStringList{u"-o"_s, OutFile} : QStringList{}));
        QVERIFY(Cli.waitForStarted());
        // Opened, or read already: the tool's open files and the bytes it read.
        const QString Proc = u"/proc/"_s + QString::number(Cli.processId());
        const auto Reached = [&] {
            // The entries are links, and those to pipes and the like are left out of the listing
            // without the System filter.
            const QFileInfoList Open = QDir(Proc + u"/fd"_s).entryInfoList(QDir::System);
            if (std::ranges::any_of(Open,
                                    [&](const QFileInfo& Fd) { return Fd.symLinkTarget() == In; }))
                return true;
            // The tool may open, read and close the file between two looks. Its count of bytes
            // read then still shows it, having reached the size of the article.
            const QByteArray Io = ReadFile(Proc + u"/io"_s);
            const qsizetype At = Io.indexOf("rchar: ");
            // "rchar: " has 7 characters. For "rchar: 8388000" at the start, the line end is at
            // 14, so 14 - 0 - 7 = 7 digits are taken. Without the entry, At is -1 and the answer
            // is no.
            return At >= 0 &&
                   Io.mid(At + 7, Io.indexOf('\n', At) - At - 7).toLongLong() >= Large.size();
        };
        QDeadlineTimer Deadline(5000);
        // If the moment is missed, the loop ends after five seconds and the test goes on; the
        // checks below accept each outcome the timing can lead to.
        while (!Deadline.hasExpired() && !Reached())
            QTest::qSleep(1);
        QTest::qSleep(Delay);
        // Shortens the same file in place, so a tool that holds it open sees it shrink; a new file
        // under the name would not affect it.
        QVERIFY(QFile::resize(In, 1000));
        QVERIFY(Cli.waitForFinished(60000));
        // Comes before the exit code is looked at, because a crash is the one outcome that no
        // timing excuses.
        QCOMPARE(Cli.exitStatus(), QProcess::NormalExit);
        const QByteArray Out = toFile ? ReadFile(OutFile) : Cli.readAllStandardOutput();
        const QByteArray Err = Cli.readAllStandardError();
        if (Cli.exitCode() == 0) {
            // Success means that the tool saw one consistent state, the full article or the short
            // one, and not a mixture.
            QVERIFY(Out == Whole || Out == Cut);
        } else {
            QCOMPARE(Cli.exitCode(), 1);
            QVERIFY2(Err.contains("it became shorter while it was read"), Err.constData());
            // A refused run must leave the old file. On standard output, the text already sent has
            // to be a true beginning of the full result, and shorter than it.
            if (toFile)
                QCOMPARE(Out, QByteArray("old"));
            else
                QVERIFY(Whole.startsWith(Out) && Out.size() < Whole.size());
        }
        if (toFile) // no temporary file left beside it
            QCOMPARE(QDir(Dir.path()).entryList(QDir::Files).size(), 2);
    }
}

// No window is needed, so the tests run with a core application alone.
QTEST_GUILESS_MAIN(TestCliconvert)
#include "tst_cliconvert.moc"
