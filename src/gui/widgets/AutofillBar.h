// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The box above the citation pages that takes a DOI, an ISBN, a PubMed id or
// a web address, with its Fill button, a busy sign and Cancel while a lookup
// runs, and a line under it saying how the last one went.
class AutofillBar : public QWidget {
    Q_OBJECT

public:
    explicit AutofillBar(QWidget* Parent = nullptr);

    QString Text() const;
    // Busy: Fill gives way to the busy sign and Cancel; the box stays editable.
    void SetBusy(bool Busy);
    bool IsBusy() const { return FBusy; }
    // The line under the box; empty hides it. A problem is shown as one.
    void ShowStatus(const QString& Text, bool Problem);

    QLabel* L_Autofill;
    QLineEdit* E_Autofill;
    QPushButton* B_Fill;
    QProgressBar* PB_Busy;
    QPushButton* B_Cancel;
    QLabel* L_Status;

signals:
    // Fill was pressed (or Return in the box) with a text that is not blank.
    void FillRequested(const QString& Text);
    void CancelRequested();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void RequestFill();
    void PaintStatus();

    bool FBusy = false;
    bool FProblem = false;
};
