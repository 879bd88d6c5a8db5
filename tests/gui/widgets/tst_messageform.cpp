// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// The message form in the caller's font, the window message boxes, the layout
// helpers, the check box and the shell-open helpers.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "base/MessageSink.h"
#include "base/Translation.h"
#include "support/RecordingMessageSink.h"
#include "widgets/ControlLayout.h"
#include "widgets/DesktopOpen.h"
#include "widgets/MessageForm.h"
#include "widgets/WidgetMessageSink.h"

using namespace Qt::StringLiterals;

namespace {

// The exact wording that closeBoxAsksFirst and closeBoxAnsweredInRealForms compare with the
// question the form asks, so a change of wording in the form has to be made here too.
const QString CancelQuestion = u"Do you want cancel?"_s;

// Builds a form in the application's font without showing it; the caller owns it through the
// unique_ptr. A test that needs another font calls CreateMessageForm itself, as sizesFollowTheFont
// does.
std::unique_ptr<MessageForm> Form(MsgDlgButtons Buttons, MsgDlgType Kind = MsgDlgType::mtWarning,
                                  const QString& Msg = u"Message"_s, bool ShowIcon = true,
                                  bool UseMemo = false) {
    return std::unique_ptr<MessageForm>(
        CreateMessageForm(Msg, QApplication::font(), ShowIcon, Kind, Buttons, UseMemo));
}

// The form's buttons from left to right.
QList<QPushButton*> RowOf(const QWidget* W) {
    QList<QPushButton*> Buttons = W->findChildren<QPushButton*>();
    // findChildren returns the buttons in object tree order, which need not be their order on the
    // form, so they are sorted by position. x() is relative to the parent, so the order is
    // meaningful as long as the buttons share one parent.
    std::sort(Buttons.begin(), Buttons.end(),
              [](const QPushButton* A, const QPushButton* B) { return A->x() < B->x(); });
    return Buttons;
}

QStringList NamesOf(const QList<QPushButton*>& Buttons) {
    QStringList Names;
    for (const QPushButton* B : Buttons)
        Names << B->objectName();
    return Names;
}

// A key typed where the focus is, so that it travels as a person's would.
void PressKey(QWidget* W, Qt::Key Key) {
    // focusWidget() is null while no child of W has been given the focus; the key then goes to W
    // itself.
    QTest::keyClick(W->focusWidget() ? W->focusWidget() : W, Key);
}

// Acts on the next modal window other than Previous, from inside its event loop.
// When none comes and one was Expected, hides whatever is modal, so that a failing
// test cannot hang. Context should die with the test function's locals.
void WhenModal(QObject* Context, QWidget* Previous, std::function<void(QWidget*)> Act,
               int TriesLeft = 400, bool Expected = true) {
    // The lambda copies its arguments, because WhenModal returns long before the timer fires. The
    // timer is tied to Context, so destroying Context drops a wait that is still pending. With 400
    // retries of 5 ms each, the wait lasts about two seconds.
    QTimer::singleShot(5, Context, [=] {
        QWidget* W = QApplication::activeModalWidget();
        // While a second box is awaited, the first one stays the active modal window until the
        // second opens; comparing with Previous keeps Act from being run on the wrong one.
        if (W && W != Previous && W->isVisible()) {
            Act(W);
        } else if (TriesLeft > 0) {
            // Arms a new timer with one try fewer instead of looping, so the event loop keeps
            // running and the awaited window can open.
            WhenModal(Context, Previous, Act, TriesLeft - 1, Expected);
        } else if (Expected) {
            // Hiding a dialog ends its exec(), so the blocked call under test returns and the
            // checks after it can fail in the normal way.
            qWarning("no modal window appeared");
            if (W)
                W->hide();
        }
    });
}

// The cx of the algorithm: the average width of the 52 letters.
int AverageLetterWidth(const QFont& Font) {
    // The division truncates: an advance of 400 pixels gives 400 / 52 = 7. The expected positions
    // and sizes in the tests are derived from this whole number, so rounding it differently would
    // shift them by a pixel or more.
    return QFontMetrics(Font).horizontalAdvance(
               u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s) /
           52;
}

void Click(QWidget* W, const QString& ButtonName) {
    QPushButton* B = W->findChild<QPushButton*>(ButtonName);
    // A failed QVERIFY2 leaves this function before the null button is used, but not the test that
    // called it: the test is marked as failed and the caller carries on.
    QVERIFY2(B, qPrintable(ButtonName));
    B->click();
}

// How the tests close a shown form: "Escape", "B_..." (click), "close, B_..." (the
// close box, then that answer to the question it asks).
void ActOn(QObject* Context, QWidget* W, const QString& Action) {
    // Any action other than "Escape" and the "close, " form is taken as the object name of a
    // button. Context limits the life of the wait for the question and should be the caller's
    // Guard object.
    if (Action == "Escape"_L1) {
        PressKey(W, Qt::Key_Escape);
    } else if (Action.startsWith("close, "_L1)) {
        // "close, " has seven characters, so "close, B_Yes" leaves "B_Yes" as the button to click
        // in the question.
        const QString Answer = Action.mid(7);
        // The wait has to be armed before close(), because close() does not return until the
        // question has been answered. W is passed as Previous so that the form being closed is not
        // mistaken for its question.
        WhenModal(Context, W, [Answer](QWidget* Question) { Click(Question, Answer); });
        W->close();
    } else {
        Click(W, Action);
    }
}

// The window message sink, installed for one test.
class WidgetSinkScope {
public:
    // FSink is declared before FPrevious and is therefore constructed before its address is passed
    // on in the initializer of FPrevious. Swapping the two members would install a sink that does
    // not exist yet.
    WidgetSinkScope() : FPrevious(SetMessageSink(&FSink)) {}
    // Runs before FSink is destroyed, so the installed pointer does not outlive the sink it points
    // to.
    ~WidgetSinkScope() { SetMessageSink(FPrevious); }

private:
    WidgetMessageSink FSink;
    MessageSink* FPrevious;
};

// Every widget gets top 7 and height 20, so that the layout tests can tell whether a helper
// touched more than the horizontal position. Parent owns the widget.
QWidget* At(int X, int Width, QWidget* Parent) {
    auto* W = new QWidget(Parent);
    W->setGeometry(X, 7, Width, 20);
    return W;
}

} // namespace

