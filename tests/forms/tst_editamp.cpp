// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "forms/EdiTAmp.h"
#include "support/Messages.h"

using namespace Qt::StringLiterals;

namespace {

// Rows name a colour by its role, and ColorOf() looks up the actual colour when the test compares.
enum class TBg { RequiredEmpty, Window, ButtonFace };
// How the box is kept from taking the focus, if at all.
enum class TBlock { None, BoxDisabled, PanelDisabled, BoxHidden };
// The one step whose silent check a row observes.
enum class TChange {
    // Besides making no change, None skips the preparation in colourStates(), so that row sees the
    // box as its constructor left it.
    None,
    SetText,
    RequiredOff,
    RequiredOn,
    // Three ways to disable the box are told apart: its own SetEnabled(), Qt's setEnabled(), which
    // differs just in the case of one letter, and disabling the parent panel. Each must lead to
    // the same colours.
    SetEnabledFalse,
    SetEnabledTrue,
    PlainDisable,
    PlainEnable,
    PanelDisable,
    PanelEnable,
};
enum class TVMCall { Info, Warning, Error, YesNo };

// ButtonFace leaves the switch for the final return, so every path returns a colour while the
// switch still names each value.
QColor ColorOf(TBg Bg) {
    switch (Bg) {
    case TBg::RequiredEmpty:
        return RequiredEmptyColor();
    case TBg::Window:
        return WindowColor();
    case TBg::ButtonFace:
        break;
    }
    return ButtonFaceColor();
}

// A shown, active window: a plain box that holds the focus first, then a panel
// with the box under test and a second required box after it in the tab order.
struct TFixture {
    // Window is held by value and is the parent or ancestor of the widgets below, so its
    // destructor deletes them. The pointers are valid as long as the fixture lives.
    QWidget Window;
    QLineEdit* Start;
    QWidget* Panel;
    TEditR* Box;
    TEditR* Next;

    TFixture() {
        auto* Layout = new QVBoxLayout(&Window);
        Start = new QLineEdit(&Window);
        Layout->addWidget(Start);
        Panel = new QWidget(&Window);
        auto* PanelLayout = new QVBoxLayout(Panel);
        // The order of creation sets the tab order: Start, Box, Next. enterAndLeave() relies on
        // it.
        Box = new TEditR(Panel);
        Next = new TEditR(Panel);
        PanelLayout->addWidget(Box);
        PanelLayout->addWidget(Next);
        Layout->addWidget(Panel);
        Window.show();
        // A widget has the focus only while its window is active. If activation fails, later focus
        // checks fail as well, and this warning points to the cause.
        if (!QTest::qWaitForWindowActive(&Window))
            qWarning("test window did not become active");
        // With the focus on Start, the box begins outside the user's reach: it shows its resting
        // colour, and a later setFocus() on it is a real entry.
        Start->setFocus(Qt::OtherFocusReason);
    }

    // Brings the box into a state where it cannot take the focus. Hiding differs from the other
    // two in that the box stays enabled, so its colour does not turn to the disabled one.
    void Block(TBlock How) const {
        switch (How) {
        case TBlock::None:
            break;
        case TBlock::BoxDisabled:
            Box->SetEnabled(false);
            break;
        case TBlock::PanelDisabled:
            Panel->setEnabled(false);
            break;
        case TBlock::BoxHidden:
            Box->hide();
            break;
        }
    }
};

} // namespace

// These declarations let addColumn() and QFETCH carry the enums. The macro has to stand at global
// scope, hence after the unnamed namespace has closed.
Q_DECLARE_METATYPE(TBg)
Q_DECLARE_METATYPE(TBlock)
Q_DECLARE_METATYPE(TChange)
Q_DECLARE_METATYPE(TVMCall)

class Tst_tst_editamp : public QObject {
    Q_OBJECT

private slots:
    void colourStates_data();
    void colourStates();
    void enterAndLeave();
    void leavingTheWindowKeepsTheEntryColour();
    void selectAllOnEntry_data();
    void selectAllOnEntry();
    void validReports_data();
    void validReports();
    void validLNamesCaption_data();
    void validLNamesCaption();
    void baseBoxReportsToo();
    void setTextChecksAndSignals();
    void colourIsPainted_data();
    void colourIsPainted();
    void validatorMessages_data();
    void validatorMessages();
};

