// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes that fail. Every file the program writes, against each way a write
// fails on a real system (a missing folder, a file where a folder should be, a
// full disk, a file size limit, a device or a pipe in place of the file), must
// be reported in the system's words, leave the old file whole with nothing
// beside it, and keep the text in the window.
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "TestConfig.h"
#include "base/MessageSink.h"
#include "created/CreatedPage.h"
#include "reliability/FaultKit.h"
#include "reliability/TempUser.h"
#include "store/TemplateStore.h"
#include "support/RecordingMessageSink.h"
#include "windows/ConvertDialog.h"
#include "windows/MainWindow.h"

using namespace Qt::StringLiterals;

namespace {

enum class FaultKind { MissingFolder, ParentIsFile, FullDisk, SizeLimit, Device, Pipe };

const char* FaultName(FaultKind F) {
    switch (F) {
    case FaultKind::MissingFolder:
        return "missing folder";
    case FaultKind::ParentIsFile:
        return "a file as its folder";
    case FaultKind::FullDisk:
        return "full disk";
    case FaultKind::SizeLimit:
        return "file size limit";
    case FaultKind::Device:
        return "full device as the file";
    case FaultKind::Pipe:
        return "pipe as the file";
    }
    return "";
}

// What the system says for each fault; a device or a pipe is refused before
// anything is written.
QString Reason(FaultKind F) {
    switch (F) {
    case FaultKind::MissingFolder:
        return qt_error_string(ENOENT);
    case FaultKind::ParentIsFile:
        return qt_error_string(ENOTDIR);
    case FaultKind::FullDisk:
        return qt_error_string(ENOSPC);
    case FaultKind::SizeLimit:
        return qt_error_string(EFBIG);
    case FaultKind::Device:
    case FaultKind::Pipe:
        break;
    }
    return u"it is not a regular file"_s;
}

// Any limit below the size of every text written here.
constexpr rlim_t SizeLimitBytes = 64;

const QByteArray PlainFile = "a plain file where a folder should be\n";

// A file Name in Folder (which does not exist yet), set up so that writing it
// fails as Fault says; Old, when not null, is the file's present content.
class FaultScene {
public:
    FaultScene(FaultKind Fault, const QString& Folder, const QString& Name, const QByteArray& Old)
        : FFault(Fault), FFolder(Folder), FOld(Old), Path(Folder + u'/' + Name) {
        switch (Fault) {
        case FaultKind::MissingFolder:
            return;
        case FaultKind::ParentIsFile:
            WriteBytes(Folder, PlainFile);
            return;
        case FaultKind::FullDisk:
            FDisk = std::make_unique<FullDiskMount>(Folder);
            if (!FDisk->Mounted()) {
                Skip = u"this process may not mount a small file system"_s;
                return;
            }
            if (!Old.isNull())
                WriteBytes(Path, Old);
            FDisk->Fill();
            break;
        case FaultKind::SizeLimit:
            QDir().mkpath(Folder);
            if (!Old.isNull())
                WriteBytes(Path, Old);
            break;
        case FaultKind::Device:
            QDir().mkpath(Folder);
            if (!MakeFullDevice(Path))
                Skip = u"this process may not make a device"_s;
            break;
        case FaultKind::Pipe:
            QDir().mkpath(Folder);
            if (!MakePipe(Path))
                Skip = u"this process may not make a pipe"_s;
            break;
        }
        FBefore = Entries(Folder);
    }

    // The size limit, for as long as the write the scene is made for.
    std::unique_ptr<FileSizeLimit> Limit() const {
        return FFault == FaultKind::SizeLimit ? std::make_unique<FileSizeLimit>(SizeLimitBytes)
                                              : nullptr;
    }

