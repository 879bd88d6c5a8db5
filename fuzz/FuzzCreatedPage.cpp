// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The Created page's reading and writing of its file, driven the way the main
// window and the user drive it: a real page on real files in a temporary
// folder, under the offscreen platform. Whether the page can keep a file
// exactly is decided by its text box, so nothing short of the page would do.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <sys/stat.h>

#include "FuzzEntries.h"
#include "base/MessageSink.h"
#include "created/CreatedPage.h"
#include "text/TextEncoding.h"

using namespace Qt::StringLiterals;

namespace CitomatFuzz {

namespace {

void Check(bool Ok, const char* What) {
    if (!Ok)
        throw EFuzzCheck(What);
}

// Counts the page's boxes while it runs; questions are answered No.
class CountingSink : public MessageSink {
public:
    CountingSink() : FPrevious(SetMessageSink(this)) {}
    ~CountingSink() override { SetMessageSink(FPrevious); }
    CountingSink(const CountingSink&) = delete;
    CountingSink& operator=(const CountingSink&) = delete;

    void MessWarning(const QString&) override { ++Warnings; }
    void MessError(const QString&) override { ++Errors; }
    bool AskYesNo(const QString&) override { return false; }
    int MessageFDlg(const QString&, const QVariant&, bool, MsgDlgType, MsgDlgButtons, int,
                    bool) override {
        return mrNo;
    }
    void Clear() { Warnings = Errors = 0; }