// The Start columns set the scene and Change is the step observed; NewText matters for SetText
// alone. Expected is the colour after the step, PassesSilent the result of ValidNoMess() and
// PassesValid that of Valid().
void Tst_tst_editamp::colourStates_data() {
    QTest::addColumn<QString>("StartText");
    QTest::addColumn<bool>("StartRequired");
    QTest::addColumn<TBlock>("StartBlock");
    QTest::addColumn<TChange>("Change");
    QTest::addColumn<QString>("NewText");
    QTest::addColumn<TBg>("Expected");
    QTest::addColumn<bool>("PassesSilent");
    QTest::addColumn<bool>("PassesValid");

    const QString None;
    QTest::newRow("new box") << None << true << TBlock::None << TChange::None << None
                             << TBg::RequiredEmpty << false << false;
    // Blanks count as something written: the text is not trimmed before the check.
    QTest::newRow("spaces only") << None << true << TBlock::None << TChange::SetText << u"   "_s
                                 << TBg::Window << true << true;
    QTest::newRow("text written") << None << true << TBlock::None << TChange::SetText << u"Paris"_s
                                  << TBg::Window << true << true;
    QTest::newRow("text cleared") << u"Paris"_s << true << TBlock::None << TChange::SetText << None
                                  << TBg::RequiredEmpty << false << false;
    QTest::newRow("required off, empty") << None << true << TBlock::None << TChange::RequiredOff
                                         << None << TBg::Window << true << true;
    QTest::newRow("required on, empty") << None << false << TBlock::None << TChange::RequiredOn
                                        << None << TBg::RequiredEmpty << false << false;
    // This is where the two results differ. A disabled empty box passes the silent check, but
    // Valid() still refuses it and reports.
    QTest::newRow("SetEnabled(false)") << None << true << TBlock::None << TChange::SetEnabledFalse
                                       << None << TBg::ButtonFace << true << false;
    QTest::newRow("SetEnabled(true) again")
        << None << true << TBlock::BoxDisabled << TChange::SetEnabledTrue << None
        << TBg::RequiredEmpty << false << false;
    // The box is enabled already, yet the call must run the check, or the colour painted over it
    // would remain.
    QTest::newRow("SetEnabled(true) unchanged")
        << None << true << TBlock::None << TChange::SetEnabledTrue << None << TBg::RequiredEmpty
        << false << false;
    QTest::newRow("plain setEnabled(false)")
        << None << true << TBlock::None << TChange::PlainDisable << None << TBg::ButtonFace << true
        << false;
    QTest::newRow("plain setEnabled(true)")
        << None << true << TBlock::BoxDisabled << TChange::PlainEnable << None << TBg::RequiredEmpty
        << false << false;
    // Nothing is called on the box itself here. It has to notice that its parent's state has
    // changed its own.
    QTest::newRow("panel disabled") << None << true << TBlock::None << TChange::PanelDisable << None
                                    << TBg::ButtonFace << true << false;
    QTest::newRow("panel enabled again")
        << None << true << TBlock::PanelDisabled << TChange::PanelEnable << None
        << TBg::RequiredEmpty << false << false;
    // With text in it the box passes both checks, but the disabled colour still wins over the one
    // for a filled box.
    QTest::newRow("disabled with text")
        << u"Paris"_s << true << TBlock::None << TChange::SetEnabledFalse << None << TBg::ButtonFace
        << true << true;
}

