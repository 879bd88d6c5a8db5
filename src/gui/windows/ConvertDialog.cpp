// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/ConvertDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <atomic>
#include <exception>
#include <thread>

#include "base/CitomatError.h"
#include "base/MessageSink.h"
#include "base/Translation.h"
#include "convert/ArticleConversion.h"
#include "created/CreatedPage.h"
#include "files/WholeFile.h"
#include "store/TemplateStore.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace {

// Above this size a conversion shows its progress and can be cancelled.
constexpr qsizetype ProgressThreshold = 256 * 1024;

// Returns the widget it was given with its own type kept, so that creating, naming and storing a
// control fit in one statement.
template <typename T>
T* Named(T* W, const QString& Name) {
    W->setObjectName(Name);
    return W;
}

// Gives one line per citation worth mentioning and an empty string when there is none, which
// empties the report box.
QString ReportText(const ConvertReport& R) {
    QStringList Lines;
    for (const CitationResult& C : R.Citations) {
        // A converted citation is listed only for a note (a date kept as written).
        if (C.Outcome == CitationOutcome::Converted && C.Losses.isEmpty())
            continue;
        // A loss tied to a parameter reads as the parameter with the reason in brackets; a loss
        // without one gives the reason alone. Several are joined by commas into the last %s of the
        // line.
        QStringList Params;
        for (const ParamLoss& L : C.Losses)
            Params << (L.Param.isEmpty() ? LossText(L.Kind)
                                         : L.Param + u" ("_s + LossText(L.Kind) + u')');
        // All three texts take the same values in the same order: line, template, losses. A
        // translation has to keep its three %s in that order.
        Lines << FormatS(
            C.Outcome == CitationOutcome::Kept        ? tr_("Line %s, %s: kept, because of %s")
            : C.Outcome == CitationOutcome::Converted ? tr_("Line %s, %s: converted, note: %s")
                                                      : tr_("Line %s, %s: converted, lost %s"),
            {QString::number(C.Line), C.Template, Params.join(u", "_s)});
    }
    return Lines.join(u'\n');
}

} // namespace