    // Nothing changed where the file is, and nothing was left beside it.
    void VerifyUntouched() const {
        switch (FFault) {
        case FaultKind::MissingFolder:
            QVERIFY(!QFileInfo::exists(FFolder));
            return;
        case FaultKind::ParentIsFile:
            QCOMPARE(ReadBytes(FFolder), PlainFile);
            return;
        case FaultKind::FullDisk:
        case FaultKind::SizeLimit:
            if (FOld.isNull())
                QVERIFY(!QFileInfo::exists(Path));
            else
                QCOMPARE(ReadBytes(Path), FOld);
            break;
        case FaultKind::Device:
            QVERIFY(IsSpecial(Path, S_IFCHR));
            break;
        case FaultKind::Pipe:
            QVERIFY(IsSpecial(Path, S_IFIFO));
            break;
        }
        QCOMPARE(Entries(FFolder), FBefore);
    }

private:
    FaultKind FFault;
    QString FFolder;
    QByteArray FOld;
    std::unique_ptr<FullDiskMount> FDisk;
    QStringList FBefore;

public:
    const QString Path;
    QString Skip; // not empty: the fault cannot be made here
};

// The error messages shown, one text.
QString Errors(const RecordingMessageSink& Sink) {
    QStringList L;
    for (const auto& E : Sink.Entries)
        if (E.Kind == MsgDlgType::mtError)
            L << E.Text;
    return L.join(u"\n--\n"_s);
}

// A Created page of a dozen kilobytes, less than a write buffer holds, so that
// the last bytes reach the disk only when the file is committed.
QString PageText() {
    QString S = u"kept"_s;
    for (int I = 0; I < 150; ++I)
        S += u"\r\n<ref>{{cite web |url=http://example.org/%1 |title=Title %1 }}</ref>"_s.arg(I);
    return S;
}

void AddFaultRows(std::initializer_list<FaultKind> Faults) {
    for (FaultKind F : Faults)
        QTest::newRow(FaultName(F)) << int(F) << Reason(F);
}

const QString Article = u"Text.<ref>{{cite web |url=http://a.org |title=A }}</ref>\n"
                        u"More text.<ref>{{cite web |url=http://b.org |title=B }}</ref>\n"_s;

} // namespace

class TestFaultinjection : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void createdPage_data();
    void createdPage();
    void settingsAtExit_data();
    void settingsAtExit();
    void templatesAtFirstStart_data();
    void templatesAtFirstStart();
    void convertedArticle_data();
    void convertedArticle();
    void commandLineOutput_data();
    void commandLineOutput();
};

void TestFaultinjection::cleanup() {
    TextFileDialog::SetChooser({});
}

// The page's missing folder and a folder as its name are tested with the page
// itself; these are the faults of a real disk and of special files.
void TestFaultinjection::createdPage_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("viaSaveAs");
    for (const bool SaveAs : {false, true}) {
        for (FaultKind F : {FaultKind::ParentIsFile, FaultKind::FullDisk, FaultKind::SizeLimit,
                            FaultKind::Device, FaultKind::Pipe})
            QTest::newRow(QByteArray(QByteArray(FaultName(F)) + (SaveAs ? ", Save as" : ", close"))
                              .constData())
                << int(F) << Reason(F) << SaveAs;
    }
}