void Tst_tst_editamp::colourStates() {
    QFETCH(QString, StartText);
    QFETCH(bool, StartRequired);
    QFETCH(TBlock, StartBlock);
    QFETCH(TChange, Change);
    QFETCH(QString, NewText);
    QFETCH(TBg, Expected);
    QFETCH(bool, PassesSilent);
    QFETCH(bool, PassesValid);

    // The sink is created before the fixture, so it is in place for whatever the box reports and
    // outlives it.
    TRecordingMessageSink Sink;
    TFixture F;
    if (Change != TChange::None) {
        F.Box->SetText(StartText);
        F.Box->SetRequired(StartRequired);
        F.Block(StartBlock);
        // Painted over as other code may do, so that only the step's own check
        // can bring the expected colour.
        SetEditBackground(F.Box, Qt::blue);
    }
    switch (Change) {
    case TChange::None:
        break;
    case TChange::SetText:
        F.Box->SetText(NewText);
        break;
    case TChange::RequiredOff:
        F.Box->SetRequired(false);
        break;
    case TChange::RequiredOn:
        F.Box->SetRequired(true);
        break;
    case TChange::SetEnabledFalse:
        F.Box->SetEnabled(false);
        break;
    case TChange::SetEnabledTrue:
        F.Box->SetEnabled(true);
        break;
    case TChange::PlainDisable:
        F.Box->setEnabled(false);
        break;
    case TChange::PlainEnable:
        F.Box->setEnabled(true);
        break;
    case TChange::PanelDisable:
        F.Panel->setEnabled(false);
        break;
    case TChange::PanelEnable:
        F.Panel->setEnabled(true);
        break;
    }
    // Compared before ValidNoMess() runs, since that check could set the colour itself and hide a
    // step that failed to.
    QCOMPARE(EditBackground(F.Box), ColorOf(Expected));

    QCOMPARE(F.Box->ValidNoMess(), PassesSilent);
    // The silent check must come to the same colour as the step did, and it must not report
    // anything.
    QCOMPARE(EditBackground(F.Box), ColorOf(Expected));
    QVERIFY(Sink.Entries.isEmpty());

    QCOMPARE(F.Box->Valid(), PassesValid);
    // A refusal gives exactly one message and a pass gives none. A pass must also leave the focus
    // where it was, on Start.
    QCOMPARE(Sink.Entries.size(), PassesValid ? 0 : 1);
    if (PassesValid)
        QVERIFY(F.Start->hasFocus());
}

void Tst_tst_editamp::enterAndLeave() {
    TFixture F;
    QCOMPARE(EditBackground(F.Box), RequiredEmptyColor());

    QTest::keyClick(F.Start, Qt::Key_Tab);
    QVERIFY(F.Box->hasFocus());
    // The box is still empty and required, but while it holds the cursor it shows the window
    // colour.
    QCOMPARE(EditBackground(F.Box), WindowColor());

    // Typing is not checked on the way; leaving is.
    QTest::keyClicks(F.Box, u"ab"_s);
    // Two backspaces remove the two letters typed, so the box is empty again and a check during
    // typing would show in the colour.
    QTest::keyClick(F.Box, Qt::Key_Backspace);
    QTest::keyClick(F.Box, Qt::Key_Backspace);
    QCOMPARE(EditBackground(F.Box), WindowColor());

    // Leaving the empty box runs the check. Next is empty too, but it now holds the cursor and so
    // shows the window colour.
    QTest::keyClick(F.Box, Qt::Key_Tab);
    QVERIFY(F.Next->hasFocus());
    QCOMPARE(EditBackground(F.Box), RequiredEmptyColor());
    QCOMPARE(EditBackground(F.Next), WindowColor());

    // Entering by mouse changes the colours just as the Tab key does, for the box entered and for
    // the one left.
    QTest::mouseClick(F.Box, Qt::LeftButton);
    QVERIFY(F.Box->hasFocus());
    QCOMPARE(EditBackground(F.Box), WindowColor());
    QCOMPARE(EditBackground(F.Next), RequiredEmptyColor());
}

