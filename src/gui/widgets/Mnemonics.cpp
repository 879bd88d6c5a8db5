// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Picks Alt+letter keys by testing each caption against the letters already taken in FUsed, which
// are stored and compared in lower case. The methods that walk menus, tabs and widgets pass their
// captions through Mark, which returns the marked text and records its letter, so earlier captions
// get first choice. Letters to be kept free must therefore be reserved before anything is marked.
// A menu's entries use a fresh set, while bar titles, tabs and widgets draw on the set they are
// called on.
bool CanBeMnemonic(QChar C) {
    return C.isLetterOrNumber();
}

} // namespace

void MnemonicSet::Reserve(QChar Letter) {
    if (!Letter.isNull())
        FUsed.insert(Letter.toLower());
}

void MnemonicSet::ReserveAll(const MnemonicSet& Other) {
    FUsed.unite(Other.FUsed);
}

QChar MnemonicSet::LetterOf(const QString& Text) {
    for (qsizetype I = 0; I + 1 < Text.size(); ++I) {
        if (Text.at(I) != u'&')
            continue;
        // Step over the whole pair, so that "R&&&D" gives 'd'. A lone "&" at the end marks
        // nothing.
        if (Text.at(I + 1) == u'&') {
            ++I;
            continue;
        }
        return Text.at(I + 1).toLower();
    }
    return {};
}

QString MnemonicSet::Strip(const QString& Text) {
    QString Plain;
    Plain.reserve(Text.size());
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (Text.at(I) == u'&' && I + 1 < Text.size())
            ++I;
        Plain += Text.at(I);
    }
    return Plain;
}

QString MnemonicSet::Mark(const QString& Text) {
    const QChar Own = LetterOf(Text);
    if (!Own.isNull()) {
        Reserve(Own);
        return Text;
    }
    qsizetype Chosen = -1;
    // Word starts first, then any letter; the first letter when all are taken.
    for (int Pass = 0; Pass < 2 && Chosen < 0; ++Pass) {
        // With 's' taken, "Save as" becomes "Save &as" in the first pass; with 'a' taken too, the
        // second gives "Sa&ve as".
        for (qsizetype I = 0; I < Text.size(); ++I) {
            const QChar C = Text.at(I);
            if (!CanBeMnemonic(C) || FUsed.contains(C.toLower()))
                continue;
            const bool WordStart = I == 0 || !Text.at(I - 1).isLetterOrNumber();
            if (Pass == 1 || WordStart) {
                Chosen = I;
                break;
            }
        }
    }
    // Without any letter or digit Chosen stays -1, and the text gets no mark and reserves nothing.
    if (Chosen < 0) {
        for (qsizetype I = 0; I < Text.size() && Chosen < 0; ++I)
            if (CanBeMnemonic(Text.at(I)))
                Chosen = I;
    }
    QString Marked;
    Marked.reserve(Text.size() + 2);
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (I == Chosen)
            Marked += u'&';
        Marked += Text.at(I);
        if (Text.at(I) == u'&')
            Marked += u'&';
    }
    if (Chosen >= 0)
        Reserve(Text.at(Chosen));
    return Marked;
}

void MnemonicSet::MarkMenu(QMenu* Menu) {
    MnemonicSet Entries;
    for (QAction* A : Menu->actions()) {
        if (A->isSeparator())
            continue;
        A->setText(Entries.Mark(A->text()));
        if (QMenu* Sub = A->menu())
            MarkMenu(Sub);
    }
}

void MnemonicSet::MarkMenuBar(QMenuBar* Bar) {
    for (QAction* A : Bar->actions()) {
        A->setText(Mark(A->text()));
        if (QMenu* Menu = A->menu())
            MarkMenu(Menu);
    }
}

void MnemonicSet::MarkTabs(QTabWidget* Tabs) {
    for (int I = 0; I < Tabs->count(); ++I)
        Tabs->setTabText(I, Mark(Tabs->tabText(I)));
}

void MnemonicSet::MarkWidgets(QWidget* Root, const QSet<QWidget*>& Skip) {
    for (QObject* Child : Root->children()) {
        auto* W = qobject_cast<QWidget*>(Child);
        // Skipping a widget leaves out its whole subtree. A child window is its own Alt+letter
        // scope.
        if (!W || W->isWindow() || Skip.contains(W))
            continue;
        if (auto* Label = qobject_cast<QLabel*>(W)) {
            // In rich text "&" starts an entity, so a mark would damage the markup.
            if (Label->buddy() && Label->textFormat() != Qt::RichText && !Label->text().isEmpty())
                Label->setText(Mark(Label->text()));
        } else if (auto* Button = qobject_cast<QAbstractButton*>(W)) {
            auto* Tool = qobject_cast<QToolButton*>(W);
            // An icon-only button doesn't show its text, so a letter would be spent unseen.
            const bool IconOnly = Tool && Tool->toolButtonStyle() == Qt::ToolButtonIconOnly;
            if (!Button->text().isEmpty() && !IconOnly)
                Button->setText(Mark(Button->text()));
        }
        // Depth first: this widget's descendants take letters before its later siblings.
        MarkWidgets(W, Skip);
    }
}
