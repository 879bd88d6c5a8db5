// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "base/MessageSink.h"
#include "support/RecordingMessageSink.h"
#include "widgets/RequiredLineEdit.h"

using namespace Qt::StringLiterals;

namespace {

// Checks a RequiredLineEdit in a real, active window: the background colour it shows, the text it
// selects on entry, and the messages it sends when it is empty. Most tests come in pairs, where a
// _data method fills a table using the enums below and the test of the same name replays each row
// on a fresh Fixture. Rows name colours through Background, and ColorOf turns the name into the
// real colour for comparing. Tests that look at messages create a RecordingMessageSink before
// making the calls and then read its Entries. The last pair needs no window and calls
// InputMessenger directly.
enum class Background { RequiredEmpty, Window, ButtonFace };
// How the box is kept from taking the focus, if at all.
enum class Blocker { None, BoxDisabled, PanelDisabled, BoxHidden };
// The one step whose silent check a row observes.
enum class ChangeKind {
    // The row looks at the box just as its constructor left it. colourStates then skips its whole
    // setup, so the start columns of such a row have no effect.
    None,
    SetText,
    RequiredOff,
    RequiredOn,
    SetEnabledFalse,
    SetEnabledTrue,
    // The Plain steps call setEnabled on the box instead of its own SetEnabled, and the Panel
    // steps reach the box only through its parent. The colour has to follow in all these cases.
    PlainDisable,
    PlainEnable,
    PanelDisable,
    PanelEnable,
};
// Selects the InputMessenger method that validatorMessages calls. Only YesNo hands back an answer
// that the test looks at.
enum class MessengerCall { Info, Warning, Error, YesNo };

// The colours are fetched at the moment of comparing, so a table row holds only a name. ButtonFace
// leaves the switch and uses the final return, which gives the function a result on every path.
QColor ColorOf(Background Bg) {
    switch (Bg) {
    case Background::RequiredEmpty:
        return RequiredEmptyColor();
    case Background::Window:
        return WindowColor();
    case Background::ButtonFace:
        break;
    }
    return ButtonFaceColor();
}

// A shown, active window: a plain box that holds the focus first, then a panel
// with the box under test and a second required box after it in the tab order.
struct Fixture {
    // The one widget held by value. The others are its descendants and are deleted with it, so the
    // pointers below are valid just as long as the Fixture lives.
    QWidget Window;
    QLineEdit* Start;
    QWidget* Panel;
    RequiredLineEdit* Box;
    RequiredLineEdit* Next;

    // The order of creation matters: Qt's tab order follows it, so Tab leads from Start to Box and
    // then to Next, as enterAndLeave expects.
    Fixture() {
        auto* Layout = new QVBoxLayout(&Window);
        Start = new QLineEdit(&Window);
        Layout->addWidget(Start);
        Panel = new QWidget(&Window);
        auto* PanelLayout = new QVBoxLayout(Panel);
        Box = new RequiredLineEdit(Panel);
        Next = new RequiredLineEdit(Panel);
        PanelLayout->addWidget(Box);
        PanelLayout->addWidget(Next);
        Layout->addWidget(Panel);
        Window.show();
        // hasFocus() is true only in an active window. A timeout gives just a warning here, since
        // a constructor cannot end the test; the focus checks in the tests then fail on their own.
        if (!QTest::qWaitForWindowActive(&Window))
            qWarning("test window did not become active");
        // Keeps the cursor out of Box. A box that holds the focus shows the window colour even
        // when it is empty, which would hide the required colour.
        Start->setFocus(Qt::OtherFocusReason);
    }

    // Can be const because it changes the widgets pointed to, not the pointers. A hidden box stays
    // enabled, so unlike the two disabled cases it keeps the required colour.
    void Block(Blocker How) const {
        switch (How) {
        case Blocker::None:
            break;
        case Blocker::BoxDisabled:
            Box->SetEnabled(false);
            break;
        case Blocker::PanelDisabled:
            Panel->setEnabled(false);
            break;
        case Blocker::BoxHidden:
            Box->hide();
            break;
        }
    }
};

} // namespace