// Qt Test runs each private slot as a test, after initTestCase; a slot whose name ends in _data
// fills the table for its namesake, which then runs once per row. Tests of the form itself read
// its answers and questions through a RecordingMessageSink, while tests of real modal boxes
// install a WidgetSinkScope and arm WhenModal before the blocking call. The shell tests route
// addresses to captureUrl, so that nothing reaches the desktop.
class TestMessageform : public QObject {
    Q_OBJECT

public slots:
    // QDesktopServices calls this slot by the name given to setUrlHandler, so the name and the
    // QUrl parameter must stay in step with the "captureUrl" strings in the shell tests.
    void captureUrl(const QUrl& Url) { FOpened << Url; }

private slots:
    void initTestCase();

    void placeHelpers_data();
    void placeHelpers();
    void rowButtons_data();
    void rowButtons();
    void labelsAndLefts();
    void enableControls();

    void buttons_data();
    void buttons();
    void titleAndIcon_data();
    void titleAndIcon();
    void sizesFollowTheFont_data();
    void sizesFollowTheFont();
    void labelShowsPlainText();
    void memoHoldsTheWholeText();
    void memoWidthIsBounded();
    void hugeTextIsShownCut();
    void closeBoxAsksFirst();
    void buttonResultsDoNotAsk();

    void dialogsThroughTheSeam_data();
    void dialogsThroughTheSeam();
    void closeBoxAnsweredInRealForms();
    void messWarningFEscape();
    void plainBoxes_data();
    void plainBoxes();
    void fontlessFormUsesTheApplicationFont();

    void webAddressToOpen_data();
    void webAddressToOpen();
    void openWebAddressRefuses_data();
    void openWebAddressRefuses();
    void openWebAddressOpens();
    void noProgramToOpenIsSaid();
    void shellOpenShowsNothing();
    void addEllipsis();

private:
    // Shared by all tests of the object, so each test that reads it clears it first.
    QList<QUrl> FOpened;
};

void TestMessageform::initTestCase() {
    // Set before any test runs, because the custom row of titleAndIcon expects this name as the
    // window title.
    QGuiApplication::setApplicationDisplayName(u"Citomat test"_s);
}

// ---- layout helpers ---------------------------------------------------------

void TestMessageform::placeHelpers_data() {
    // An index into the Helpers array of placeHelpers; the rows and the array must keep the same
    // order. One gap unit is 4 pixels, so the expected values are 60 + 4, 60 + 8 and 60 + 0.
    QTest::addColumn<int>("helper");
    QTest::addColumn<int>("expectedLeft");
    // A spans 10 to 60.
    QTest::newRow("PlaceAfter: one gap unit") << 0 << 64;
    QTest::newRow("PlaceAfterWide: two gap units") << 1 << 68;
    QTest::newRow("PlaceAdjacent: no gap") << 2 << 60;
}

void TestMessageform::placeHelpers() {
    QFETCH(int, helper);
    QFETCH(int, expectedLeft);
    QWidget Parent;
    QWidget* A = At(10, 50, &Parent);
    QWidget* B = At(300, 33, &Parent);
    // B gets a top that differs from A's 7, so the geometry check below also proves that the
    // helper leaves the vertical position and the size alone.
    B->move(300, 41);
    // The edge is x plus width, 10 + 50 = 60, and not QRect::right(), which would give 59. The
    // gaps in these tests are counted from this exclusive edge.
    QCOMPARE(RightEdge(A), 60);
    const std::function<void(const QWidget*, QWidget*)> Helpers[] = {PlaceAfter, PlaceAfterWide,
                                                                     PlaceAdjacent};
    Helpers[helper](A, B);
    QCOMPARE(B->geometry(), QRect(expectedLeft, 41, 33, 20));
    QCOMPARE(WideGap(), 8);
    QCOMPARE(ExtraWideGap(), 16);
}

void TestMessageform::rowButtons_data() {
    QTest::addColumn<QList<int>>("widths");
    // With one button the loop in rowButtons has no pass, so this row checks just that the first
    // button is not moved.
    QTest::newRow("a single button stays") << QList<int>{75};
    QTest::newRow("different widths") << QList<int>{75, 40, 120, 3};
}

void TestMessageform::rowButtons() {
    QFETCH(QList<int>, widths);
    QWidget Parent;
    QList<QWidget*> Buttons;
    // All the buttons start at the same x and overlap, so any gap found later was made by
    // RowButtons.
    for (int Width : widths)
        Buttons << At(500, Width, &Parent);
    // The first button is the anchor of the row. With widths 75, 40, 120 and 3 the others land at
    // 17 + 75 + 4 = 96, 96 + 40 + 4 = 140 and 140 + 120 + 4 = 264.
    Buttons.first()->move(17, 7);
    RowButtons(Buttons);
    QCOMPARE(Buttons.first()->pos(), QPoint(17, 7));
    for (qsizetype I = 1; I < Buttons.size(); ++I) {
        QCOMPARE(Buttons[I]->x() - RightEdge(Buttons[I - 1]), 4);
        QCOMPARE(Buttons[I]->y(), 7);
        QCOMPARE(Buttons[I]->width(), widths[I]);
    }
}

