// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <array>
#include <memory>

#include "citation/TemplateSet.h"
#include "program/SettingsModule.h"
#include "store/FieldControls.h"

class QAction;
class QWidget;
class SettingsFile;

// The template store: owns the whole citation model for the run (the language
// records of every kind and language, the four value records and control lists,
// the language and month lists), the current language and its enabling pass, the
// reference-tag option and the five text actions.
class TemplateStore : public SettingsModule {
    Q_OBJECT

public:
    // Runs the one-copy rule and makes the settings helper (the bases), then
    // reads the template file from the per-user folder, writing the built-in
    // default there first when it is missing. TemplatesFile overrides the file
    // (tests); an empty one means the per-user file.
    explicit TemplateStore(QObject* Parent = nullptr, const QString& TemplatesFile = QString());
    ~TemplateStore() override;

    // The one store of the run (the last one created).
    static TemplateStore* Instance();

    int Lang() const { return FLang; }
    // Makes language V current and enables each field the language has a name
    // for. Throws IndexError (after storing V) when V is outside the list.
    void SetLang(int V);
    // The enabling pass of the current language for the boxes of Kind alone (a
    // page built after the language was chosen). Throws IndexError.
    void EnableFields(CiteKind Kind);

    bool WithRef = true;

    const TemplateSet& Templates() const { return FSet; }
    const RecordList& Records(CiteKind Kind) const { return FSet.Records(Kind); }
    // The record of a kind in the current language; throws IndexError.
    const CitationRecord& CurrentRec(CiteKind Kind) const { return FSet.Rec(Kind, FLang); }

    CitationRecord* ValueRecord(CiteKind Kind) const { return FRecs[Kind].get(); }

    FieldControls* Controls(CiteKind Kind) const { return FCtrls[Kind].get(); }

    const QStringList& LangNames() const { return FSet.LangNames(); }
    const QStringList& MonthLists() const { return FSet.MonthLists(); }
    const QString& TemplatesFile() const { return FTemplatesFile; }

    // Opens the template file in the program the desktop associates with it.
    void EditTemplatesFile();

    // The five text actions, acting on the focused edit box.
    QAction* A_Paste;
    QAction* A_ChangeCase;
    QAction* A_LoCase;
    QAction* A_ProperCase;
    QAction* A_WriteDSquareBrackets;

public slots:
    void pasteAsOneParagraph();
    void changeCase();
    void lowerCase();
    void properCase();
    void wrapInLinkBrackets();

signals:
    // A language was made current and the enabling pass has run.
    void LangChanged();

private:
    void CreateActions();
    // Writes the built-in template file as the user's; false, after an error box,
    // when that failed.
    bool WriteDefaultTemplates();
    void UpgradeUserTemplates();

    TemplateSet FSet;
    std::array<std::unique_ptr<CitationRecord>, FormKindCount> FRecs;
    std::array<std::unique_ptr<FieldControls>, FormKindCount> FCtrls;
    QString FTemplatesFile;
    int FLang = 0;
};
