// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <array>

#include "citation/CitationRecord.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TemplateStore;
class CitationFrame;

// A plain window for trying the citation frames by hand: the four pages bound
// to the store, a language list and a Create button that shows the result.
class FrameTryWindow : public QWidget {
    Q_OBJECT

public:
    // Binds one frame per kind to Store's value record and control list, then
    // selects English when the template file has it.
    explicit FrameTryWindow(TemplateStore* Store, QWidget* Parent = nullptr);

    CitationFrame* Frame(CiteKind Kind) const { return FFrames[Kind]; }

    QComboBox* CB_Language;
    QPushButton* B_Create;
    QTabWidget* PC_Cites;
    QPlainTextEdit* M_Result;

public slots:
    // Makes the chosen language current.
    void selectLanguage(int Index);
    // Asks the active page for its citation and shows it.
    void createCitation();

private:
    TemplateStore* FStore;
    std::array<CitationFrame*, FormKindCount> FFrames{};
};
