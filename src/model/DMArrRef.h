// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <array>
#include <memory>

#include "app/ModIni.h"
#include "model/TemplateSet.h"
#include "support/StringIntList.h"

class QAction;
class QWidget;
class THlpIniFLoadSave;

// Labels of one kind, each paired with the field control registered for it (not
// owned), in the positions of the kind's records.
class TStringCtrlList : public TStringIntList {
public:
    // The control at Index, or none.
    QWidget* GetControl(int Index) const;
    void SetControl(int Index, QWidget* C);
    // Registers C for the last entry whose label is exactly Index; an unknown
    // label changes nothing.
    void SetControl(const QString& Index, QWidget* C);
};

class TRecCtrls0 : public TStringCtrlList {
public:
    TRecCtrls0();
};
class TRecCtrls : public TRecCtrls0 {
public:
    TRecCtrls();
};
class TRecCiteWebCtrls : public TRecCtrls {
public:
    TRecCiteWebCtrls();
};
class TRecCiteJBCtrls : public TRecCtrls {
public:
    TRecCiteJBCtrls();
};
class TRecCiteJournalCtrls : public TRecCiteJBCtrls {
public:
    TRecCiteJournalCtrls();
};
class TRecCiteBookCtrls : public TRecCiteJBCtrls {
public:
    TRecCiteBookCtrls();
};
class TRecCiteNewCtrls : public TRecCtrls0 {
public:
    TRecCiteNewCtrls();
};

// The template store: owns the whole citation model for the run (the language
// records of every kind and language, the four value records and control lists,
// the language and month lists), the current language and its enabling pass, the
// reference-tag option and the five text actions.
class TDM_ArrRef : public TModIniLS {
    Q_OBJECT

public:
    // Runs the one-copy rule and makes the settings helper (the bases), then
    // reads the template file from the per-user folder, writing the built-in
    // default there first when it is missing. TemplatesFile overrides the file
    // (tests); an empty one means the per-user file.
    explicit TDM_ArrRef(QObject* Parent = nullptr, const QString& TemplatesFile = QString());
    ~TDM_ArrRef() override;

    // The one store of the run (the last one created).
    static TDM_ArrRef* Instance();

    int Lang() const { return FLang; }
    // Makes language V current and enables each field the language has a name
    // for. Throws EIndexError (after storing V) when V is outside the list.
    void SetLang(int V);

    bool WithRef = true;

    const TTemplateSet& Templates() const { return FSet; }
    const TRecCiteList& SL_Cites(TCiteKind Kind) const { return FSet.SL_Cites(Kind); }
    const TRecCiteList& SL_CiteWebs() const { return FSet.SL_Cites(ckWeb); }
    const TRecCiteList& SL_CiteJournals() const { return FSet.SL_Cites(ckJournal); }
    const TRecCiteList& SL_CiteBooks() const { return FSet.SL_Cites(ckBook); }
    const TRecCiteList& SL_CiteNews() const { return FSet.SL_Cites(ckNews); }
    // The record of a kind in the current language; throws EIndexError.
    TRecCite0& CurrentRec(TCiteKind Kind) const { return FSet.Rec(Kind, FLang); }

    TRecCite0* RecCite(TCiteKind Kind) const { return FRecs[Kind].get(); }
    TRecCite0* RecCiteWeb() const { return RecCite(ckWeb); }
    TRecCite0* RecCiteJournal() const { return RecCite(ckJournal); }
    TRecCite0* RecCiteBook() const { return RecCite(ckBook); }
    TRecCite0* RecCiteNew() const { return RecCite(ckNews); }

    TStringCtrlList* Ctrls(TCiteKind Kind) const { return FCtrls[Kind].get(); }
    TStringCtrlList* SL_CiteWebsCtrls() const { return Ctrls(ckWeb); }
    TStringCtrlList* SL_CiteJournalsCtrls() const { return Ctrls(ckJournal); }
    TStringCtrlList* SL_CiteBooksCtrls() const { return Ctrls(ckBook); }
    TStringCtrlList* SL_CiteNewsCtrls() const { return Ctrls(ckNews); }

    const QStringList& SL_Langs() const { return FSet.SL_Langs(); }
    const QStringList& SL_Months() const { return FSet.SL_Months(); }
    const QString& TemplatesFN() const { return FTemplatesFN; }

    // Opens the template file in the program the desktop associates with it.
    void EditTemplatesFN();

    // The five text actions, acting on the focused edit box.
    QAction* A_Paste;
    QAction* A_ChangeCase;
    QAction* A_LoCase;
    QAction* A_ProperCase;
    QAction* A_WriteDSquareBrackets;

public slots:
    void A_PasteExecute();
    void A_ChangeCaseExecute();
    void A_LoCaseExecute();
    void A_ProperCaseExecute();
    void A_WriteDSquareBracketsExecute();

private:
    void CreateActions();
    // Writes the built-in template file as the user's; false, after an error box,
    // when that failed.
    bool WriteDefaultTemplates();

    TTemplateSet FSet;
    std::array<std::unique_ptr<TRecCite0>, CiteKindCount> FRecs;
    std::array<std::unique_ptr<TStringCtrlList>, CiteKindCount> FCtrls;
    QString FTemplatesFN;
    int FLang = 0;
};