void Tst_tst_editamp::leavingTheWindowKeepsTheEntryColour() {
    // A message box or another program taking the activation does not take the
    // user out of the box: it keeps the colour and the selection of an entry.
    TFixture F;
    F.Box->SetText(u"Paris"_s);
    // The box ends up empty, so a check run on losing the activation would turn it to the required
    // colour and be noticed below.
    F.Box->SetText(QString());
    F.Box->setFocus(Qt::TabFocusReason);
    QCOMPARE(EditBackground(F.Box), WindowColor());

    QWidget Other;
    Other.show();
    Other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Other));
    // hasFocus() is false as soon as another window is active, although the box remains its own
    // window's focus widget. That is why the focus returns to it below without a call to
    // setFocus().
    QVERIFY(!F.Box->hasFocus());
    QCOMPARE(EditBackground(F.Box), WindowColor());

    F.Window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&F.Window));
    QVERIFY(F.Box->hasFocus());
    QCOMPARE(EditBackground(F.Box), WindowColor());
}

// Entering by key, shortcut or program selects the text, so typing replaces it. A mouse click sets
// its own cursor position, and a return from another window or a popup is no new entry, so these
// select nothing.
void Tst_tst_editamp::selectAllOnEntry_data() {
    QTest::addColumn<Qt::FocusReason>("Reason");
    QTest::addColumn<bool>("SelectsAll");
    QTest::newRow("tab") << Qt::TabFocusReason << true;
    QTest::newRow("backtab") << Qt::BacktabFocusReason << true;
    QTest::newRow("shortcut") << Qt::ShortcutFocusReason << true;
    QTest::newRow("by program") << Qt::OtherFocusReason << true;
    QTest::newRow("mouse") << Qt::MouseFocusReason << false;
    QTest::newRow("window activated") << Qt::ActiveWindowFocusReason << false;
    QTest::newRow("popup closed") << Qt::PopupFocusReason << false;
}

void Tst_tst_editamp::selectAllOnEntry() {
    QFETCH(Qt::FocusReason, Reason);
    QFETCH(bool, SelectsAll);

    TFixture F;
    F.Box->SetText(u"Le Monde diplomatique"_s);
    // Setting the cursor clears any selection, so a selection found later must come from the
    // entry.
    F.Box->setCursorPosition(3);
    F.Box->setFocus(Reason);
    QVERIFY(F.Box->hasFocus());
    QCOMPARE(F.Box->selectedText(), SelectsAll ? F.Box->text() : QString());
}

// The wording depends on whether the box can take the cursor: the long message promises that the
// cursor will be there, so a box that is disabled or hidden gets the short one.
void Tst_tst_editamp::validReports_data() {
    QTest::addColumn<TBlock>("How");
    QTest::addColumn<QString>("Message");
    QTest::addColumn<bool>("TakesFocus");
    QTest::addColumn<TBg>("ColourAfter");

    const QString Long = u"Input (where cursor will situate) needs something written"_s;
    const QString Short = u"Input needs something written"_s;
    // The enabled box shows the window colour because it now holds the cursor.
    QTest::newRow("enabled") << TBlock::None << Long << true << TBg::Window;
    QTest::newRow("disabled") << TBlock::BoxDisabled << Short << false << TBg::ButtonFace;
    QTest::newRow("panel disabled") << TBlock::PanelDisabled << Short << false << TBg::ButtonFace;
    // A hidden box is still enabled, so it keeps the colour of a required empty box instead of the
    // disabled one.
    QTest::newRow("hidden") << TBlock::BoxHidden << Short << false << TBg::RequiredEmpty;
}

void Tst_tst_editamp::validReports() {
    QFETCH(TBlock, How);
    QFETCH(QString, Message);
    QFETCH(bool, TakesFocus);
    QFETCH(TBg, ColourAfter);

    TRecordingMessageSink Sink;
    TFixture F;
    F.Block(How);

    QVERIFY(!F.Box->Valid());
    QCOMPARE(Sink.Entries.size(), 1);
    QCOMPARE(Sink.Entries.at(0).Kind, TMsgDlgType::mtError);
    QCOMPARE(Sink.Entries.at(0).Text, Message);
    QCOMPARE(F.Box->hasFocus(), TakesFocus);
    // Together with the line above: either the box takes the focus or Start keeps it, so a refused
    // box that cannot be entered does not take the cursor from the user.
    QCOMPARE(F.Start->hasFocus(), !TakesFocus);
    QCOMPARE(EditBackground(F.Box), ColorOf(ColourAfter));
}

