// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <array>

#include "app/FMainMenuSBF.h"
#include "support/CtrlPS.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDM_ArrRef;
class TFrCiteBook;
class TFrCiteJournal;
class TFrCiteNew;
class TFrCiteWeb;
class TFrEditMemoS;
class TFrWithUrl0;

// The program's main window: the four citation tabs and the Created page, the
// bottom bar with the language, the reference-tag option and the commands, and
// the settings of the program, read at start and written once at exit.
class TFCitomatic : public TFMainMenuSimpleBF {
    Q_OBJECT

public:
    // Builds the window on the store and reads the settings.
    explicit TFCitomatic(TDM_ArrRef& Store, QWidget* Parent = nullptr);
    // Writes the settings (position, language, options, Created page file).
    ~TFCitomatic() override;

    // The language index an interface language starts with.
    static int DefaultLanguageIndex(QLocale::Language Language);

    QTabWidget* PageControl1;
    QWidget* TS_CiteWeb;
    QWidget* TS_CiteJournal;
    QWidget* TS_CiteBook;
    QWidget* TS_CiteNew;
    QWidget* TS_Created;
    TFrCiteWeb* FrCiteWeb;
    TFrCiteJournal* FrCiteJournal;
    TFrCiteBook* FrCiteBook;
    TFrCiteNew* FrCiteNew;
    TFrEditMemoS* FrEditMemo;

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

    QAction* MI_F_EditTemplate;
    QAction* MI_F_MinimizeAfterCopy;
    QAction* MI_F_ConvertArticle;
    QAction* MI_F_Sep1;

    TPos PS_Main;
    std::array<TFrWithUrl0*, 4> Frs{};

public slots:
    void PageControl1Change();
    void CB_LanguageChange();
    void CB_RefClick();
    void B_CreateClick();
    void B_ClearClick();
    void B_ImportClick();
    void B_WikiHelpClick();
    void MI_F_EditTemplateClick();
    void MI_F_ConvertArticleClick();

protected:
    // The window closes only when the Created page is safe.
    void closeEvent(QCloseEvent* Event) override;

private:
    void BuildControls();
    void FormCreate();
    void ReadSettings();
    void FormDestroy();
    // The frame of the active citation tab, or none on the Created tab.
    TFrWithUrl0* ActiveFrame() const;

    TDM_ArrRef& FStore;
};
