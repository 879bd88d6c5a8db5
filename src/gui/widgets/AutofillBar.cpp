// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/AutofillBar.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "base/Translation.h"

using namespace Qt::StringLiterals;

// Builds and runs a one-line lookup bar that turns the user's input into signals and leaves the
// lookup itself to whoever is connected. Fill and plain Return both end in RequestFill, which
// emits FillRequested with the trimmed text; Cancel, or Escape while busy, emits CancelRequested.
// Neither signal changes the bar's own state: FBusy follows SetBusy alone, so the receiver has to
// call it when a lookup starts and ends. SetBusy(true) wipes the status line, so a message for the
// running lookup must be shown after it.
AutofillBar::AutofillBar(QWidget* Parent) : QWidget(Parent) {
    L_Autofill = new QLabel(tr_("Autofill"), this);
    L_Autofill->setObjectName(u"L_Autofill"_s);
    E_Autofill = new QLineEdit(this);
    E_Autofill->setObjectName(u"E_Autofill"_s);
    E_Autofill->setPlaceholderText(tr_("DOI, ISBN, PMID or web address"));
    E_Autofill->setToolTip(tr_("Fill the citation from a DOI, an ISBN, a PubMed id or a web "
                               "address; what is sent where is in the help"));
    E_Autofill->setAccessibleName(E_Autofill->placeholderText());
    E_Autofill->setAccessibleDescription(E_Autofill->toolTip());
    E_Autofill->setClearButtonEnabled(true);
    // The clear button shows only an icon: its tooltip names it.
    if (auto* Clear = E_Autofill->findChild<QAction*>(u"_q_qlineeditclearaction"_s))
        Clear->setToolTip(tr_("Empty the box"));
    E_Autofill->installEventFilter(this);
    L_Autofill->setBuddy(E_Autofill);
    B_Fill = new QPushButton(tr_("Fill"), this);
    B_Fill->setObjectName(u"B_Fill"_s);
    B_Fill->setToolTip(tr_("Look the identifier up and fill the citation"));
    // In a dialog a push button is an auto-default one unless told otherwise, and could then
    // answer a Return meant for another control.
    B_Fill->setAutoDefault(false);
    PB_Busy = new QProgressBar(this);
    PB_Busy->setObjectName(u"PB_Busy"_s);
    PB_Busy->setRange(0, 0); // moving: how long it takes is not known
    PB_Busy->setTextVisible(false);
    // Ten letter widths, so the bar's limit grows with the font.
    PB_Busy->setMaximumWidth(E_Autofill->fontMetrics().horizontalAdvance(u"x"_s) * 10);
    PB_Busy->setAccessibleName(tr_("Looking up"));
    PB_Busy->setVisible(false);
    B_Cancel = new QPushButton(tr_("Cancel"), this);
    B_Cancel->setObjectName(u"B_Cancel"_s);
    B_Cancel->setAutoDefault(false);
    B_Cancel->setVisible(false);
    L_Status = new QLabel(this);
    L_Status->setObjectName(u"L_Status"_s);
    L_Status->setWordWrap(true);
    // Text with angle brackets is shown literally instead of being read as markup.
    L_Status->setTextFormat(Qt::PlainText);
    L_Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_Status->setVisible(false);

    // Fill and Cancel take turns in one place, so the box does not move.
    auto* Grid = new QGridLayout(this);
    Grid->setContentsMargins(6, 4, 6, 0);
    Grid->setHorizontalSpacing(6);
    Grid->setVerticalSpacing(2);
    Grid->addWidget(L_Autofill, 0, 0);
    Grid->addWidget(E_Autofill, 0, 1);
    Grid->addWidget(B_Fill, 0, 2);
    Grid->addWidget(PB_Busy, 0, 3);
    Grid->addWidget(B_Cancel, 0, 4);
    // Starts in the box's column and spans the four columns to the right end; while hidden it
    // takes no room.
    Grid->addWidget(L_Status, 1, 1, 1, 4);
    Grid->setColumnStretch(1, 1);

    connect(B_Fill, &QPushButton::clicked, this, &AutofillBar::RequestFill);
    connect(B_Cancel, &QPushButton::clicked, this, &AutofillBar::CancelRequested);
}

QString AutofillBar::Text() const {
    return E_Autofill->text().trimmed();
}

void AutofillBar::SetBusy(bool Busy) {
    FBusy = Busy;
    // Read before the buttons change, because hiding a focused widget makes Qt move the focus
    // elsewhere.
    const bool CancelHadFocus = B_Cancel->hasFocus();
    B_Fill->setVisible(!Busy);
    PB_Busy->setVisible(Busy);
    B_Cancel->setVisible(Busy);
    // A start clears the previous message; an end leaves the line alone, so a result may be shown
    // before or after SetBusy(false).
    if (Busy)
        ShowStatus({}, false);
    else if (CancelHadFocus)
        E_Autofill->setFocus();
}

void AutofillBar::ShowStatus(const QString& Text, bool Problem) {
    // Kept so that changeEvent can colour the same message again later.
    FProblem = Problem;
    L_Status->setText(Text);
    L_Status->setVisible(!Text.isEmpty());
    PaintStatus();
}

void AutofillBar::PaintStatus() {
    // A problem in a warning red readable on the palette's window colour,
    // light or dark. Set as the label's own style: a palette given to it is
    // replaced when the desktop's palette reaches the window.
    if (!FProblem) {
        L_Status->setStyleSheet(QString());
        return;
    }
    // Lightness runs from 0 to 255. A window colour of #202020 has 32, counts as dark and gets the
    // light red #ff826e; white has 255 and gets the deep red. The bar's own palette is asked,
    // which the label's style sheet does not touch.
    const bool Dark = palette().color(QPalette::Window).lightness() < 128;
    const QColor Red = Dark ? QColor(255, 130, 110) : QColor(176, 0, 32);
    L_Status->setStyleSheet(u"color: %1"_s.arg(Red.name()));
}

void AutofillBar::RequestFill() {
    // Fill is hidden during a lookup, but Return in the still editable box arrives here too and
    // must not start a second one.
    if (FBusy)
        return;
    const QString T = Text();
    if (T.isEmpty()) {
        ShowStatus(tr_("Type or paste a DOI, an ISBN, a PubMed id or a web address first."), true);
        E_Autofill->setFocus();
        return;
    }
    emit FillRequested(T);
}

bool AutofillBar::eventFilter(QObject* Watched, QEvent* Event) {
    // Return in the box fills; it never reaches the window's default button.
    if (Watched == E_Autofill && Event->type() == QEvent::KeyPress) {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        // Enter on the number pad carries KeypadModifier, which is masked out so that it counts as
        // plain; Shift+Return does not and goes on to the box.
        const bool Plain = (Key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (Plain && (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter)) {
            RequestFill();
            return true;
        }
        // Escape is taken only during a lookup; otherwise it travels on and keeps its usual
        // meaning in the window.
        if (Plain && Key->key() == Qt::Key_Escape && FBusy) {
            emit CancelRequested();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void AutofillBar::changeEvent(QEvent* Event) {
    // The red was picked for the old window colour, so a switch between light and dark needs a new
    // choice.
    if (Event->type() == QEvent::PaletteChange && !L_Status->text().isEmpty())
        PaintStatus();
    QWidget::changeEvent(Event);
}
