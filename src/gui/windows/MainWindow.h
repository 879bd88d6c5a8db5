// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <array>

#include "citation/CiteKind.h"
#include "widgets/Mnemonics.h"
#include "widgets/WindowPosition.h"
#include "windows/MenuWindow.h"

class AutofillBar;
class AutofillProcess;
struct AutofillReply;
struct ImportResult;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TemplateStore;
class CreatedPage;
class CitationFrame;

// The program's main window: the four citation tabs and the Created page, the
// bottom bar with the language, the reference-tag option and the commands, and
// the settings of the program, read at start and written once at exit. A
// citation page is built when it is first needed (shown, imported into, filled
// by autofill): a start builds only the page it opens on.
class MainWindow : public MenuWindow {
    Q_OBJECT

public:
    // Builds the window on the store and reads the settings.
    explicit MainWindow(TemplateStore& Store, QWidget* Parent = nullptr);
    // Writes the settings (position, language, options, Created page file).
    ~MainWindow() override;

    // The language index an interface language starts with.
    static int DefaultLanguageIndex(QLocale::Language Language);

    QTabWidget* Tabs;
    QWidget* TS_CiteWeb;
    QWidget* TS_CiteJournal;
    QWidget* TS_CiteBook;
    QWidget* TS_CiteNew;
    QWidget* TS_Created;
    CreatedPage* CreatedFrame;

    AutofillBar* P_Autofill;
    QWidget* P_Top;
    QLabel* L_Language;
    QComboBox* CB_Language;
    QCheckBox* CB_Ref;
    QLabel* L_Name;
    QLineEdit* E_Name;
    QPushButton* B_Create;
    QPushButton* B_Clear;
    QPushButton* B_Import;
    QPushButton* B_WikiHelp;
    QWidget* P_Preview;
    QLabel* L_Preview;
    QPlainTextEdit* E_Preview;

    QAction* MI_F_EditTemplate;
    QAction* MI_F_MinimizeAfterCopy;
    QAction* MI_F_ConvertArticle;
    QAction* MI_F_StayOnTop;
    QAction* MI_F_Sep1;
    // Keys of the bottom bar's commands: Ctrl+Return, Ctrl+I, Ctrl+L.
    QAction* A_Create;
    QAction* A_Import;
    QAction* A_Clear;

    WindowPosition PS_Main;

    // The citation page of Kind (a CiteKind with a form), built now when it was
    // not yet.
    CitationFrame* CitationPage(int Kind);
    // The page of Kind when it has been built, else none.
    CitationFrame* BuiltPage(int Kind) const {
        return Kind >= 0 && Kind < FormKindCount ? FPages[size_t(Kind)] : nullptr;
    }

public slots:
    void activateTab();
    void selectLanguage();
    void toggleRefTag();
    void createCitation();
    void clearEntry();
    void importCitation();
    // Looks Text up (a DOI, ISBN, PubMed id or web address) in the background.
    void fillFromIdentifier(const QString& Text);
    void cancelAutofill();
    void openWikiHelp();
    void editTemplateFile();
    void openConvertDialog();
    // Shows what Create/copy would write for the active tab now.
    void updatePreview();
    // Keeps the window above other windows, or lets it go behind them.
    void setStayOnTop(bool On);

protected:
    // The window closes only when the Created page is safe.
    void closeEvent(QCloseEvent* Event) override;
    // Return in a box of a citation page presses Create/copy, the default button.
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void BuildControls();
    void FinishSetup();
    void ReadSettings();
    void WriteSettings();
    // The frame of the active citation tab, or none on the Created tab.
    CitationFrame* ActiveFrame();
    // Makes the citation page of Kind, fills its tab and binds it to the store.
    CitationFrame* BuildPage(int Kind);
    // A rendered citation as Create/copy writes it: in the reference tag when
    // the option is on.
    QString WithRefTag(const QString& Citation) const;
    // Opening the More part makes the window taller by what it needs, within
    // the screen; closing it gives that height back.
    void FitMoreFields(bool Shown);
    // Alt+letter for the menus, tabs, captions and buttons, chosen from their
    // texts in the interface language: the menus, the tabs, the autofill box
    // and the Created page first, then each citation page as it is built
    // (pages may share letters, one being shown at a time, never with the
    // window's own), and the bottom bar after the page the window opens on.
    void MarkWindowMnemonics();
    void MarkBarMnemonics();
    // Names and descriptions for screen readers where a control shows no text:
    // the window's own, and those under Root.
    void NameControls();
    static void NameControls(QWidget* Root);
    // Reads citation Text into its kind's page and shows that page; the
    // reference name box takes the citation's name, or is emptied. With
    // OnlyKind, the text is read as that kind alone.
    ImportResult ImportText(const QString& Text, int OnlyKind = -1);
    void AutofillFinished(const AutofillReply& Reply);
    // Presses Button when it can be pressed now (its page is shown).
    static void PressIfShown(QPushButton* Button);

    TemplateStore& FStore;
    AutofillProcess* FAutofill;
    std::array<CitationFrame*, FormKindCount> FPages{};
    std::array<QWidget*, FormKindCount> FTabPages{};
    // Whether each page opens with its More part, as the settings say, until
    // the page is built.
    std::array<bool, FormKindCount> FMoreWanted{};
    // The letters of the window's menus, tabs and autofill box, which no page
    // takes, and those the pages took.
    MnemonicSet FWindowKeys;
    MnemonicSet FPageKeys;
    // The settings are read: a page built from now on follows the language.
    bool FStarted = false;
    int FMoreGrowth = 0;
};
