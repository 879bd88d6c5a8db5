// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "support/TextEncoding.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDM_ArrRef;

// Converts every citation of a whole article into another language edition: the
// article is pasted or opened on the left, the converted text appears on the
// right with a report of what was converted and what was kept, ready to copy or
// save.
class TFConvertArticle : public QDialog {
    Q_OBJECT

public:
    // The target starts as the store's current language.
    explicit TFConvertArticle(TDM_ArrRef& Store, QWidget* Parent = nullptr);

    QPlainTextEdit* M_Source;
    QPushButton* B_OpenFile;
    QComboBox* CB_Target;
    QCheckBox* CB_Lossy;
    QPushButton* B_Convert;
    QPlainTextEdit* M_Result;
    QPlainTextEdit* M_Report;
    QLabel* L_Summary;
    QPushButton* B_Copy;
    QPushButton* B_SaveAs;
    QPushButton* B_Close;

public slots:
    void B_OpenFileClick();
    // Returns false when the user cancelled a long conversion.
    bool B_ConvertClick();
    void B_CopyClick();
    // Returns whether the file was written.
    bool B_SaveAsClick();

private:
    TDM_ArrRef& FStore;
    TTextEncoding FEncoding = TTextEncoding::Utf8; // of the opened file, kept on save
};
