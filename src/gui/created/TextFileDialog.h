// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

// A file dialog of which the program keeps only the chosen name. The platform
// dialog can be replaced as a whole (tests choose real paths without a modal box).
class TextFileDialog {
public:
    enum DialogKind { dkSave, dkOpen };
    // Gets the dialog's kind and preset name; returns the chosen name, or an empty
    // text when the user cancels.
    using ChooserFn = std::function<QString(DialogKind Kind, const QString& Preset)>;

    explicit TextFileDialog(DialogKind Kind) : FKind(Kind) {}

    DialogKind Kind() const { return FKind; }
    // Shows the dialog preset with FileName. On a choice, FileName becomes the
    // chosen name and the result is true; on cancel nothing changes.
    bool Execute(QWidget* Parent);

    // Replaces the platform dialog of every instance; an empty chooser restores it.
    static void SetChooser(ChooserFn Chooser);

    QString FileName;
    QString DefaultExt; // added by the platform dialog to a name typed without one

private:
    DialogKind FKind;
};