// Lets QVariant carry the enums, which the table columns and QFETCH rely on. The macro has to
// stand at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Background)
Q_DECLARE_METATYPE(Blocker)
Q_DECLARE_METATYPE(ChangeKind)
Q_DECLARE_METATYPE(MessengerCall)

class TestRequiredlineedit : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared. It does not run a slot ending in _data
    // as a test, but calls it to get the rows for the slot of the same name.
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

// Each row gives a start state, one step, and then the colour and the results of both checks.
// PassesSilent belongs to ValidNoMess and PassesValid to Valid. They differ for a box that is
// empty and disabled: the silent check lets it pass, while Valid still reports it.
void TestRequiredlineedit::colourStates_data() {
    QTest::addColumn<QString>("StartText");
    QTest::addColumn<bool>("StartRequired");
    QTest::addColumn<Blocker>("StartBlock");
    QTest::addColumn<ChangeKind>("Change");
    QTest::addColumn<QString>("NewText");
    QTest::addColumn<Background>("Expected");
    QTest::addColumn<bool>("PassesSilent");
    QTest::addColumn<bool>("PassesValid");

    const QString None;
    QTest::newRow("new box") << None << true << Blocker::None << ChangeKind::None << None
                             << Background::RequiredEmpty << false << false;
    // Spaces count as something written: the text is not trimmed before the check.
    QTest::newRow("spaces only") << None << true << Blocker::None << ChangeKind::SetText << u"   "_s
                                 << Background::Window << true << true;
    QTest::newRow("text written") << None << true << Blocker::None << ChangeKind::SetText
                                  << u"Paris"_s << Background::Window << true << true;
    QTest::newRow("text cleared") << u"Paris"_s << true << Blocker::None << ChangeKind::SetText
                                  << None << Background::RequiredEmpty << false << false;
    // Once nothing is required, an empty box passes both checks and loses the required colour.
    QTest::newRow("required off, empty") << None << true << Blocker::None << ChangeKind::RequiredOff
                                         << None << Background::Window << true << true;
    QTest::newRow("required on, empty") << None << false << Blocker::None << ChangeKind::RequiredOn
                                        << None << Background::RequiredEmpty << false << false;
    QTest::newRow("SetEnabled(false)")
        << None << true << Blocker::None << ChangeKind::SetEnabledFalse << None
        << Background::ButtonFace << true << false;
    // Starts disabled, so that the step really changes the state and the required colour has to
    // come back.
    QTest::newRow("SetEnabled(true) again")
        << None << true << Blocker::BoxDisabled << ChangeKind::SetEnabledTrue << None
        << Background::RequiredEmpty << false << false;
    // The box is enabled already, so the call changes no state. It must still run the check,
    // because the colour painted over it has to go.
    QTest::newRow("SetEnabled(true) unchanged")
        << None << true << Blocker::None << ChangeKind::SetEnabledTrue << None
        << Background::RequiredEmpty << false << false;
    QTest::newRow("plain setEnabled(false)")
        << None << true << Blocker::None << ChangeKind::PlainDisable << None
        << Background::ButtonFace << true << false;
    // Disabled through SetEnabled but enabled through plain setEnabled, which shows that the two
    // ways can be mixed.
    QTest::newRow("plain setEnabled(true)")
        << None << true << Blocker::BoxDisabled << ChangeKind::PlainEnable << None
        << Background::RequiredEmpty << false << false;
    QTest::newRow("panel disabled") << None << true << Blocker::None << ChangeKind::PanelDisable
                                    << None << Background::ButtonFace << true << false;
    QTest::newRow("panel enabled again")
        << None << true << Blocker::PanelDisabled << ChangeKind::PanelEnable << None
        << Background::RequiredEmpty << false << false;
    // With text in it a disabled box passes Valid as well, yet it keeps the disabled colour, not
    // the window colour.
    QTest::newRow("disabled with text")
        << u"Paris"_s << true << Blocker::None << ChangeKind::SetEnabledFalse << None
        << Background::ButtonFace << true << true;
}

