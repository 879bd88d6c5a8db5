// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>

class QMenu;
class QMenuBar;
class QTabWidget;
class QWidget;

// Keyboard mnemonics (Alt+letter) chosen from the texts themselves, so that the
// captions of every interface language get them without marks in the catalogues.
// One set is one scope: the texts that can be reached by Alt+letter at the same
// time. A letter is given to one text of the scope where it can; a text that
// finds none free takes its first letter and shares it (the key then moves
// between the controls in turn).
class MnemonicSet {
public:
    // Takes Letter in this scope (letter case does not count).
    void Reserve(QChar Letter);
    void ReserveAll(const MnemonicSet& Other);
    // Text with "&" before the letter it gets: the first free letter that starts a
    // word, else any free letter. A literal "&" is doubled. Text that already has
    // a mnemonic keeps it, and its letter is taken.
    QString Mark(const QString& Text);

    bool Has(QChar Letter) const { return FUsed.contains(Letter.toLower()); }

    // The mnemonic letter of Text ("&File" -> 'f'), or a null character.
    static QChar LetterOf(const QString& Text);
    // Text as shown: single "&" marks taken out, "&&" made "&".
    static QString Strip(const QString& Text);

    // Marks the titles of Bar's menus, and each menu's entries as a scope of its
    // own (submenus included).
    void MarkMenuBar(QMenuBar* Bar);
    static void MarkMenu(QMenu* Menu);
    // Marks the tab titles of Tabs.
    void MarkTabs(QTabWidget* Tabs);
    // Marks, in creation order, the captions under Root that name a control (a
    // label with a buddy) and the buttons and check boxes with a text. Stops at
    // the widgets of Skip (nested scopes marked on their own).
    void MarkWidgets(QWidget* Root, const QSet<QWidget*>& Skip = {});

private:
    QSet<QChar> FUsed;
};