void TestFaultinjection::createdPage() {
    QFETCH(int, fault);
    QFETCH(QString, reason);
    QFETCH(bool, viaSaveAs);
    QTemporaryDir Dir;
    FaultScene Scene(FaultKind(fault), Dir.filePath(u"page"_s), u"Save.txt"_s,
                     "old page, to be kept whole\r\n");
    if (!Scene.Skip.isEmpty())
        QSKIP(qPrintable(Scene.Skip));
    RecordingMessageSink Sink;
    QWidget Window;
    auto* Page = new CreatedPage(&Window);
    (new QVBoxLayout(&Window))->addWidget(Page);
    Page->Setup();
    Window.show();
    const QString Text = PageText();
    Page->SetText(Text);
    Page->AppendLine(u"<ref>collected</ref>"_s);

    bool MayClose = false;
    {
        const auto Limit = Scene.Limit();
        if (viaSaveAs) {
            TextFileDialog::SetChooser(
                [&](TextFileDialog::DialogKind, const QString&) { return Scene.Path; });
            Page->TB_SaveAs->click();
        } else {
            Page->SetFileName(Scene.Path);
            MayClose = Page->SaveBeforeClose();
        }
    }
    QVERIFY(!MayClose);
    QCOMPARE(Sink.Entries.size(), 1);
    const QString Message = Errors(Sink);
    QVERIFY2(Message.contains(reason), qPrintable(Message));
    QVERIFY2(Message.contains(QDir::toNativeSeparators(Scene.Path)), qPrintable(Message));
    QCOMPARE(Page->Text(), Text + u"\r\n<ref>collected</ref>"_s);
    QVERIFY(Page->Modified());
    Scene.VerifyUntouched();
}

// The settings folder is made when it is missing, so only the other faults can
// stop the settings from being written.
void TestFaultinjection::settingsAtExit_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    AddFaultRows({FaultKind::ParentIsFile, FaultKind::FullDisk, FaultKind::SizeLimit});
    // Already refused when read at start, and then never written over.
    const QString Unread = u"it could not be read, and writing would lose its content"_s;
    QTest::newRow(FaultName(FaultKind::Device)) << int(FaultKind::Device) << Unread;
    QTest::newRow(FaultName(FaultKind::Pipe)) << int(FaultKind::Pipe) << Unread;
}

void TestFaultinjection::settingsAtExit() {
    QFETCH(int, fault);
    QFETCH(QString, reason);
    TempUser User;
    const QByteArray Old = "[Options]\r\nLanguage=3\r\nMinimizeAfterCopy=0\r\n\r\n";
    FaultScene Scene(FaultKind(fault), User.Root.filePath(u"alice"_s), u"citomat.ini"_s, Old);
    if (!Scene.Skip.isEmpty())
        QSKIP(qPrintable(Scene.Skip));
    RecordingMessageSink Sink;
    {
        TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
        auto Window = std::make_unique<MainWindow>(Store);
        Window->CB_Language->setCurrentIndex(1);
        Window->CreatedFrame->AppendLine(u"<ref>collected</ref>"_s);
        const auto Limit = Scene.Limit();
        Window.reset(); // the settings are written as the window goes
    }
    const QString Message = Errors(Sink);
    QVERIFY2(Message.contains(u"Cannot write file "_s + Scene.Path + u": "_s + reason),
             qPrintable(Message));
    Scene.VerifyUntouched();
}

// A first start writes the built-in template file for the user to edit. When
// that fails, no cut file is left where the next start would read it, and the
// program goes on with the built-in vocabulary.
void TestFaultinjection::templatesAtFirstStart_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    AddFaultRows({FaultKind::ParentIsFile, FaultKind::FullDisk, FaultKind::SizeLimit});
}

void TestFaultinjection::templatesAtFirstStart() {
    QFETCH(int, fault);
    QFETCH(QString, reason);
    TempUser User(true);
    const QString Folder = User.Root.filePath(u"config/citomat"_s);
    QVERIFY(QDir().mkpath(User.Root.filePath(u"config"_s)));
    FaultScene Scene(FaultKind(fault), Folder, u"Templates.ini"_s, QByteArray());
    if (!Scene.Skip.isEmpty())
        QSKIP(qPrintable(Scene.Skip));
    RecordingMessageSink Sink;
    std::unique_ptr<TemplateStore> Store;
    {
        const auto Limit = Scene.Limit();
        Store = std::make_unique<TemplateStore>();
    }
    QCOMPARE(Store->TemplatesFile(), Scene.Path);
    const QString Message = Errors(Sink);
    QCOMPARE(Sink.Entries.size(), 1);
    QVERIFY2(Message.contains(reason) && Message.contains(Folder), qPrintable(Message));
    Scene.VerifyUntouched();
    QCOMPARE(Store->LangNames().size(), 14);
    MainWindow Window(*Store);
    QCOMPARE(Window.CB_Language->count(), 14);
}