void TestMessageform::labelsAndLefts() {
    QWidget Parent;
    const QList<QWidget*> Labels{At(0, 40, &Parent), At(5, 70, &Parent)};
    // 100 is the right edge the labels share, so each left is 100 minus the width: 100 - 40 = 60
    // and 100 - 70 = 30.
    RightAlignLabels(Labels, 100);
    QCOMPARE(Labels[0]->x(), 60);
    QCOMPARE(Labels[1]->x(), 30);
    QCOMPARE(RightEdge(Labels[1]), 100);
    QCOMPARE(MaxLabelWidth(Labels), 70);
    // An empty list is valid input and gives 0, so a caller needs no check of its own.
    QCOMPARE(MaxLabelWidth({}), 0);
    // Moves the left edges alone: the widths 40 and 70 and the top 7 survive.
    AlignLefts(Labels, 12);
    QCOMPARE(Labels[0]->geometry(), QRect(12, 7, 40, 20));
    QCOMPARE(Labels[1]->geometry(), QRect(12, 7, 70, 20));
}

void TestMessageform::enableControls() {
    QWidget Parent;
    // isEnabled() also depends on the ancestors. Parent stays enabled throughout, so the flags
    // read below come from EnableControls alone.
    const QList<QWidget*> Controls{At(0, 10, &Parent), At(0, 10, &Parent)};
    EnableControls(Controls, false);
    QVERIFY(!Controls[0]->isEnabled() && !Controls[1]->isEnabled());
    EnableControls(Controls, true);
    QVERIFY(Controls[0]->isEnabled() && Controls[1]->isEnabled());
}

// ---- the form ---------------------------------------------------------------

void TestMessageform::buttons_data() {
    QTest::addColumn<unsigned>("buttons");
    // The expected order from left to right. The mask carries no order, so it is the form that
    // puts Cancel before Retry, however the flags were combined.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<int>("escapeResult"); // -1: Escape does nothing
    QTest::newRow("OK only: OK is default and cancel button")
        << unsigned(mbOK) << QStringList{u"B_OK"_s} << u"B_OK"_s << int(mrOk);
    QTest::newRow("Yes and No: Escape answers No")
        << unsigned(mbYes | mbNo) << QStringList{u"B_Yes"_s, u"B_No"_s} << u"B_Yes"_s << int(mrNo);
    QTest::newRow("Retry and Cancel")
        << unsigned(mbCancel | mbRetry) << QStringList{u"B_Cancel"_s, u"B_Retry"_s} << u"B_Retry"_s
        << int(mrCancel);
    QTest::newRow("OK beats Yes, Cancel beats No")
        << unsigned(mbYes | mbNo | mbOK | mbCancel)
        << QStringList{u"B_Yes"_s, u"B_No"_s, u"B_OK"_s, u"B_Cancel"_s} << u"B_OK"_s
        << int(mrCancel);
    // Neither button may be the default one here, and Escape has no button to stand for, hence -1.
    QTest::newRow("neither default nor cancel button")
        << unsigned(mbAbort | mbIgnore) << QStringList{u"B_Abort"_s, u"B_Ignore"_s} << QString()
        << -1;
    // 0xFFF sets twelve flags but eleven names are expected, since the form leaves Close out.
    QTest::newRow("every button in order, Close never offered")
        << unsigned(0xFFF)
        << QStringList{u"B_Yes"_s,     u"B_No"_s,       u"B_OK"_s,     u"B_Cancel"_s,
                       u"B_Abort"_s,   u"B_Retry"_s,    u"B_Ignore"_s, u"B_All"_s,
                       u"B_NoToAll"_s, u"B_YesToAll"_s, u"B_Help"_s}
        << u"B_OK"_s << int(mrCancel);
}

void TestMessageform::buttons() {
    QFETCH(unsigned, buttons);
    QFETCH(QStringList, names);
    QFETCH(QString, defaultButton);
    QFETCH(int, escapeResult);
    // value() gives an empty string for a name that is not listed, so a new button also needs its
    // caption here or the text check fails.
    static const QHash<QString, QString> Captions{{u"B_Yes"_s, u"Yes"_s},
                                                  {u"B_No"_s, u"No"_s},
                                                  {u"B_OK"_s, u"OK"_s},
                                                  {u"B_Cancel"_s, u"Cancel"_s},
                                                  {u"B_Abort"_s, u"Abort"_s},
                                                  {u"B_Retry"_s, u"Retry"_s},
                                                  {u"B_Ignore"_s, u"Ignore"_s},
                                                  {u"B_All"_s, u"All"_s},
                                                  {u"B_NoToAll"_s, u"No to All"_s},
                                                  {u"B_YesToAll"_s, u"Yes to All"_s},
                                                  {u"B_Help"_s, u"Help"_s}};

    RecordingMessageSink Sink;
    // A No would keep the form open, as closeBoxAsksFirst shows; with Yes a single Escape is
    // enough to hide it in the rows where the question comes.
    Sink.DefaultAnswer = mrYes; // "Do you want cancel?" is answered Yes
    auto F = Form(buttons);
    const QList<QPushButton*> Row = RowOf(F.get());
    QCOMPARE(NamesOf(Row), names);
    for (const QPushButton* B : Row) {
        QCOMPARE(B->text(), Captions.value(B->objectName()));
        QCOMPARE(B->isDefault(), B->objectName() == defaultButton);
        // All buttons share one size, whatever the length of their captions.
        QCOMPARE(B->size(), Row.first()->size());
        QCOMPARE(B->y(), Row.first()->y());
    }
    // One centred row.
    const int Left = Row.first()->x();
    const int Right = F->width() - RightEdge(Row.last());
    // An odd remainder cannot be split evenly: a form 101 pixels wide with a row of 60 leaves 41,
    // that is 20 on one side and 21 on the other. Hence the tolerance of one pixel.
    QVERIFY2(qAbs(Left - Right) <= 1, qPrintable(u"%1 %2"_s.arg(Left).arg(Right)));
    QVERIFY(RightEdge(Row.last()) <= F->width());

    F->show();
    PressKey(F.get(), Qt::Key_Escape);
    // Without a cancel button Escape must neither hide the form nor raise the question, and there
    // is no result to compare.
    if (escapeResult < 0) {
        QVERIFY(F->isVisible());
        QVERIFY(Sink.Entries.isEmpty());
        return;
    }
    QVERIFY(!F->isVisible());
    QCOMPARE(F->result(), escapeResult);
    // Only a result other than OK, Yes and No asks first.
    const bool Asked = escapeResult != mrOk && escapeResult != mrNo;
    // For the row with OK alone Escape gives mrOk and no entry is recorded; for Retry and Cancel
    // it gives mrCancel and exactly one.
    QCOMPARE(Sink.Entries.size(), Asked ? 1 : 0);
}