void TestRequiredlineedit::colourStates() {
    QFETCH(QString, StartText);
    QFETCH(bool, StartRequired);
    QFETCH(Blocker, StartBlock);
    QFETCH(ChangeKind, Change);
    QFETCH(QString, NewText);
    QFETCH(Background, Expected);
    QFETCH(bool, PassesSilent);
    QFETCH(bool, PassesValid);

    RecordingMessageSink Sink;
    Fixture F;
    // A row without a step must see the untouched box. Any of the calls below could run a check
    // and set the colour that the constructor should have set.
    if (Change != ChangeKind::None) {
        F.Box->SetText(StartText);
        F.Box->SetRequired(StartRequired);
        F.Block(StartBlock);
        // Painted over as other code may do, so that only the step's own check
        // can bring the expected colour.
        SetEditBackground(F.Box, Qt::blue);
    }
    switch (Change) {
    case ChangeKind::None:
        break;
    case ChangeKind::SetText:
        F.Box->SetText(NewText);
        break;
    case ChangeKind::RequiredOff:
        F.Box->SetRequired(false);
        break;
    case ChangeKind::RequiredOn:
        F.Box->SetRequired(true);
        break;
    case ChangeKind::SetEnabledFalse:
        F.Box->SetEnabled(false);
        break;
    case ChangeKind::SetEnabledTrue:
        F.Box->SetEnabled(true);
        break;
    case ChangeKind::PlainDisable:
        F.Box->setEnabled(false);
        break;
    case ChangeKind::PlainEnable:
        F.Box->setEnabled(true);
        break;
    case ChangeKind::PanelDisable:
        F.Panel->setEnabled(false);
        break;
    case ChangeKind::PanelEnable:
        F.Panel->setEnabled(true);
        break;
    }
    // Compared before ValidNoMess is called, so that call cannot be what brought the colour. The
    // second comparison shows that the silent check leaves the colour right.
    QCOMPARE(EditBackground(F.Box), ColorOf(Expected));

    QCOMPARE(F.Box->ValidNoMess(), PassesSilent);
    QCOMPARE(EditBackground(F.Box), ColorOf(Expected));
    QVERIFY(Sink.Entries.isEmpty());

    // Comes last because a failing Valid sends a message and can move the focus into the box,
    // which changes its colour. A failure adds exactly one entry, a pass adds none and leaves the
    // focus in Start.
    QCOMPARE(F.Box->Valid(), PassesValid);
    QCOMPARE(Sink.Entries.size(), PassesValid ? 0 : 1);
    if (PassesValid)
        QVERIFY(F.Start->hasFocus());
}

// Walks the focus through the boxes as a user would. The box under the cursor has the window
// colour, and an empty required box gets its own colour back once it is left.
void TestRequiredlineedit::enterAndLeave() {
    Fixture F;
    QCOMPARE(EditBackground(F.Box), RequiredEmptyColor());

    QTest::keyClick(F.Start, Qt::Key_Tab);
    QVERIFY(F.Box->hasFocus());
    QCOMPARE(EditBackground(F.Box), WindowColor());

    // Typing is not checked on the way; leaving is.
    QTest::keyClicks(F.Box, u"ab"_s);
    QTest::keyClick(F.Box, Qt::Key_Backspace);
    // The second Backspace removes the last of the two letters. The box is empty now but keeps the
    // window colour, because the cursor is still in it.
    QTest::keyClick(F.Box, Qt::Key_Backspace);
    QCOMPARE(EditBackground(F.Box), WindowColor());

    // One Tab does two things: Box is left and checked, and Next is entered and takes the window
    // colour.
    QTest::keyClick(F.Box, Qt::Key_Tab);
    QVERIFY(F.Next->hasFocus());
    QCOMPARE(EditBackground(F.Box), RequiredEmptyColor());
    QCOMPARE(EditBackground(F.Next), WindowColor());

    // Entering by mouse has the same effect on the colours as entering by Tab.
    QTest::mouseClick(F.Box, Qt::LeftButton);
    QVERIFY(F.Box->hasFocus());
    QCOMPARE(EditBackground(F.Box), WindowColor());
    QCOMPARE(EditBackground(F.Next), RequiredEmptyColor());
}

