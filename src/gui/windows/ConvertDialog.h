// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "text/TextEncoding.h"
#include "widgets/ArticleTextEdit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TemplateStore;

// Converts every citation of a whole article into another language edition: the
// article is pasted or opened on the left, the converted text appears on the
// right with a report of what was converted and what was kept, ready to copy or
// save. Both boxes keep the text character for character, line ends and no-break
// spaces included, so the article comes out as the command line writes it.
class ConvertDialog : public QDialog {
    Q_OBJECT

public:
    // The target starts as the store's current language.
    explicit ConvertDialog(TemplateStore& Store, QWidget* Parent = nullptr);

    ArticleTextEdit* M_Source;
    QPushButton* B_OpenFile;
    QComboBox* CB_Target;
    QCheckBox* CB_Lossy;
    QPushButton* B_Convert;
    ArticleTextEdit* M_Result;
    QPlainTextEdit* M_Report;
    QLabel* L_Summary;
    QPushButton* B_Copy;
    QPushButton* B_SaveAs;
    QPushButton* B_Close;

public slots:
    void openArticle();
    // Returns false when the user cancelled a long conversion.
    bool convert();
    void copyResult();
    // Returns whether the file was written.
    bool saveResultAs();

private:
    TemplateStore& FStore;
    TextEncoding FEncoding = TextEncoding::Utf8; // of the opened file, kept on save
    bool FBusy = false;                          // a large conversion runs
};