void TestMessageform::titleAndIcon_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("showIcon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("icon");
    QTest::newRow("warning") << int(MsgDlgType::mtWarning) << true << u"Warning"_s << true;
    QTest::newRow("error") << int(MsgDlgType::mtError) << true << u"Error"_s << true;
    QTest::newRow("information") << int(MsgDlgType::mtInformation) << true << u"Information"_s
                                 << true;
    QTest::newRow("confirmation") << int(MsgDlgType::mtConfirmation) << true << u"Confirm"_s
                                  << true;
    // With mtCustom the title falls back to the display name set in initTestCase, and there is no
    // icon although one was asked for.
    QTest::newRow("custom: the application's title, no icon")
        << int(MsgDlgType::mtCustom) << true << u"Citomat test"_s << false;
    // Leaving the icon out does not change the title, which depends on the kind alone.
    QTest::newRow("icon not asked for") << int(MsgDlgType::mtError) << false << u"Error"_s << false;
}

void TestMessageform::titleAndIcon() {
    QFETCH(int, kind);
    QFETCH(bool, showIcon);
    QFETCH(QString, title);
    QFETCH(bool, icon);
    auto F = Form(mbOK, MsgDlgType(kind), u"Text"_s, showIcon);
    QCOMPARE(F->windowTitle(), title);
    const QLabel* Icon = F->findChild<QLabel*>(u"MessageIcon"_s);
    // Ends the test when the icon's presence is not as expected, so the pointer is known to be
    // valid in the block below.
    QCOMPARE(Icon != nullptr, icon);
    const QWidget* Text = F->findChild<QWidget*>(u"MessageText"_s);
    QVERIFY(Text);
    if (icon) {
        QCOMPARE(Icon->size(), QSize(32, 32));
        QVERIFY(!Icon->pixmap().isNull());
        // Distances scale with the font: n horizontal units are n * cx / 4 pixels, rounded at the
        // end. With cx = 7 the icon is at qRound(14.0) = 14 and the text at 14 + 32 + qRound(17.5)
        // = 64.
        const int cx = AverageLetterWidth(F->font());
        QCOMPARE(Icon->pos(), QPoint(qRound(8.0 * cx / 4), Text->y()));
        QCOMPARE(Text->x(), Icon->x() + 32 + qRound(10.0 * cx / 4));
        // A single line of text can be lower than the icon, so the row has to clear the icon's 32
        // pixels and not just the text.
        QVERIFY(RowOf(F.get()).first()->y() > Icon->y() + 32);
    }
    // A fixed dialog frame.
    QCOMPARE(F->minimumSize(), F->maximumSize());
}

void TestMessageform::sizesFollowTheFont_data() {
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("small font") << 11;
    QTest::newRow("large font") << 30;
}

void TestMessageform::sizesFollowTheFont() {
    QFETCH(int, pixelSize);
    QFont Font = QApplication::font();
    // A size in pixels keeps the test independent of the screen's resolution, which a point size
    // would bring in.
    Font.setPixelSize(pixelSize);
    // Form() fixes the application's font, so the form is created directly here.
    std::unique_ptr<MessageForm> F(
        CreateMessageForm(u"Short"_s, Font, false, MsgDlgType::mtWarning, mbYes | mbNo, false));
    QCOMPARE(F->font(), Font);
    const QFontMetrics M(Font);
    const int cx = AverageLetterWidth(Font);
    const int cy = M.height();
    const QList<QPushButton*> Row = RowOf(F.get());
    // Vertical units are cy / 8 pixels: with cy = 16 the button is 14 * 16 / 8 = 28 high.
    QCOMPARE(Row.first()->height(), qRound(14.0 * cy / 8));
    // The width is 50 units unless the longest caption with 8 pixels added needs more. With cx = 6
    // the first term is 75; a "Yes" of 21 pixels would need 29, so 75 wins.
    QCOMPARE(Row.first()->width(),
             std::max(qRound(50.0 * cx / 4), M.horizontalAdvance(u"Yes"_s) + 8));
    QCOMPARE(Row[1]->x() - RightEdge(Row[0]), qRound(4.0 * cx / 4));
    const QWidget* Text = F->findChild<QWidget*>(u"MessageText"_s);
    // Without an icon the text starts at the left margin itself. Margins are 8 units each way, so
    // cx = 6 and cy = 16 give the point (12, 16).
    QCOMPARE(Text->pos(), QPoint(qRound(8.0 * cx / 4), qRound(8.0 * cy / 8)));
    // Text, spacing, buttons and margins make up the height.
    QCOMPARE(F->height(), Text->height() + qRound(10.0 * cy / 8) + Row.first()->height() +
                              2 * qRound(8.0 * cy / 8));
}