void TestRequiredlineedit::leavingTheWindowKeepsTheEntryColour() {
    // A message box or another program taking the activation does not take the
    // user out of the box: it keeps the colour and the selection of an entry.
    Fixture F;
    F.Box->SetText(u"Paris"_s);
    F.Box->SetText(QString());
    // The box is empty at this point and shows the required colour, so the window colour checked
    // next can only come from the entry.
    F.Box->setFocus(Qt::TabFocusReason);
    QCOMPARE(EditBackground(F.Box), WindowColor());

    QWidget Other;
    Other.show();
    Other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Other));
    // The focus is really gone, yet the colour stays. The box therefore has to tell a change of
    // window from a move to another box.
    QVERIFY(!F.Box->hasFocus());
    QCOMPARE(EditBackground(F.Box), WindowColor());

    // Qt remembers which widget had the focus in a window and gives it back on activation, so no
    // setFocus is needed here.
    F.Window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&F.Window));
    QVERIFY(F.Box->hasFocus());
    QCOMPARE(EditBackground(F.Box), WindowColor());
}

// Moves by keyboard or by program select the whole text, so that typing replaces it. A mouse click
// does not, and neither does a focus that merely returns after a change of window or a closed
// popup, since that would disturb the place the user had.
void TestRequiredlineedit::selectAllOnEntry_data() {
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

void TestRequiredlineedit::selectAllOnEntry() {
    QFETCH(Qt::FocusReason, Reason);
    QFETCH(bool, SelectsAll);

    Fixture F;
    F.Box->SetText(u"Le Monde diplomatique"_s);
    // Leaves the cursor inside the text with nothing selected, so a selection found later was made
    // by the entry. Passing the reason to setFocus plays each kind of entry without real mouse or
    // window events.
    F.Box->setCursorPosition(3);
    F.Box->setFocus(Reason);
    QVERIFY(F.Box->hasFocus());
    QCOMPARE(F.Box->selectedText(), SelectsAll ? F.Box->text() : QString());
}

// The message promises the cursor only when the box can take it. The other rows get the short
// form, and the focus stays in Start.
void TestRequiredlineedit::validReports_data() {
    QTest::addColumn<Blocker>("How");
    QTest::addColumn<QString>("Message");
    QTest::addColumn<bool>("TakesFocus");
    QTest::addColumn<Background>("ColourAfter");

    const QString Long = u"Input (where cursor will situate) needs something written"_s;
    const QString Short = u"Input needs something written"_s;
    // The enabled box shows the window colour because it now holds the cursor.
    QTest::newRow("enabled") << Blocker::None << Long << true << Background::Window;
    QTest::newRow("disabled") << Blocker::BoxDisabled << Short << false << Background::ButtonFace;
    QTest::newRow("panel disabled")
        << Blocker::PanelDisabled << Short << false << Background::ButtonFace;
    // Hiding does not disable the box, so it keeps the required colour although it cannot take the
    // focus.
    QTest::newRow("hidden") << Blocker::BoxHidden << Short << false << Background::RequiredEmpty;
}

void TestRequiredlineedit::validReports() {
    QFETCH(Blocker, How);
    QFETCH(QString, Message);
    QFETCH(bool, TakesFocus);
    QFETCH(Background, ColourAfter);

    RecordingMessageSink Sink;
    Fixture F;
    F.Block(How);

    QVERIFY(!F.Box->Valid());
    // A failed QCOMPARE leaves the test method, so the at(0) calls below are not reached with an
    // empty list.
    QCOMPARE(Sink.Entries.size(), 1);
    QCOMPARE(Sink.Entries.at(0).Kind, MsgDlgType::mtError);
    QCOMPARE(Sink.Entries.at(0).Text, Message);
    QCOMPARE(F.Box->hasFocus(), TakesFocus);
    QCOMPARE(F.Start->hasFocus(), !TakesFocus);
    QCOMPARE(EditBackground(F.Box), ColorOf(ColourAfter));
}

// Captions are written as for labels, where a single ampersand marks the accelerator and a doubled
// one stands for itself. "&Work && journal" is therefore reported as "Work & journal".
void TestRequiredlineedit::validLNamesCaption_data() {
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<Blocker>("How");
    QTest::addColumn<QString>("Message");
    QTest::addColumn<bool>("TakesFocus");

    QTest::newRow("accelerator") << u"&Title"_s << Blocker::None
                                 << u"Input 'Title' needs something written"_s << true;
    QTest::newRow("doubled ampersand")
        << u"&Work && journal"_s << Blocker::None
        << u"Input 'Work & journal' needs something written"_s << true;
    // The caption already says where; no shorter form exists.
    QTest::newRow("disabled") << u"&Title"_s << Blocker::BoxDisabled
                              << u"Input 'Title' needs something written"_s << false;
}

void TestRequiredlineedit::validLNamesCaption() {
    QFETCH(QString, Caption);
    QFETCH(Blocker, How);
    QFETCH(QString, Message);
    QFETCH(bool, TakesFocus);

    RecordingMessageSink Sink;
    Fixture F;
    F.Block(How);

    QVERIFY(!F.Box->ValidL(Caption));
    QCOMPARE(Sink.Entries.size(), 1);
    QCOMPARE(Sink.Entries.at(0).Kind, MsgDlgType::mtError);
    QCOMPARE(Sink.Entries.at(0).Text, Message);
    QCOMPARE(F.Box->hasFocus(), TakesFocus);

    // With text the same call passes in every row, the disabled one included, and the count stays
    // at 1 because a pass sends nothing.
    F.Box->SetText(u"x"_s);
    QVERIFY(F.Box->ValidL(Caption));
    QCOMPARE(Sink.Entries.size(), 1);
}

void TestRequiredlineedit::baseBoxReportsToo() {
    // A box built from the base class gets no validator from its constructor.
    RecordingMessageSink Sink;
    QWidget Window;
    auto* Box = new RequiredLineEdit(&Window);
    Window.show();
    QVERIFY(QTest::qWaitForWindowActive(&Window));

    QVERIFY(!Box->Valid());
    // Each failing call reports anew, so the entries add up in the order of the calls: first the
    // general text from Valid, then the one with the caption.
    QVERIFY(!Box->ValidL(u"&URL"_s));
    QCOMPARE(Sink.Entries.size(), 2);
    QCOMPARE(Sink.Entries.at(0).Text,
             u"Input (where cursor will situate) needs something written"_s);
    QCOMPARE(Sink.Entries.at(1).Text, u"Input 'URL' needs something written"_s);
}

// Follows the signal count through three calls: 1 after the first text, still 1 after the same
// text again, 2 after clearing.
void TestRequiredlineedit::setTextChecksAndSignals() {
    Fixture F;
    QSignalSpy Changed(F.Box, &QLineEdit::textChanged);

    F.Box->SetText(u"Smith"_s);
    QCOMPARE(Changed.size(), 1);
    // The first index picks the signal, the second its argument, which is the new text.
    QCOMPARE(Changed.at(0).at(0).toString(), u"Smith"_s);
    QCOMPARE(EditBackground(F.Box), WindowColor());

    // The same text again: nothing changed to report, but the check still runs.
    SetEditBackground(F.Box, Qt::blue);
    F.Box->SetText(u"Smith"_s);
    QCOMPARE(Changed.size(), 1);
    QCOMPARE(EditBackground(F.Box), WindowColor());

    F.Box->SetText(QString());
    QCOMPARE(Changed.size(), 2);
    QCOMPARE(EditBackground(F.Box), RequiredEmptyColor());
}

void TestRequiredlineedit::colourIsPainted_data() {
    QTest::addColumn<bool>("Enabled");
    QTest::addColumn<bool>("Frame");
    QTest::addColumn<Background>("Expected");
    QTest::newRow("required empty") << true << true << Background::RequiredEmpty;
    QTest::newRow("disabled") << false << true << Background::ButtonFace;
    QTest::newRow("frameless, required empty") << true << false << Background::RequiredEmpty;
}

// Reads pixels from a picture of the box, because a colour that is set but not drawn would satisfy
// EditBackground alone.
void TestRequiredlineedit::colourIsPainted() {
    QFETCH(bool, Enabled);
    QFETCH(bool, Frame);
    QFETCH(Background, Expected);

    Fixture F;
    F.Box->setFrame(Frame);
    F.Box->SetEnabled(Enabled);
    const QImage Image = F.Box->grab().toImage();
    // Away from the frame's edge, and the whole area when there is no frame.
    const int Inset = Frame ? 4 : 0;
    // Takes a point near the top left, the middle, and one near the bottom right. For a picture of
    // 200 by 24 with a frame these are (4,4), (100,12) and (195,19). The box is empty and without
    // the focus, so neither text nor cursor lies on them.
    for (const QPoint& At : {QPoint(Inset, Inset), QPoint(Image.width() / 2, Image.height() / 2),
                             QPoint(Image.width() - 1 - Inset, Image.height() - 1 - Inset)})
        QCOMPARE(Image.pixelColor(At).rgb(), ColorOf(Expected).rgb());
}

// Answer is what the sink gives back in place of a user. For the question only mrYes counts as
// yes, so closing it with mrCancel has the same result as mrNo. The question is sent as a warning.
void TestRequiredlineedit::validatorMessages_data() {
    QTest::addColumn<MessengerCall>("Call");
    QTest::addColumn<int>("Answer");
    QTest::addColumn<MsgDlgType>("Kind");
    QTest::addColumn<bool>("Result");
    QTest::newRow("info") << MessengerCall::Info << int(mrOk) << MsgDlgType::mtInformation << true;
    QTest::newRow("warning") << MessengerCall::Warning << int(mrOk) << MsgDlgType::mtWarning
                             << true;
    QTest::newRow("error") << MessengerCall::Error << int(mrOk) << MsgDlgType::mtError << true;
    QTest::newRow("yes") << MessengerCall::YesNo << int(mrYes) << MsgDlgType::mtWarning << true;
    QTest::newRow("no") << MessengerCall::YesNo << int(mrNo) << MsgDlgType::mtWarning << false;
    QTest::newRow("closed") << MessengerCall::YesNo << int(mrCancel) << MsgDlgType::mtWarning
                            << false;
}

void TestRequiredlineedit::validatorMessages() {
    QFETCH(MessengerCall, Call);
    QFETCH(int, Answer);
    QFETCH(MsgDlgType, Kind);
    QFETCH(bool, Result);

    RecordingMessageSink Sink;
    Sink.Answers = {Answer};
    QLineEdit Edit;
    InputMessenger VM;
    const QString Msg = u"Überschreiben?"_s;
    // Only the YesNo call overwrites this. The other rows expect true, so for them the comparison
    // of Got always holds and the checks of the entry do the work.
    bool Got = true;
    switch (Call) {
    case MessengerCall::Info:
        VM.MessBoxInfo(Msg, Edit.font());
        break;
    case MessengerCall::Warning:
        VM.MessBoxWarning(Msg, Edit.font());
        break;
    case MessengerCall::Error:
        VM.MessBoxError(Msg, Edit.font());
        break;
    case MessengerCall::YesNo:
        Got = VM.MessBoxYesNo(Msg, Edit.font());
        break;
    }
    QCOMPARE(Got, Result);
    QCOMPARE(Sink.Entries.size(), 1);
    QCOMPARE(Sink.Entries.at(0).Kind, Kind);
    QCOMPARE(Sink.Entries.at(0).Text, Msg);
}

// Supplies a main function that creates the QApplication the widgets need. The include after it
// brings in the moc code for the class, which is required because Q_OBJECT stands in a .cpp file.
QTEST_MAIN(TestRequiredlineedit)
#include "tst_requiredlineedit.moc"