    int Warnings = 0;
    int Errors = 0;

private:
    MessageSink* FPrevious;
};

// The application the page's widgets need, made once per process; a test that
// replays inputs brings its own.
void NeedApplication() {
    static int Argc = 1;
    static char Name[] = "fuzz_createdpage";
    static char* Argv[] = {Name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(Argc, Argv); // lives as long as the process
    }
    Check(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr,
          "the page needs a QApplication");
}

const QTemporaryDir& Folder() {
    static const QTemporaryDir Dir;
    Check(Dir.isValid(), "no temporary folder");
    return Dir;
}

void WriteFile(const QString& Path, QByteArrayView Bytes) {
    QFile::remove(Path);
    QFile F(Path);
    Check(F.open(QIODevice::WriteOnly) && F.write(Bytes.data(), Bytes.size()) == Bytes.size() &&
              F.flush(),
          "the input file cannot be written");
}

QByteArray ReadFile(const QString& Path) {
    QFile F(Path);
    Check(F.open(QIODevice::ReadOnly), "a file the page wrote cannot be read");
    return F.readAll();
}

// Identifies the file at Path: a write through a file beside it and a rename
// gives the path another one.
ino_t FileId(const QString& Path) {
    struct stat St {};
    Check(::stat(QFile::encodeName(Path).constData(), &St) == 0, "the file is gone");
    return St.st_ino;
}

// Answers every file dialog with one name while it lives.
struct ChosenFile {
    explicit ChosenFile(const QString& Name) {
        TextFileDialog::SetChooser(
            [Name](TextFileDialog::DialogKind, const QString&) { return Name; });
    }
    ~ChosenFile() { TextFileDialog::SetChooser({}); }
    ChosenFile(const ChosenFile&) = delete;
    ChosenFile& operator=(const ChosenFile&) = delete;
};

// A page as the main window sets it up, with automatic save on.
std::unique_ptr<CreatedPage> NewPage(const QString& FileName) {
    auto Page = std::make_unique<CreatedPage>();
    Page->Setup();
    Page->SetFileName(FileName);
    Page->CB_AutoSave->setChecked(true);
    return Page;
}

// What Create adds: the citation, then the line after it (the short reference
// form when the citation has a name, an empty line without a reference tag).
struct Creation {
    QString Citation;
    QString Further;
    bool HasFurther;
};

const Creation Creations[] = {
    {u"{{cite web |url=https://example.org/ |title=Caf\u00E9 au lait}}"_s, QString(), true},
    {u"<ref name=\"a\">{{cite book |title=\u03A9 and \U0001D11E}}</ref>"_s, u"<ref name=\"a\" />"_s,
     true},
    {u"<ref>{{cite news |title=\u201CQuoted\u201D \u2013 dash}}</ref>"_s, QString(), false},
};

// The page's text after Create added C to Text: a line of its own, in the last
// line when that is empty.
QString Added(const QString& Text, const Creation& C) {
    QString S = Text;
    if (!S.isEmpty() && !S.endsWith(u"\r\n"_s))
        S += u"\r\n"_s;
    S += C.Citation;
    if (C.HasFurther)
        S += u"\r\n"_s + C.Further;
    return S;
}

void Create(CreatedPage& Page, const Creation& C) {
    Page.AppendLine(C.Citation);
    if (C.HasFurther)
        Page.AppendLine(C.Further);
}

// Reads the file the page wrote into a new page: it gives Expected, and as the
// page's own file it reads without a warning.
void CheckReadBack(const QString& FileName, const QString& Expected, CountingSink& Boxes) {
    auto Page = NewPage(FileName);
    Boxes.Clear();
    Check(Page->LoadFromFile(FileName), "a file the page wrote does not read back");
    Check(Page->Text() == Expected, "a file the page wrote reads back as another text");
    Check(Boxes.Warnings == 0 && Boxes.Errors == 0, "the page warns about a file it wrote");
}

} // namespace

void RunCreatedPage(QByteArrayView Data) {
    NeedApplication();
    CountingSink Boxes;
    const QString Save = Folder().filePath(u"Save.txt"_s);
    const QString Copy = Folder().filePath(u"Copy.txt"_s);
    QFile::remove(Copy);
    WriteFile(Save, Data);
    const QByteArray In(Data.data(), Data.size());
    const ino_t Id = FileId(Save);
    const bool Binary = DecodeText(In).Text.contains(QChar(u'\0'));
    const Creation& C = Creations[size_t(Data.size()) % std::size(Creations)];
    const bool AtStart = Data.size() / std::size(Creations) % 2 == 0;
    auto Page = NewPage(Save);

    if (!AtStart) {
        // Automatic save/open was off at start, so the file was never read:
        // Create adds to an empty page, and the close puts the file's text first.
        Create(*Page, C);
        const QString Page0 = Page->Text();
        Boxes.Clear();
        const bool Closed = Page->SaveBeforeClose();
        const int Warned = Boxes.Warnings;
        Check(Closed != Binary, "SaveBeforeClose: a file read or refused wrongly");
        if (Binary) {
            Check(Boxes.Errors == 1, "SaveBeforeClose: refused without saying why");
            Check(FileId(Save) == Id && ReadFile(Save) == In,
                  "SaveBeforeClose: an unread file written over");
            return;
        }
        auto Reader = NewPage(Save); // what the page read from the file
        WriteFile(Copy, In);
        Check(Reader->LoadFromFile(Copy), "LoadFromFile: the file cannot be read again");
        QString Expected = Reader->Text();
        if (!Expected.isEmpty() && !Expected.endsWith(u"\r\n"_s))
            Expected += u"\r\n"_s;
        Expected += Page0;
        const QByteArray Out = ReadFile(Save);
        Check(Warned > 0 || Page->Encoding() != DecodeText(In).Encoding || Out.startsWith(In),
              "SaveBeforeClose: the collection changed without a warning");
        CheckReadBack(Save, Expected, Boxes);
        return;
    }

    // The start: the page reads its file.
    Boxes.Clear();
    const bool Read = Page->LoadFromFile(Save);
    const int Warned = Boxes.Warnings;
    Check(Read != Binary, "LoadFromFile: a file read or refused wrongly");
    Check(Boxes.Errors == (Read ? 0 : 1), "LoadFromFile: an error box that does not fit");
    Check(Warned <= 1, "LoadFromFile: more than one warning");
    Check(!Page->Modified(), "LoadFromFile: the page read is marked changed");

    // The close of an unchanged page writes nothing; nor does any close over a
    // file that could not be read.
    Boxes.Clear();
    Check(Page->SaveBeforeClose() == Read, "SaveBeforeClose: an unchanged page not closed");
    Check(FileId(Save) == Id && ReadFile(Save) == In, "SaveBeforeClose: an unchanged page written");
    if (!Read)
        return;

    // Create, then the close: the file holds what it held, then the citation.
    const QString Before = Page->Text();
    const TextEncoding Encoding = Page->Encoding();
    Create(*Page, C);
    const QString After = Page->Text();
    Check(After == Added(Before, C), "AppendLine: not the text with a line added");
    Check(Page->SaveBeforeClose(), "SaveBeforeClose: a changed page not written");
    Check(Warned > 0 || Page->Encoding() != Encoding || ReadFile(Save).startsWith(In),
          "SaveBeforeClose: the file's bytes changed without a warning");
    CheckReadBack(Save, After, Boxes);

    // Written unchanged (Save as), the page gives the file back byte for byte,
    // unless it warned when reading; and it warns only then.
    WriteFile(Save, In);
    auto Again = NewPage(Save);
    Boxes.Clear();
    Check(Again->LoadFromFile(Save) && Boxes.Warnings == Warned,
          "LoadFromFile: a second reading differs");
    {
        const ChosenFile Chosen(Copy);
        Again->saveAs();
    }
    Check(Boxes.Errors == 0, "Save as: the copy not written");
    const bool Same = ReadFile(Copy) == In;
    Check(Warned > 0 || Same, "Save as: the file written differently without a warning");
    Check(Warned == 0 || !Same, "Save as: a warning about a file kept exactly");
}

} // namespace CitomatFuzz