ConvertDialog::ConvertDialog(TemplateStore& Store, QWidget* Parent)
    : QDialog(Parent), FStore(Store) {
    setObjectName(u"FConvertArticle"_s);
    setWindowTitle(tr_("Convert article"));
    setSizeGripEnabled(true);

    M_Source = Named(new ArticleTextEdit(this), u"M_Source"_s);
    M_Source->setPlaceholderText(tr_("Paste the article's wikitext here, or open a file"));
    M_Source->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    B_OpenFile = Named(new QPushButton(tr_("Open..."), this), u"B_OpenFile"_s);
    CB_Target = Named(new QComboBox(this), u"CB_Target"_s);
    CB_Target->addItems(Store.LangNames());
    // The index in this list is handed to ConvertArticle as the target language, so the entries
    // must stay in the order of LangNames().
    CB_Target->setCurrentIndex(Store.Lang());
    auto* L_Target = new QLabel(tr_("Into"), this);
    L_Target->setBuddy(CB_Target);
    CB_Lossy =
        Named(new QCheckBox(tr_("Convert even when something would be lost"), this), u"CB_Lossy"_s);
    B_Convert = Named(new QPushButton(tr_("Convert"), this), u"B_Convert"_s);
    B_Convert->setDefault(true);
    M_Result = Named(new ArticleTextEdit(this), u"M_Result"_s);
    M_Result->setReadOnly(true);
    M_Result->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    L_Summary = Named(new QLabel(this), u"L_Summary"_s);
    M_Report = Named(new QPlainTextEdit(this), u"M_Report"_s);
    M_Report->setReadOnly(true);
    M_Report->setMaximumHeight(120);
    B_Copy = Named(new QPushButton(tr_("Copy"), this), u"B_Copy"_s);
    B_SaveAs = Named(new QPushButton(tr_("Save as..."), this), u"B_SaveAs"_s);
    B_Close = Named(new QPushButton(tr_("Close"), this), u"B_Close"_s);
    // There is nothing to copy or save before the first conversion; convert() turns both buttons
    // on.
    B_Copy->setEnabled(false);
    B_SaveAs->setEnabled(false);

    auto* Grid = new QGridLayout(this);
    auto* Top = new QHBoxLayout;
    Top->addWidget(B_OpenFile);
    Top->addStretch(1);
    Top->addWidget(L_Target);
    Top->addWidget(CB_Target);
    Top->addWidget(CB_Lossy);
    Top->addWidget(B_Convert);
    Grid->addLayout(Top, 0, 0, 1, 2);
    Grid->addWidget(M_Source, 1, 0);
    Grid->addWidget(M_Result, 1, 1);
    Grid->addWidget(L_Summary, 2, 0, 1, 2);
    Grid->addWidget(M_Report, 3, 0, 1, 2);
    auto* Bottom = new QHBoxLayout;
    Bottom->addStretch(1);
    Bottom->addWidget(B_Copy);
    Bottom->addWidget(B_SaveAs);
    Bottom->addWidget(B_Close);
    Grid->addLayout(Bottom, 4, 0, 1, 2);
    // Only the row with the two article boxes takes up extra height; the other rows keep what they
    // need.
    Grid->setRowStretch(1, 1);
    resize(980, 620);

    connect(B_OpenFile, &QPushButton::clicked, this, &ConvertDialog::openArticle);
    connect(B_Convert, &QPushButton::clicked, this, &ConvertDialog::convert);
    connect(B_Copy, &QPushButton::clicked, this, &ConvertDialog::copyResult);
    connect(B_SaveAs, &QPushButton::clicked, this, &ConvertDialog::saveResultAs);
    connect(B_Close, &QPushButton::clicked, this, &QDialog::accept);
    // A changed article or target makes the old result stale.
    const auto Stale = [this] {
        // The old result stays readable in its box; only the ways to take it out of the dialog are
        // closed until the next successful conversion.
        B_Copy->setEnabled(false);
        B_SaveAs->setEnabled(false);
    };
    connect(M_Source, &QPlainTextEdit::textChanged, this, Stale);
    connect(CB_Target, &QComboBox::currentIndexChanged, this, Stale);
    connect(CB_Lossy, &QCheckBox::toggled, this, Stale);
}

// Fills the source box from a file. When the user cancels or the file cannot be read, the box and
// the remembered encoding stay as they were.
void ConvertDialog::openArticle() {
    TextFileDialog Dialog(TextFileDialog::dkOpen);
    if (!Dialog.Execute(this))
        return;
    QByteArray Bytes;
    // An empty reason means success; otherwise it is the text shown to the user.
    const QString Reason = ReadWholeFile(Dialog.FileName, Bytes);
    if (!Reason.isEmpty()) {
        MessError(FormatS(tr_("Cannot read file %s: %s"), {Dialog.FileName, Reason}));
        return;
    }
    const DecodedText Decoded = DecodeText(Bytes);
    // Kept for saveResultAs(), so that the result is written in the encoding the article came in.
    // Pasting text does not change it: it stays UTF-8 until a file is opened.
    FEncoding = Decoded.Encoding;
    M_Source->SetArticle(Decoded.Text);
}