// A caption comes as written for a label: a single ampersand marks the accelerator and is dropped,
// a doubled one stands for one ampersand. "&Work && journal" is therefore reported as "Work &
// journal".
void Tst_tst_editamp::validLNamesCaption_data() {
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<TBlock>("How");
    QTest::addColumn<QString>("Message");
    QTest::addColumn<bool>("TakesFocus");

    QTest::newRow("accelerator") << u"&Title"_s << TBlock::None
                                 << u"Input 'Title' needs something written"_s << true;
    QTest::newRow("doubled ampersand")
        << u"&Work && journal"_s << TBlock::None
        << u"Input 'Work & journal' needs something written"_s << true;
    // The caption already says where; no shorter form exists.
    QTest::newRow("disabled") << u"&Title"_s << TBlock::BoxDisabled
                              << u"Input 'Title' needs something written"_s << false;
}

void Tst_tst_editamp::validLNamesCaption() {
    QFETCH(QString, Caption);
    QFETCH(TBlock, How);
    QFETCH(QString, Message);
    QFETCH(bool, TakesFocus);

    TRecordingMessageSink Sink;
    TFixture F;
    F.Block(How);

    QVERIFY(!F.Box->ValidL(Caption));
    QCOMPARE(Sink.Entries.size(), 1);
    QCOMPARE(Sink.Entries.at(0).Kind, TMsgDlgType::mtError);
    QCOMPARE(Sink.Entries.at(0).Text, Message);
    QCOMPARE(F.Box->hasFocus(), TakesFocus);

    // Once the box is filled, the same call passes and the count stays at the one message from
    // before.
    F.Box->SetText(u"x"_s);
    QVERIFY(F.Box->ValidL(Caption));
    QCOMPARE(Sink.Entries.size(), 1);
}

void Tst_tst_editamp::baseBoxReportsToo() {
    // A box built from the base class gets no validator from its constructor.
    TRecordingMessageSink Sink;
    QWidget Window;
    // The window owns the box and deletes it. As the only widget there that takes the focus, the
    // box can hold the cursor, which is why the long message is expected below.
    auto* Box = new TCustomEditRText(&Window);
    Window.show();
    QVERIFY(QTest::qWaitForWindowActive(&Window));

    QVERIFY(!Box->Valid());
    QVERIFY(!Box->ValidL(u"&URL"_s));
    QCOMPARE(Sink.Entries.size(), 2);
    QCOMPARE(Sink.Entries.at(0).Text,
             u"Input (where cursor will situate) needs something written"_s);
    QCOMPARE(Sink.Entries.at(1).Text, u"Input 'URL' needs something written"_s);
}

void Tst_tst_editamp::setTextChecksAndSignals() {
    TFixture F;
    // The spy is attached before the first SetText(), so its count covers each change made in this
    // test.
    QSignalSpy Changed(F.Box, &QLineEdit::textChanged);

    F.Box->SetText(u"Smith"_s);
    QCOMPARE(Changed.size(), 1);
    QCOMPARE(Changed.at(0).at(0).toString(), u"Smith"_s);
    QCOMPARE(EditBackground(F.Box), WindowColor());

    // The same text again: nothing changed to report, but the check still runs.
    SetEditBackground(F.Box, Qt::blue);
    // QLineEdit does not emit textChanged for an equal text, so a check hung on that signal alone
    // would leave the blue in place.
    F.Box->SetText(u"Smith"_s);
    QCOMPARE(Changed.size(), 1);
    QCOMPARE(EditBackground(F.Box), WindowColor());

    F.Box->SetText(QString());
    QCOMPARE(Changed.size(), 2);
    QCOMPARE(EditBackground(F.Box), RequiredEmptyColor());
}

