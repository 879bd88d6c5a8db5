// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <array>

#include "model/RecCite.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDM_ArrRef;
class TFrWithUrl0;

// A plain window for trying the citation frames by hand: the four pages bound
// to the store, a language list and a Create button that shows the result.
class TFrameTryWindow : public QWidget {
    Q_OBJECT

public:
    // Binds one frame per kind to Store's value record and control list, then
    // selects English when the template file has it.
    explicit TFrameTryWindow(TDM_ArrRef* Store, QWidget* Parent = nullptr);

    TFrWithUrl0* Frame(TCiteKind Kind) const { return FFrames[Kind]; }

    QComboBox* CB_Language;
    QPushButton* B_Create;
    QTabWidget* PC_Cites;
    QPlainTextEdit* M_Result;

public slots:
    // Makes the chosen language current.
    void CB_LanguageChange(int Index);
    // Asks the active page for its citation and shows it.
    void B_CreateClick();

private:
    TDM_ArrRef* FStore;
    std::array<TFrWithUrl0*, CiteKindCount> FFrames{};
};