// Runs the conversion directly or on a worker thread, then shows the result in one go at the end.
// Each early return comes before that, so a cancelled or failed run leaves the previous result and
// report on view.
bool ConvertDialog::convert() {
    if (FBusy)
        return false; // the window is live while a large conversion runs
    const QString Text = M_Source->Article();
    ConvertOptions Options;
    Options.Lossy = CB_Lossy->isChecked();

    ConvertResult R;
    // The size counts UTF-16 units, not bytes: 262144 of them still convert directly, 262145 go to
    // the worker thread.
    if (Text.size() <= ProgressThreshold) {
        try {
            R = ConvertArticle(FStore.Templates(), CB_Target->currentIndex(), Text, Options);
        } catch (const CitomatError& E) {
            MessError(E.Message());
            return false;
        }
    } else {
        // A large article converts on a thread of its own while the window stays
        // live: Cancel is answered at once, and the conversion, which asks
        // between citations, ends soon after.
        FBusy = true;
        // The range is in thousandths, matching PerMille below.
        QProgressDialog Progress(tr_("Converting the article..."), tr_("Cancel"), 0, 1000, this);
        Progress.setWindowModality(Qt::WindowModal);
        Progress.setMinimumDuration(300);
        std::atomic<bool> Cancelled{false};
        std::atomic<int> PerMille{0};
        std::atomic<bool> Finished{false};
        // Set before the thread starts, because the worker reads Options by reference. Relaxed
        // order is enough: the flag carries no other data with it.
        Options.Stopped = [&Cancelled] { return Cancelled.load(std::memory_order_relaxed); };
        std::exception_ptr Error;
        // The template set and the target are fetched here, since widgets may be used only on the
        // GUI thread.
        const TemplateSet& Set = FStore.Templates();
        const int Target = CB_Target->currentIndex();
        // The worker holds references to local variables of this function, so the block must not
        // be left before join().
        std::thread Worker([&] {
            try {
                R = ConvertArticle(Set, Target, Text, Options,
                                   [&](qsizetype Done, qsizetype Total) {
                                       // Multiplied before dividing, as whole-number division
                                       // would otherwise give 0 until the end: 3 of 12 gives 3000
                                       // / 12 = 250. A total of 0 gives 0.
                                       PerMille = Total > 0 ? int(Done * 1000 / Total) : 0;
                                       return !Cancelled.load();
                                   });
            } catch (...) {
                // An exception that left the thread function would end the program, so it is
                // carried over and thrown again on the GUI thread.
                Error = std::current_exception();
            }
            // Set last, after the result or the error is in place, and on failure too, or the loop
            // below would never end.
            Finished = true;
        });
        connect(&Progress, &QProgressDialog::canceled, this, [&Cancelled] { Cancelled = true; });
        while (!Finished) {
            // Handles waiting events for up to 20 ms, which keeps the window painted and lets the
            // Cancel button work. It returns at once when there are none, hence the short sleep
            // further down.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // After Cancel the dialog has reset itself, and a new value could bring it up again.
            // The value stops at 999 because reaching the maximum of 1000 would reset and hide the
            // dialog while the worker still runs.
            if (!Cancelled)
                Progress.setValue(std::min(PerMille.load(), 999));
            if (!Finished)
                QThread::msleep(5);
        }
        // Needed before R and Error are read, and before Worker is destroyed: destroying a thread
        // that was not joined ends the program.
        Worker.join();
        FBusy = false;
        // Cancel wins even when the worker finished or failed in the meantime.
        if (Cancelled)
            return false;
        if (Error) {
            // Thrown again here so that the message appears from the GUI thread, as it does for a
            // small article.
            try {
                std::rethrow_exception(Error);
            } catch (const CitomatError& E) {
                MessError(E.Message());
                return false;
            }
        }
    }
    if (R.Cancelled)
        return false;
    M_Result->SetArticle(R.Text);
    L_Summary->setText(
        FormatS(tr_("Citations found: %s, converted: %s, kept: %s, lossy: %s"),
                {QString::number(R.Report.Found), QString::number(R.Report.Converted),
                 QString::number(R.Report.Kept), QString::number(R.Report.Lossy)}));
    M_Report->setPlainText(ReportText(R.Report));
    // Last of all, since filling the boxes is what makes the result match the source and options
    // again.
    B_Copy->setEnabled(true);
    B_SaveAs->setEnabled(true);
    return true;
}

void ConvertDialog::copyResult() {
    QGuiApplication::clipboard()->setText(M_Result->Article());
}

// Writes the result box, not the source, so it depends on a conversion having filled it.
bool ConvertDialog::saveResultAs() {
    TextFileDialog Dialog(TextFileDialog::dkSave);
    Dialog.DefaultExt = u"txt"_s;
    if (!Dialog.Execute(this))
        return false;
    // A local copy goes to EncodeText, so the encoding remembered from the opened file stays as it
    // is for later saves.
    TextEncoding Encoding = FEncoding;
    const QByteArray Bytes = EncodeText(M_Result->Article(), Encoding);
    const QString Reason = WriteWholeFile(Dialog.FileName, Bytes);
    if (!Reason.isEmpty()) {
        MessError(FormatS(tr_("Cannot write file %s: %s"), {Dialog.FileName, Reason}));
        return false;
    }
    return true;
}