void TestFaultinjection::convertedArticle_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    AddFaultRows({FaultKind::MissingFolder, FaultKind::ParentIsFile, FaultKind::FullDisk,
                  FaultKind::SizeLimit, FaultKind::Device, FaultKind::Pipe});
}

void TestFaultinjection::convertedArticle() {
    QFETCH(int, fault);
    QFETCH(QString, reason);
    QTemporaryDir Dir;
    FaultScene Scene(FaultKind(fault), Dir.filePath(u"out"_s), u"article.txt"_s, "old article\n");
    if (!Scene.Skip.isEmpty())
        QSKIP(qPrintable(Scene.Skip));
    RecordingMessageSink Sink;
    TemplateStore Store(nullptr, u":/data/Templates.ini"_s);
    ConvertDialog Dialog(Store);
    Dialog.CB_Target->setCurrentIndex(3);
    Dialog.M_Source->setPlainText(Article);
    QVERIFY(Dialog.convert());
    const QString Result = Dialog.M_Result->toPlainText();
    QVERIFY(Result.contains(u"Lien web"_s));
    TextFileDialog::SetChooser(
        [&](TextFileDialog::DialogKind, const QString&) { return Scene.Path; });
    bool Saved = true;
    {
        const auto Limit = Scene.Limit();
        Saved = Dialog.saveResultAs();
    }
    QVERIFY(!Saved);
    QCOMPARE(Sink.Entries.size(), 1);
    const QString Message = Errors(Sink);
    QVERIFY2(Message.contains(u"Cannot write file "_s + Scene.Path + u": "_s + reason),
             qPrintable(Message));
    QCOMPARE(Dialog.M_Result->toPlainText(), Result);
    QVERIFY(Dialog.B_SaveAs->isEnabled());
    Scene.VerifyUntouched();
}

// A file as the output's folder and a pipe as the output are tested with the
// command itself. A device is written to, never replaced, so the full device
// fails on its first write.
void TestFaultinjection::commandLineOutput_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    AddFaultRows({FaultKind::MissingFolder, FaultKind::FullDisk, FaultKind::SizeLimit});
    QTest::newRow(FaultName(FaultKind::Device))
        << int(FaultKind::Device) << qt_error_string(ENOSPC);
}

void TestFaultinjection::commandLineOutput() {
    QFETCH(int, fault);
    QFETCH(QString, reason);
    QTemporaryDir Dir;
    const QString In = Dir.filePath(u"in.wiki"_s);
    QVERIFY(WriteBytes(In, Article.toUtf8()));
    FaultScene Scene(FaultKind(fault), Dir.filePath(u"out"_s), u"article.wiki"_s, "old article\n");
    if (!Scene.Skip.isEmpty())
        QSKIP(qPrintable(Scene.Skip));
    QProcess Cli;
    if (FaultKind(fault) == FaultKind::SizeLimit)
        Cli.setChildProcessModifier([] { FileSizeLimit::Apply(SizeLimitBytes); });
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              {u"--templates"_s, QStringLiteral(CITOMAT_TEMPLATES_FILE), u"convert"_s, u"--to"_s,
               u"fr"_s, u"-o"_s, Scene.Path, In});
    QVERIFY(Cli.waitForFinished(30000));
    const QString Err = QString::fromUtf8(Cli.readAllStandardError());
    QCOMPARE(Cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Cli.exitCode(), 1);
    QVERIFY2(Err.contains(u"Cannot write "_s + Scene.Path + u": "_s + reason), qPrintable(Err));
    Scene.VerifyUntouched();
}

QTEST_MAIN(TestFaultinjection)
#include "tst_faultinjection.moc"
