// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/MessageForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <memory>

#include "base/Translation.h"
#include "text/TextUtil.h"

namespace {

struct ButtonInfo {
    MsgDlgBtn Button;
    const char* Caption;
    const char* Name; // object name: "B_" + the words of the caption run together
    ModalResult Result;
};

// Left-to-right order of the row. Close is never offered.
constexpr ButtonInfo ButtonInfos[] = {
    {mbYes, N_("Yes"), "B_Yes", mrYes},
    {mbNo, N_("No"), "B_No", mrNo},
    {mbOK, N_("OK"), "B_OK", mrOk},
    {mbCancel, N_("Cancel"), "B_Cancel", mrCancel},
    {mbAbort, N_("Abort"), "B_Abort", mrAbort},
    {mbRetry, N_("Retry"), "B_Retry", mrRetry},
    {mbIgnore, N_("Ignore"), "B_Ignore", mrIgnore},
    {mbAll, N_("All"), "B_All", mrAll},
    {mbNoToAll, N_("No to All"), "B_NoToAll", mrNoToAll},
    {mbYesToAll, N_("Yes to All"), "B_YesToAll", mrYesToAll},
    {mbHelp, N_("Help"), "B_Help", mrHelp},
};

// N * Value / Denominator rounded to the nearest integer (halves away from zero).
int MulDiv(int N, int Value, int Denominator) {
    const long long Product = static_cast<long long>(N) * Value;
    const long long Half = Denominator / 2;
    return static_cast<int>(Product >= 0 ? (Product + Half) / Denominator
                                         : (Product - Half) / Denominator);
}

QString KindTitle(MsgDlgType Kind) {
    switch (Kind) {
    case MsgDlgType::mtWarning:
        return tr_("Warning");
    case MsgDlgType::mtError:
        return tr_("Error");
    case MsgDlgType::mtInformation:
        return tr_("Information");
    case MsgDlgType::mtConfirmation:
        return tr_("Confirm");
    case MsgDlgType::mtCustom:
        break;
    }
    return QGuiApplication::applicationDisplayName();
}

// The style's standard icon for the kind; none for the custom kind.
bool KindIcon(MsgDlgType Kind, QStyle::StandardPixmap& Icon) {
    switch (Kind) {
    case MsgDlgType::mtWarning:
        Icon = QStyle::SP_MessageBoxWarning;
        return true;
    case MsgDlgType::mtError:
        Icon = QStyle::SP_MessageBoxCritical;
        return true;
    case MsgDlgType::mtInformation:
        Icon = QStyle::SP_MessageBoxInformation;
        return true;
    case MsgDlgType::mtConfirmation:
        Icon = QStyle::SP_MessageBoxQuestion;
        return true;
    case MsgDlgType::mtCustom:
        break;
    }
    return false;
}

// Windows line ends would give empty lines in a text box and stray spaces in a
// label: every line end becomes one "\n".
QString NormalizeLineEnds(QString Text) {
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Text;
}

QRect ScreenGeometry() {
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        return Screen->geometry();
    return QRect(0, 0, 1024, 768);
}

QRect AvailableGeometry() {
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        return Screen->availableGeometry();
    return ScreenGeometry();
}

} // namespace

