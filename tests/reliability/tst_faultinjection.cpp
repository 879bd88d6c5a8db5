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

#include "app/ConvertDialog.h"
#include "app/FCitomatic.h"
#include "created/xFEdiMemoS.h"
#include "model/DMArrRef.h"
#include "reliability/FaultKit.h"
#include "reliability/TempUser.h"
#include "support/Messages.h"

using namespace Qt::StringLiterals;

namespace {

enum class TFault { MissingFolder, ParentIsFile, FullDisk, SizeLimit, Device, Pipe };

const char* FaultName(TFault F) {
    switch (F) {
    case TFault::MissingFolder:
        return "missing folder";
    case TFault::ParentIsFile:
        return "a file as its folder";
    case TFault::FullDisk:
        return "full disk";
    case TFault::SizeLimit:
        return "file size limit";
    case TFault::Device:
        return "full device as the file";
    case TFault::Pipe:
        return "pipe as the file";
    }
    return "";
}

// What the system says for each fault; a device or a pipe is refused before
// anything is written.
QString Reason(TFault F) {
    switch (F) {
    case TFault::MissingFolder:
        return qt_error_string(ENOENT);
    case TFault::ParentIsFile:
        return qt_error_string(ENOTDIR);
    case TFault::FullDisk:
        return qt_error_string(ENOSPC);
    case TFault::SizeLimit:
        return qt_error_string(EFBIG);
    case TFault::Device:
    case TFault::Pipe:
        break;
    }
    return u"it is not a regular file"_s;
}

// Any limit below the size of every text written here.
constexpr rlim_t SizeLimitBytes = 64;

const QByteArray PlainFile = "a plain file where a folder should be\n";

// A file Name in Folder (which does not exist yet), set up so that writing it
// fails as Fault says; Old, when not null, is the file's present content.
class TScene {
public:
    TScene(TFault Fault, const QString& Folder, const QString& Name, const QByteArray& Old)
        : FFault(Fault), FFolder(Folder), FOld(Old), Path(Folder + u'/' + Name) {
        switch (Fault) {
        case TFault::MissingFolder:
            return;
        case TFault::ParentIsFile:
            WriteBytes(Folder, PlainFile);
            return;
        case TFault::FullDisk:
            FDisk = std::make_unique<TFullDisk>(Folder);
            if (!FDisk->Mounted()) {
                Skip = u"this process may not mount a small file system"_s;
                return;
            }
            if (!Old.isNull())
                WriteBytes(Path, Old);
            FDisk->Fill();
            break;
        case TFault::SizeLimit:
            QDir().mkpath(Folder);
            if (!Old.isNull())
                WriteBytes(Path, Old);
            break;
        case TFault::Device:
            QDir().mkpath(Folder);
            if (!MakeFullDevice(Path))
                Skip = u"this process may not make a device"_s;
            break;
        case TFault::Pipe:
            QDir().mkpath(Folder);
            if (!MakePipe(Path))
                Skip = u"this process may not make a pipe"_s;
            break;
        }
        FBefore = Entries(Folder);
    }

    // The size limit, for as long as the write the scene is made for.
    std::unique_ptr<TSizeLimit> Limit() const {
        return FFault == TFault::SizeLimit ? std::make_unique<TSizeLimit>(SizeLimitBytes) : nullptr;
    }