void TestMessageform::labelShowsPlainText() {
    // Text like this could be taken for rich text by a label that guesses its format. The tags and
    // the ampersand have to come through unchanged, while CR LF becomes a single line feed.
    const QString Msg = u"Field <b>title</b> & <ref>\r\nsecond line"_s;
    auto F = Form(mbOK, MsgDlgType::mtError, Msg);
    const QLabel* Text = F->findChild<QLabel*>(u"MessageText"_s);
    QVERIFY(Text);
    QCOMPARE(Text->textFormat(), Qt::PlainText);
    QVERIFY(Text->wordWrap());
    QCOMPARE(Text->text(), u"Field <b>title</b> & <ref>\nsecond line"_s);
}

void TestMessageform::memoHoldsTheWholeText() {
    // Four lines, one of them blank; the blank one must survive too, both in the line count and in
    // the selected text.
    const QString Msg = u"Not found:\r\nlast5=Smith\r\n\r\nurl2=http://example.org/a"_s;
    auto F = Form(mbOK, MsgDlgType::mtWarning, Msg, true, true);
    auto* Memo = F->findChild<QPlainTextEdit*>(u"MessageText"_s);
    QVERIFY(Memo);
    QVERIFY(Memo->isReadOnly());
    QVERIFY(Memo->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(Memo->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    // With the window's colour as its base the memo blends into the form instead of looking like a
    // field to fill in.
    QCOMPARE(Memo->palette().color(QPalette::Base), F->palette().color(QPalette::Window));
    QCOMPARE(Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Sized to its text: nothing to scroll, and no line wraps.
    F->show();
    QCOMPARE(Memo->verticalScrollBar()->maximum(), 0);
    // The layout counts wrapped lines as well, so a memo too narrow for its text would give more
    // than 4.
    QCOMPARE(Memo->document()->lineCount(), 4);
    Memo->selectAll();
    QString Selected = Memo->textCursor().selectedText();
    // selectedText() separates paragraphs with U+2029 and not with a line feed, so it is converted
    // before the comparison.
    Selected.replace(QChar::ParagraphSeparator, u'\n');
    QCOMPARE(Selected, u"Not found:\nlast5=Smith\n\nurl2=http://example.org/a"_s);
}

void TestMessageform::memoWidthIsBounded() {
    QString Msg;
    // The 300 words have blanks to wrap at; the run of 500 letters added after them has none, so
    // it tests the bound in a different way.
    for (int I = 0; I < 300; ++I)
        Msg += u"parameter%1=value "_s.arg(I);
    Msg += QString(500, u'x'); // one word wider than any line
    const int HalfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;
    const int cx = AverageLetterWidth(QApplication::font());
    // The widest form allowed: the memo's limit, the icon, the gap after it and two side margins.
    // With half a screen of 400 and cx = 6 that is 400 + 16 + 32 + 15 + 2 * 12 = 487.
    const int Bound = HalfScreen + 16 + 32 + qRound(10.0 * cx / 4) + 2 * qRound(8.0 * cx / 4);
    auto F = Form(mbOK, MsgDlgType::mtWarning, Msg, true, true);
    const QWidget* Memo = F->findChild<QPlainTextEdit*>(u"MessageText"_s);
    QVERIFY(Memo);
    QVERIFY2(Memo->width() <= HalfScreen + 16, qPrintable(QString::number(Memo->width())));
    QVERIFY2(F->width() <= Bound, qPrintable(u"%1 > %2"_s.arg(F->width()).arg(Bound)));
    // Rules out a form that keeps within the bound simply by being much too narrow.
    QVERIFY(F->width() > HalfScreen); // the text did fill the lines
    // The buttons stay on the screen however long the text.
    QVERIFY(F->height() <= QGuiApplication::primaryScreen()->availableGeometry().height());
}

// Megabytes of text (an address, a name from a file) are cut before the box
// lays them out, in every kind of box.
void TestMessageform::hugeTextIsShownCut() {
    const QString Huge = u"Cannot open:\r\n"_s + QString(2'000'000, u'w');
    // The label and the memo are separate ways of showing the text, so the cut is checked in both.
    for (const bool Memo : {false, true}) {
        auto F = Form(mbOK, MsgDlgType::mtWarning, Huge, true, Memo);
        const QWidget* Text = F->findChild<QWidget*>(u"MessageText"_s);
        QVERIFY(Text);
        // UseMemo decides the class of the MessageText widget, which is what makes the static
        // casts valid.
        const QString Shown = Memo ? static_cast<const QPlainTextEdit*>(Text)->toPlainText()
                                   : static_cast<const QLabel*>(Text)->text();
        QVERIFY(Shown.startsWith(u"Cannot open:\nwww"_s));
        QVERIFY(Shown.endsWith(u'…'));
        // 20,000 characters of text and the ellipsis.
        QVERIFY2(Shown.size() <= 20'001, qPrintable(QString::number(Shown.size())));
    }
    QObject Guard; // ends pending timers with the test
    WidgetSinkScope Scope;
    QString Seen;
    // Armed before MessWarning, which blocks until its box is closed. Seen can be captured by
    // reference because the box is handled while this function is still waiting.
    WhenModal(&Guard, nullptr, [&](QWidget* W) {
        // For a window of another class Seen stays empty and the checks below fail, but Escape is
        // still sent so that the call can return.
        if (auto* Box = qobject_cast<QMessageBox*>(W))
            Seen = Box->text();
        PressKey(W, Qt::Key_Escape);
    });
    MessWarning(Huge);
    // Unlike the form, the plain box keeps CR LF as it was passed, and it has a smaller limit:
    // 4,000 characters and the ellipsis.
    QVERIFY(Seen.startsWith(u"Cannot open:\r\nwww"_s));
    QVERIFY(Seen.endsWith(u'…'));
    QVERIFY2(Seen.size() <= 4'001, qPrintable(QString::number(Seen.size())));
}

void TestMessageform::closeBoxAsksFirst() {
    RecordingMessageSink Sink;
    // Used up in order: No answers the question raised by close(), Yes the one raised by reject().
    Sink.Answers = {mrNo, mrYes};
    auto F = Form(mbOK);
    F->show();
    // close() returns false when the close event is refused, which is what the answer No has to
    // bring about.
    QVERIFY(!F->close());
    QVERIFY(F->isVisible());
    QCOMPARE(Sink.Entries.size(), 1);
    QCOMPARE(Sink.Entries[0].Kind, MsgDlgType::mtConfirmation);
    QCOMPARE(Sink.Entries[0].Text, CancelQuestion);
    // reject() must take the same path through the question as the close box; only after the Yes
    // does the form hide, with mrCancel as its result.
    F->reject();
    QVERIFY(!F->isVisible());
    QCOMPARE(F->result(), int(mrCancel));
    QCOMPARE(Sink.Entries.size(), 2);
}

void TestMessageform::buttonResultsDoNotAsk() {
    RecordingMessageSink Sink;
    for (const char* Name : {"B_Yes", "B_No"}) {
        auto F = Form(mbYes | mbNo);
        F->show();
        Click(F.get(), QString::fromLatin1(Name));
        QVERIFY(!F->isVisible());
    }
    auto F = Form(mbOK);
    F->show();
    // Return presses the default button, here OK, without a click.
    PressKey(F.get(), Qt::Key_Return);
    QVERIFY(!F->isVisible());
    QCOMPARE(F->result(), int(mrOk));
    // The one sink has listened to all three forms, so this covers the Yes, No and OK results
    // together.
    QVERIFY(Sink.Entries.isEmpty());
}

// ---- real forms through the seam ---------------------------------------------

void TestMessageform::dialogsThroughTheSeam_data() {
    QTest::addColumn<bool>("warn"); // WarnYesNoF, else AskYesNoF
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("title");
    QTest::newRow("WarnYesNoF: Escape answers No") << true << u"Escape"_s << false << u"Warning"_s;
    QTest::newRow("WarnYesNoF: Yes") << true << u"B_Yes"_s << true << u"Warning"_s;
    // The Yes here answers the question about cancelling, not the one about overwriting. The form
    // then ends with a cancel result, which WarnYesNoF must report as false.
    QTest::newRow("WarnYesNoF: close box, confirmed, is not Yes")
        << true << u"close, B_Yes"_s << false << u"Warning"_s;
    QTest::newRow("AskYesNoF: Yes") << false << u"B_Yes"_s << true << u"Confirm"_s;
    QTest::newRow("AskYesNoF: No") << false << u"B_No"_s << false << u"Confirm"_s;
    QTest::newRow("AskYesNoF: Enter is Yes") << false << u"Return"_s << true << u"Confirm"_s;
}

void TestMessageform::dialogsThroughTheSeam() {
    QObject Guard; // ends pending timers with the test
    QFETCH(bool, warn);
    QFETCH(QString, action);
    QFETCH(bool, expected);
    QFETCH(QString, title);
    WidgetSinkScope Scope;
    QString Shown;
    // Armed first, since the call below blocks in the form's event loop. The lambda records the
    // title before it acts, while the form is still open.
    WhenModal(&Guard, nullptr, [&](QWidget* W) {
        Shown = W->windowTitle();
        // Return is handled here because ActOn would look for a button of that name.
        if (action == "Return"_L1)
            PressKey(W, Qt::Key_Return);
        else
            ActOn(&Guard, W, action);
    });
    const QFont Font = QApplication::font();
    const bool Answer =
        warn ? WarnYesNoF(u"Overwrite?"_s, Font, true) : AskYesNoF(u"Overwrite?"_s, Font, true);
    QCOMPARE(Answer, expected);
    QCOMPARE(Shown, title);
}

// Two event loops are nested here: MessageFDlg waits in the form's, and close() inside the first
// lambda waits in the question's. The inner wait clicks No, close() returns with the form still
// open, and Escape then ends the outer call with mrOk, OK being the only button.
void TestMessageform::closeBoxAnsweredInRealForms() {
    QObject Guard; // ends pending timers with the test
    WidgetSinkScope Scope;
    bool StayedOpen = false;
    QString Question;
    WhenModal(&Guard, nullptr, [&](QWidget* W) {
        // W is given as Previous, so this wait skips the form and acts on the question that
        // close() is about to raise.
        WhenModal(&Guard, W, [&](QWidget* Q) {
            Question = Q->findChild<QLabel*>(u"MessageText"_s)->text();
            Click(Q, u"B_No"_s);
        });
        W->close();
        // Read between close() and the Escape; after the Escape the form would be hidden in any
        // case.
        StayedOpen = W->isVisible();
        PressKey(W, Qt::Key_Escape);
    });
    QCOMPARE(
        MessageFDlg(u"Saved."_s, QApplication::font(), true, MsgDlgType::mtWarning, mbOK, 0, false),
        int(mrOk));
    QVERIFY(StayedOpen);
    QCOMPARE(Question, CancelQuestion);
}

void TestMessageform::messWarningFEscape() {
    QObject Guard; // ends pending timers with the test
    WidgetSinkScope Scope;
    int Modals = 0;
    QString Text;
    // Modals counts every modal window seen. Escape on a form with OK alone answers OK, so the
    // count has to stay at 1.
    WhenModal(&Guard, nullptr, [&](QWidget* W) {
        ++Modals;
        // The last argument of MessWarningF asks for the memo. If the form had a label instead,
        // Text would stay empty and fail the comparison.
        if (auto* Memo = W->findChild<QPlainTextEdit*>(u"MessageText"_s))
            Text = Memo->toPlainText();
        // A "Do you want cancel?" must not come; if it does, it is counted and
        // answered so that the test ends.
        WhenModal(
            &Guard, W,
            [&](QWidget* Q) {
                ++Modals;
                Click(Q, u"B_Yes"_s);
            },
            20, false);
        PressKey(W, Qt::Key_Escape);
    });
    MessWarningF(u"Not found:\r\nx=1"_s, QApplication::font(), true, true);
    // The second wait retries 20 times at 5 ms, about 100 ms, and reports nothing when no window
    // comes. Waiting 200 ms gives it time to run out, so that a late question is still counted
    // before Modals is compared.
    QTest::qWait(200);
    QCOMPARE(Text, u"Not found:\nx=1"_s);
    QCOMPARE(Modals, 1);
}

void TestMessageform::plainBoxes_data() {
    QTest::addColumn<int>("which"); // 0 MessWarning, 1 MessError, 2 AskYesNo
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("click");
    QTest::addColumn<bool>("expected");
    // MessWarning and MessError give no answer, so their rows expect the false that Answer starts
    // with.
    QTest::newRow("warning") << 0 << int(QMessageBox::Warning) << int(QMessageBox::Ok)
                             << int(QMessageBox::Ok) << false;
    QTest::newRow("error") << 1 << int(QMessageBox::Critical) << int(QMessageBox::Ok)
                           << int(QMessageBox::Ok) << false;
    QTest::newRow("question answered Yes")
        << 2 << int(QMessageBox::Question) << int(QMessageBox::Yes | QMessageBox::No)
        << int(QMessageBox::Yes) << true;
    QTest::newRow("question answered No")
        << 2 << int(QMessageBox::Question) << int(QMessageBox::Yes | QMessageBox::No)
        << int(QMessageBox::No) << false;
}

void TestMessageform::plainBoxes() {
    QObject Guard; // ends pending timers with the test
    QFETCH(int, which);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, click);
    QFETCH(bool, expected);
    WidgetSinkScope Scope;
    const QString Msg = u"Text with <b>markup</b>"_s;
    // -1 marks a value that was never read, so the comparisons fail if no message box was handled.
    int SeenIcon = -1;
    int SeenButtons = -1;
    QString SeenText;
    int SeenFormat = -1;
    WhenModal(&Guard, nullptr, [&](QWidget* W) {
        auto* Box = qobject_cast<QMessageBox*>(W);
        // Hides a window of another class, so that the blocked call returns and the test fails on
        // the -1 values instead of waiting.
        if (!Box) {
            W->hide();
            return;
        }
        SeenIcon = Box->icon();
        SeenButtons = int(Box->standardButtons());
        SeenText = Box->text();
        SeenFormat = Box->textFormat();
        // The click ends the box's event loop, so everything is read from the box before it.
        Box->button(QMessageBox::StandardButton(click))->click();
    });
    bool Answer = false;
    if (which == 0)
        MessWarning(Msg);
    else if (which == 1)
        MessError(Msg);
    else
        Answer = AskYesNo(Msg);
    QCOMPARE(SeenIcon, icon);
    QCOMPARE(SeenButtons, buttons);
    // The markup must arrive unchanged; together with the plain text format below, this means the
    // tags are shown and not rendered.
    QCOMPARE(SeenText, Msg);
    QCOMPARE(SeenFormat, int(Qt::PlainText));
    QCOMPARE(Answer, expected);
}

void TestMessageform::fontlessFormUsesTheApplicationFont() {
    QObject Guard; // ends pending timers with the test
    WidgetSinkScope Scope;
    QFont Seen;
    WhenModal(&Guard, nullptr, [&](QWidget* W) {
        Seen = W->font();
        PressKey(W, Qt::Key_Escape);
    });
    // Calls the sink installed by Scope directly, because the font is a QVariant there and can be
    // left empty. The empty one has to lead to the application's font.
    QCOMPARE(CurrentMessageSink().MessageFDlg(u"x"_s, QVariant(), false, MsgDlgType::mtInformation,
                                              mbOK, 0, false),
             int(mrOk));
    QCOMPARE(Seen, QApplication::font());
}

// ---- shell ------------------------------------------------------------------

void TestMessageform::webAddressToOpen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: refused
    QTest::newRow("no scheme gets https") << u"example.org"_s << u"https://example.org"_s;
    // Blanks at the ends are dropped, while the one inside the path is encoded as %20.
    QTest::newRow("blanks around")
        << u"  www.example.org/a b "_s << u"https://www.example.org/a%20b"_s;
    // The part before the colon has the form of a scheme, so the host with its port must be
    // recognised as such and not refused as an unknown scheme.
    QTest::newRow("host and port") << u"example.org:8080/p"_s << u"https://example.org:8080/p"_s;
    QTest::newRow("http") << u"http://example.org/x?y=1"_s << u"http://example.org/x?y=1"_s;
    // The scheme is matched without regard to case, and both scheme and host come out in lower
    // case.
    QTest::newRow("HTTPS in capitals") << u"HTTPS://Example.org"_s << u"https://example.org"_s;
    QTest::newRow("ftp") << u"ftp://ftp.example.org/f"_s << u"ftp://ftp.example.org/f"_s;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << QString();
    QTest::newRow("file") << u"file:///etc/passwd"_s << QString();
    QTest::newRow("mailto") << u"mailto:a@example.org"_s << QString();
    QTest::newRow("data") << u"data:text/html,<b>x</b>"_s << QString();
    // "C:" reads like a scheme of one letter, so a Windows path must not pass as an address.
    QTest::newRow("drive letter") << u"C:\\Windows\\notepad.exe"_s << QString();
    // Without the two slashes the rest is a path and the host is empty, so an accepted scheme is
    // not enough.
    QTest::newRow("http without host") << u"http:example.org"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks only") << u"   "_s << QString();
}

void TestMessageform::webAddressToOpen() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // A refusal is an invalid QUrl. Accepted addresses are compared fully encoded, since the
    // default form of toString() may show %20 as a blank.
    const QUrl Url = WebAddressToOpen(text);
    if (expected.isEmpty())
        QVERIFY2(!Url.isValid(), qPrintable(Url.toString()));
    else
        QCOMPARE(Url.toString(QUrl::FullyEncoded), expected);
}

void TestMessageform::openWebAddressRefuses_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("javascript") << u"javascript:alert(1)"_s;
    QTest::newRow("file") << u"file:///etc/passwd"_s;
    QTest::newRow("empty") << QString();
}

void TestMessageform::openWebAddressRefuses() {
    QFETCH(QString, text);
    RecordingMessageSink Sink;
    FOpened.clear();
    // The refused schemes get a handler too: if such an address were opened by mistake it would
    // land in FOpened and not on the desktop.
    for (const char* Scheme : {"https", "http", "ftp", "file", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(Scheme), this, "captureUrl");
    // The result is kept and checked after the handlers are removed, because a failing check
    // returns at once and would leave them registered for the tests that follow.
    const bool Opened = OpenWebAddress(text);
    for (const char* Scheme : {"https", "http", "ftp", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(Scheme));
    QVERIFY(!Opened);
    QVERIFY(FOpened.isEmpty());
    // Exactly one warning, which repeats the text as it was given; in the empty row the message
    // ends with the line break.
    QCOMPARE(Sink.Entries.size(), 1);
    QCOMPARE(Sink.Entries[0].Kind, MsgDlgType::mtWarning);
    QCOMPARE(Sink.Entries[0].Text,
             u"Only web addresses (http, https, ftp) can be opened:\r\n"_s + text);
}

void TestMessageform::openWebAddressOpens() {
    RecordingMessageSink Sink;
    FOpened.clear();
    // One handler is enough, since an address without a scheme is completed with https.
    QDesktopServices::setUrlHandler(u"https"_s, this, "captureUrl");
    const bool Opened = OpenWebAddress(u"example.org"_s);
    QDesktopServices::unsetUrlHandler(u"https"_s);
    QVERIFY(Opened);
    QCOMPARE(FOpened, QList<QUrl>{QUrl(u"https://example.org"_s)});
    QVERIFY(Sink.Entries.isEmpty());
}

// A desktop without a program for the address (no handler here, and the
// offscreen platform opens nothing) must not leave the click without an answer.
void TestMessageform::noProgramToOpenIsSaid() {
    RecordingMessageSink Sink;
    // Relies on the earlier tests having removed their https handlers. The message names the
    // completed address, not the text as typed.
    QVERIFY(!OpenWebAddress(u"example.org/page"_s));
    QCOMPARE(Sink.Entries.size(), 1);
    QCOMPARE(Sink.Entries[0].Kind, MsgDlgType::mtWarning);
    QCOMPARE(Sink.Entries[0].Text,
             u"The desktop has no program to open https://example.org/page"_s);
}

void TestMessageform::shellOpenShowsNothing() {
    RecordingMessageSink Sink;
    FOpened.clear();
    // Web schemes are captured as well, so that a name wrongly taken for an address would show up
    // in FOpened.
    for (const char* Scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(Scheme), this, "captureUrl");
    // Only an existing file is opened; a name that is none is never taken for
    // a web address.
    QVERIFY(!ShellOpen(QString()));
    QVERIFY(!ShellOpen(u"citomat-no-such-scheme:nothing"_s));
    QVERIFY(!ShellOpen(u"example.org"_s));
    QVERIFY(!ShellOpen(u"https://example.org/x"_s));
    QTemporaryDir Dir;
    const QString Existing = Dir.filePath(u"Templates.ini"_s);
    // Opening for writing creates the empty file; the temporary QFile closes it at the end of the
    // statement, before ShellOpen looks for it.
    QFile(Existing).open(QIODevice::WriteOnly);
    QVERIFY(ShellOpen(Existing));
    for (const char* Scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(Scheme));
    // A single entry, so none of the four refused names reached a handler.
    QCOMPARE(FOpened, QList<QUrl>{QUrl::fromLocalFile(Existing)});
    QVERIFY(Sink.Entries.isEmpty());
    // Catches a box that bypassed the message sink and was shown directly.
    for (const QWidget* W : QApplication::topLevelWidgets())
        QVERIFY2(!W->isVisible(), W->metaObject()->className());
}

void TestMessageform::addEllipsis() {
    QAction Item(u"Edit template"_s);
    AddEllipsis(&Item);
    QCOMPARE(Item.text(), u"Edit template..."_s);
    // A null action is accepted; the test passes if the call returns.
    AddEllipsis(nullptr);
}

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestMessageform)
#include "tst_messageform.moc"