MessageForm::MessageForm(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {}

void MessageForm::done(int Result) {
    // The close box and reject() report Rejected, which is Cancel here.
    if (Result == QDialog::Rejected)
        Result = mrCancel;
    if (Result != mrOk && Result != mrYes && Result != mrNo &&
        !AskYesNoF(tr_("Do you want cancel?"), font(), true))
        return;
    QDialog::done(Result);
}

void MessageForm::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        if (FEscapeButton)
            FEscapeButton->click();
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

MessageForm* CreateMessageForm(const QString& Msg, const QFont& Font, bool ShowIcon,
                               MsgDlgType Kind, MsgDlgButtons Buttons, bool UseMemo) {
    auto* Form = new MessageForm(nullptr);
    Form->setFont(Font);
    Form->setWindowTitle(KindTitle(Kind));
    const bool RightToLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    Form->setLayoutDirection(QGuiApplication::layoutDirection());

    // Every size follows the font: cx is the average letter width, cy the line height.
    const QFontMetrics Metrics(Font);
    const int cx = Metrics.horizontalAdvance(
                       QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                   52;
    const int cy = Metrics.height();
    const int HorzMargin = MulDiv(8, cx, 4);
    const int VertMargin = MulDiv(8, cy, 8);
    const int HorzSpacing = MulDiv(10, cx, 4);
    const int VertSpacing = MulDiv(10, cy, 8);
    int ButtonWidth = MulDiv(50, cx, 4);
    const int ButtonHeight = MulDiv(14, cy, 8);
    const int ButtonSpacing = MulDiv(4, cx, 4);

    int ButtonCount = 0;
    for (const ButtonInfo& Info : ButtonInfos) {
        if (!(Buttons & Info.Button))
            continue;
        ++ButtonCount;
        ButtonWidth = qMax(ButtonWidth, Metrics.horizontalAdvance(tr_(Info.Caption)) + 8);
    }

    // Text area: word-wrapped within half the screen width.
    const int MaxTextWidth = ScreenGeometry().width() / 2;
    // A text of megabytes would take long to lay out: it is shown cut, the
    // copyable memo to more than the label.
    const QString Text =
        NormalizeLineEnds(UseMemo ? ShortForMessage(Msg, 2000, 1000, 20000) : ShortForMessage(Msg));
    const int WrapFlags = Qt::TextWordWrap | Qt::TextExpandTabs;
    QRect TextRect = Metrics.boundingRect(QRect(0, 0, MaxTextWidth, 0), WrapFlags, Text);
    int TextWidth = TextRect.width();
    int TextHeight = TextRect.height();
    if (UseMemo) {
        // A word longer than the line would widen the box past half the screen;
        // the box wraps it anywhere instead.
        if (TextWidth > MaxTextWidth) {
            TextWidth = MaxTextWidth;
            TextHeight = Metrics
                             .boundingRect(QRect(0, 0, MaxTextWidth, 0),
                                           Qt::TextWrapAnywhere | Qt::TextExpandTabs, Text)
                             .height();
        }
        TextWidth += 16;
        TextHeight = qRound(TextHeight * 1.1) + 4;
    }

    QStyle::StandardPixmap IconKind{};
    const bool HasIcon = ShowIcon && KindIcon(Kind, IconKind);
    const int IconTextWidth = (HasIcon ? 32 + HorzSpacing : 0) + TextWidth;
    int IconTextHeight = HasIcon ? qMax(32, TextHeight) : TextHeight;
    const int ButtonGroupWidth =
        ButtonCount > 0 ? ButtonCount * ButtonWidth + (ButtonCount - 1) * ButtonSpacing : 0;

    const int ClientWidth = qMax(IconTextWidth, ButtonGroupWidth) + 2 * HorzMargin;
    int ClientHeight = IconTextHeight + ButtonHeight + VertSpacing + 2 * VertMargin;
    // A very long text in the box must not push the buttons off the screen: the
    // box scrolls instead.
    const int MaxClientHeight = AvailableGeometry().height() - 2 * cy;
    bool MemoScrolls = false;
    if (UseMemo && ClientHeight > MaxClientHeight && MaxClientHeight > 0) {
        MemoScrolls = true;
        const int Excess = ClientHeight - MaxClientHeight;
        TextHeight = qMax(cy + 4, TextHeight - Excess);
        IconTextHeight = HasIcon ? qMax(32, TextHeight) : TextHeight;
        ClientHeight = IconTextHeight + ButtonHeight + VertSpacing + 2 * VertMargin;
    }

    // Right-to-left reading mirrors the text's place, and the icon's with it, or
    // the text would cover the icon.
    auto Mirrored = [&](int Left, int Width) {
        return RightToLeft ? ClientWidth - Left - Width : Left;
    };

    if (HasIcon) {
        auto* Image = new QLabel(Form);
        Image->setObjectName(QStringLiteral("MessageIcon"));
        Image->setPixmap(Form->style()->standardIcon(IconKind, nullptr, Form).pixmap(32, 32));
        Image->setGeometry(Mirrored(HorzMargin, 32), VertMargin, 32, 32);
    }

    const int TextLeft = Mirrored(HorzMargin + IconTextWidth - TextWidth, TextWidth);
    QWidget* Message = nullptr;
    if (UseMemo) {
        auto* Memo = new QPlainTextEdit(Form);
        Memo->setReadOnly(true);
        Memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        Memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The box is sized to its text, so a scroll bar would only narrow the lines
        // and make them wrap; it has one only when the screen cut it short.
        Memo->setVerticalScrollBarPolicy(MemoScrolls ? Qt::ScrollBarAsNeeded
                                                     : Qt::ScrollBarAlwaysOff);
        // Margins and frame must fit in the 16 extra pixels of width and the extra
        // tenth of height, or the box would scroll a text that fits.
        Memo->document()->setDocumentMargin(1);
        QPalette Palette = Memo->palette();
        Palette.setColor(QPalette::Base, Form->palette().color(QPalette::Window));
        Memo->setPalette(Palette);
        // Sized before the text comes, so that the first layout already has the
        // final width and no scroll bar sticks from a narrower one.
        Memo->setGeometry(TextLeft, VertMargin, TextWidth, TextHeight);
        Memo->setPlainText(Text);
        Message = Memo;
    } else {
        auto* Label = new QLabel(Form);
        Label->setTextFormat(Qt::PlainText); // field text such as "<ref>" is not markup
        Label->setWordWrap(true);
        Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Label->setText(Text);
        Message = Label;
    }
    Message->setObjectName(QStringLiteral("MessageText"));
    Message->setGeometry(TextLeft, VertMargin, TextWidth, TextHeight);

    QPushButton* DefaultButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* YesButton = nullptr;
    QPushButton* NoButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* RetryButton = nullptr;
    int X = (ClientWidth - ButtonGroupWidth) / 2;
    const int Y = IconTextHeight + VertMargin + VertSpacing;
    for (const ButtonInfo& Info : ButtonInfos) {
        if (!(Buttons & Info.Button))
            continue;
        const QString Caption = tr_(Info.Caption);
        auto* Button = new QPushButton(Caption, Form);
        Button->setObjectName(QLatin1String(Info.Name));
        Button->setGeometry(X, Y, ButtonWidth, ButtonHeight);
        X += ButtonWidth + ButtonSpacing;
        const int Result = Info.Result;
        QObject::connect(Button, &QPushButton::clicked, Form,
                         [Form, Result] { Form->done(Result); });
        switch (Info.Button) {
        case mbOK:
            OkButton = Button;
            break;
        case mbYes:
            YesButton = Button;
            break;
        case mbNo:
            NoButton = Button;
            break;
        case mbCancel:
            CancelButton = Button;
            break;
        case mbRetry:
            RetryButton = Button;
            break;
        default:
            break;
        }
    }
    DefaultButton = OkButton ? OkButton : YesButton ? YesButton : RetryButton;
    if (DefaultButton) {
        DefaultButton->setDefault(true);
        DefaultButton->setFocus();
    }
    Form->FEscapeButton = CancelButton ? CancelButton : NoButton ? NoButton : OkButton;

    Form->setFixedSize(ClientWidth, ClientHeight);
    const QRect Screen = AvailableGeometry();
    Form->move(Screen.x() + (Screen.width() - ClientWidth) / 2,
               Screen.y() + (Screen.height() - ClientHeight) / 2);
    return Form;
}

int MessageFDlg(const QString& Msg, const QFont& Font, bool ShowIcon, MsgDlgType Kind,
                MsgDlgButtons Buttons, int HelpContext, bool UseMemo) {
    return CurrentMessageSink().MessageFDlg(Msg, QVariant::fromValue(Font), ShowIcon, Kind, Buttons,
                                            HelpContext, UseMemo);
}

void MessWarningF(const QString& Msg, const QFont& Font, bool ShowIcon, bool UseMemo) {
    MessageFDlg(Msg, Font, ShowIcon, MsgDlgType::mtWarning, mbOK, 0, UseMemo);
}

void MessErrorF(const QString& Msg, const QFont& Font, bool ShowIcon, bool UseMemo) {
    MessageFDlg(Msg, Font, ShowIcon, MsgDlgType::mtError, mbOK, 0, UseMemo);
}

bool AskYesNoF(const QString& Msg, const QFont& Font, bool ShowIcon) {
    return MessageFDlg(Msg, Font, ShowIcon, MsgDlgType::mtConfirmation, mbYes | mbNo, 0, false) ==
           mrYes;
}

bool WarnYesNoF(const QString& Msg, const QFont& Font, bool ShowIcon) {
    return MessageFDlg(Msg, Font, ShowIcon, MsgDlgType::mtWarning, mbYes | mbNo, 0, false) == mrYes;
}