    // Nothing changed where the file is, and nothing was left beside it.
    void VerifyUntouched() const {
        switch (FFault) {
        case TFault::MissingFolder:
            QVERIFY(!QFileInfo::exists(FFolder));
            return;
        case TFault::ParentIsFile:
            QCOMPARE(ReadBytes(FFolder), PlainFile);
            return;
        case TFault::FullDisk:
        case TFault::SizeLimit:
            if (FOld.isNull())
                QVERIFY(!QFileInfo::exists(Path));
            else
                QCOMPARE(ReadBytes(Path), FOld);
            break;
        case TFault::Device:
            QVERIFY(IsSpecial(Path, S_IFCHR));
            break;
        case TFault::Pipe:
            QVERIFY(IsSpecial(Path, S_IFIFO));
            break;
        }
        QCOMPARE(Entries(FFolder), FBefore);
    }

private:
    TFault FFault;
    QString FFolder;
    QByteArray FOld;
    std::unique_ptr<TFullDisk> FDisk;
    QStringList FBefore;

public:
    const QString Path;
    QString Skip; // not empty: the fault cannot be made here
};

// The error messages shown, one text.
QString Errors(const TRecordingMessageSink& Sink) {
    QStringList L;
    for (const auto& E : Sink.Entries)
        if (E.Kind == TMsgDlgType::mtError)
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

void AddFaultRows(std::initializer_list<TFault> Faults) {
    for (TFault F : Faults)
        QTest::newRow(FaultName(F)) << int(F) << Reason(F);
}

const QString Article = u"Text.<ref>{{cite web |url=http://a.org |title=A }}</ref>\n"
                        u"More text.<ref>{{cite web |url=http://b.org |title=B }}</ref>\n"_s;

} // namespace

class Tst_faultinjection : public QObject {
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

void Tst_faultinjection::cleanup() {
    TTextFileDialog::SetChooser({});
}

// The page's missing folder and a folder as its name are tested with the page
// itself; these are the faults of a real disk and of special files.
void Tst_faultinjection::createdPage_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("viaSaveAs");
    for (const bool SaveAs : {false, true}) {
        for (TFault F : {TFault::ParentIsFile, TFault::FullDisk, TFault::SizeLimit, TFault::Device,
                         TFault::Pipe})
            QTest::newRow(QByteArray(QByteArray(FaultName(F)) + (SaveAs ? ", Save as" : ", close"))
                              .constData())
                << int(F) << Reason(F) << SaveAs;
    }
}

void Tst_faultinjection::createdPage() {
    QFETCH(int, fault);
    QFETCH(QString, reason);
    QFETCH(bool, viaSaveAs);
    QTemporaryDir Dir;
    TScene Scene(TFault(fault), Dir.filePath(u"page"_s), u"Save.txt"_s,
                 "old page, to be kept whole\r\n");
    if (!Scene.Skip.isEmpty())
        QSKIP(qPrintable(Scene.Skip));
    TRecordingMessageSink Sink;
    QWidget Window;
    auto* Page = new TFrEditMemoS(&Window);
    (new QVBoxLayout(&Window))->addWidget(Page);
    Page->FrameCreate();
    Window.show();
    const QString Text = PageText();
    Page->SetText(Text);
    Page->AppendLine(u"<ref>collected</ref>"_s);

    bool MayClose = false;
    {
        const auto Limit = Scene.Limit();
        if (viaSaveAs) {
            TTextFileDialog::SetChooser(
                [&](TTextFileDialog::TKind, const QString&) { return Scene.Path; });
            Page->TB_SaveAs->click();
        } else {
            Page->SetFileName(Scene.Path);
            MayClose = Page->SavedIsRequired();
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
void Tst_faultinjection::settingsAtExit_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    AddFaultRows({TFault::ParentIsFile, TFault::FullDisk, TFault::SizeLimit});
    // Already refused when read at start, and then never written over.
    const QString Unread = u"it could not be read, and writing would lose its content"_s;
    QTest::newRow(FaultName(TFault::Device)) << int(TFault::Device) << Unread;
    QTest::newRow(FaultName(TFault::Pipe)) << int(TFault::Pipe) << Unread;
}

void Tst_faultinjection::settingsAtExit() {
    QFETCH(int, fault);
    QFETCH(QString, reason);
    TTempUser User;
    const QByteArray Old = "[Options]\r\nLanguage=3\r\nMinimizeAfterCopy=0\r\n\r\n";
    TScene Scene(TFault(fault), User.Root.filePath(u"alice"_s), u"citomat.ini"_s, Old);
    if (!Scene.Skip.isEmpty())
        QSKIP(qPrintable(Scene.Skip));
    TRecordingMessageSink Sink;
    {
        TDM_ArrRef Store(nullptr, u":/data/Templates.ini"_s);
        auto Window = std::make_unique<TFCitomatic>(Store);
        Window->CB_Language->setCurrentIndex(1);
        Window->FrEditMemo->AppendLine(u"<ref>collected</ref>"_s);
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
void Tst_faultinjection::templatesAtFirstStart_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    AddFaultRows({TFault::ParentIsFile, TFault::FullDisk, TFault::SizeLimit});
}

void Tst_faultinjection::templatesAtFirstStart() {
    QFETCH(int, fault);
    QFETCH(QString, reason);
    TTempUser User(true);
    const QString Folder = User.Root.filePath(u"config/citomat"_s);
    QVERIFY(QDir().mkpath(User.Root.filePath(u"config"_s)));
    TScene Scene(TFault(fault), Folder, u"Templates.ini"_s, QByteArray());
    if (!Scene.Skip.isEmpty())
        QSKIP(qPrintable(Scene.Skip));
    TRecordingMessageSink Sink;
    std::unique_ptr<TDM_ArrRef> Store;
    {
        const auto Limit = Scene.Limit();
        Store = std::make_unique<TDM_ArrRef>();
    }
    QCOMPARE(Store->TemplatesFN(), Scene.Path);
    const QString Message = Errors(Sink);
    QCOMPARE(Sink.Entries.size(), 1);
    QVERIFY2(Message.contains(reason) && Message.contains(Folder), qPrintable(Message));
    Scene.VerifyUntouched();
    QCOMPARE(Store->SL_Langs().size(), 6);
    TFCitomatic Window(*Store);
    QCOMPARE(Window.CB_Language->count(), 6);
}

void Tst_faultinjection::convertedArticle_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    AddFaultRows({TFault::MissingFolder, TFault::ParentIsFile, TFault::FullDisk, TFault::SizeLimit,
                  TFault::Device, TFault::Pipe});
}

void Tst_faultinjection::convertedArticle() {
    QFETCH(int, fault);
    QFETCH(QString, reason);
    QTemporaryDir Dir;
    TScene Scene(TFault(fault), Dir.filePath(u"out"_s), u"article.txt"_s, "old article\n");
    if (!Scene.Skip.isEmpty())
        QSKIP(qPrintable(Scene.Skip));
    TRecordingMessageSink Sink;
    TDM_ArrRef Store(nullptr, u":/data/Templates.ini"_s);
    TFConvertArticle Dialog(Store);
    Dialog.CB_Target->setCurrentIndex(3);
    Dialog.M_Source->setPlainText(Article);
    QVERIFY(Dialog.B_ConvertClick());
    const QString Result = Dialog.M_Result->toPlainText();
    QVERIFY(Result.contains(u"Lien web"_s));
    TTextFileDialog::SetChooser([&](TTextFileDialog::TKind, const QString&) { return Scene.Path; });
    bool Saved = true;
    {
        const auto Limit = Scene.Limit();
        Saved = Dialog.B_SaveAsClick();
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
void Tst_faultinjection::commandLineOutput_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    AddFaultRows({TFault::MissingFolder, TFault::FullDisk, TFault::SizeLimit});
    QTest::newRow(FaultName(TFault::Device)) << int(TFault::Device) << qt_error_string(ENOSPC);
}

void Tst_faultinjection::commandLineOutput() {
    QFETCH(int, fault);
    QFETCH(QString, reason);
    QTemporaryDir Dir;
    const QString In = Dir.filePath(u"in.wiki"_s);
    QVERIFY(WriteBytes(In, Article.toUtf8()));
    TScene Scene(TFault(fault), Dir.filePath(u"out"_s), u"article.wiki"_s, "old article\n");
    if (!Scene.Skip.isEmpty())
        QSKIP(qPrintable(Scene.Skip));
    QProcess Cli;
    if (TFault(fault) == TFault::SizeLimit)
        Cli.setChildProcessModifier([] { TSizeLimit::Apply(SizeLimitBytes); });
    Cli.start(QStringLiteral(CITOMAT_CLI_PATH),
              {u"--templates"_s, u":/data/Templates.ini"_s, u"convert"_s, u"--to"_s, u"fr"_s,
               u"-o"_s, Scene.Path, In});
    QVERIFY(Cli.waitForFinished(30000));
    const QString Err = QString::fromUtf8(Cli.readAllStandardError());
    QCOMPARE(Cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Cli.exitCode(), 1);
    QVERIFY2(Err.contains(u"Cannot write "_s + Scene.Path + u": "_s + reason), qPrintable(Err));
    Scene.VerifyUntouched();
}

QTEST_MAIN(Tst_faultinjection)
#include "tst_faultinjection.moc"