// The other tests ask EditBackground() for the colour; this one looks at the pixels drawn, which a
// style could paint differently.
void Tst_tst_editamp::colourIsPainted_data() {
    QTest::addColumn<bool>("Enabled");
    QTest::addColumn<bool>("Frame");
    QTest::addColumn<TBg>("Expected");
    QTest::newRow("required empty") << true << true << TBg::RequiredEmpty;
    QTest::newRow("disabled") << false << true << TBg::ButtonFace;
    QTest::newRow("frameless, required empty") << true << false << TBg::RequiredEmpty;
}

void Tst_tst_editamp::colourIsPainted() {
    QFETCH(bool, Enabled);
    QFETCH(bool, Frame);
    QFETCH(TBg, Expected);

    TFixture F;
    F.Box->setFrame(Frame);
    F.Box->SetEnabled(Enabled);
    const QImage Image = F.Box->grab().toImage();
    // Away from the frame's edge, and the whole area when there is no frame.
    const int Inset = Frame ? 4 : 0;
    // Three points are sampled: near the top left corner, the middle, and near the bottom right
    // corner. The box is empty and Start has the focus, so neither text nor a cursor covers them.
    // With a frame, each corner point moves 4 pixels inwards.
    for (const QPoint& At : {QPoint(Inset, Inset), QPoint(Image.width() / 2, Image.height() / 2),
                             QPoint(Image.width() - 1 - Inset, Image.height() - 1 - Inset)})
        QCOMPARE(Image.pixelColor(At).rgb(), ColorOf(Expected).rgb());
}

// Answer is the button the sink returns in place of a user. Result matters for the YesNo rows,
// where anything but mrYes, closing the box included, counts as no.
void Tst_tst_editamp::validatorMessages_data() {
    QTest::addColumn<TVMCall>("Call");
    QTest::addColumn<int>("Answer");
    QTest::addColumn<TMsgDlgType>("Kind");
    QTest::addColumn<bool>("Result");
    QTest::newRow("info") << TVMCall::Info << int(mrOk) << TMsgDlgType::mtInformation << true;
    QTest::newRow("warning") << TVMCall::Warning << int(mrOk) << TMsgDlgType::mtWarning << true;
    QTest::newRow("error") << TVMCall::Error << int(mrOk) << TMsgDlgType::mtError << true;
    QTest::newRow("yes") << TVMCall::YesNo << int(mrYes) << TMsgDlgType::mtWarning << true;
    QTest::newRow("no") << TVMCall::YesNo << int(mrNo) << TMsgDlgType::mtWarning << false;
    QTest::newRow("closed") << TVMCall::YesNo << int(mrCancel) << TMsgDlgType::mtWarning << false;
}

void Tst_tst_editamp::validatorMessages() {
    QFETCH(TVMCall, Call);
    QFETCH(int, Answer);
    QFETCH(TMsgDlgType, Kind);
    QFETCH(bool, Result);

    TRecordingMessageSink Sink;
    // The reply is set before the call, because the question is answered inside it.
    Sink.Answers = {Answer};
    QLineEdit Edit;
    TEditVM VM(&Edit);
    // The umlaut shows that the text reaches the sink unchanged beyond ASCII.
    const QString Msg = u"Überschreiben?"_s;
    // The first three calls give no result to test, so Got keeps this value and their rows expect
    // true.
    bool Got = true;
    switch (Call) {
    case TVMCall::Info:
        VM.MessBoxInfo(Msg, Edit.font());
        break;
    case TVMCall::Warning:
        VM.MessBoxWarning(Msg, Edit.font());
        break;
    case TVMCall::Error:
        VM.MessBoxError(Msg, Edit.font());
        break;
    case TVMCall::YesNo:
        Got = VM.MessBoxYesNo(Msg, Edit.font());
        break;
    }
    QCOMPARE(Got, Result);
    QCOMPARE(Sink.Entries.size(), 1);
    QCOMPARE(Sink.Entries.at(0).Kind, Kind);
    QCOMPARE(Sink.Entries.at(0).Text, Msg);
}

// These tests show widgets and need the focus, so the main must create a full application, unlike
// the tests of plain text functions.
QTEST_MAIN(Tst_tst_editamp)
#include "tst_editamp.moc"
