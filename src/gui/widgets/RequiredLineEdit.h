// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QLineEdit>

#include "widgets/InputMessenger.h"

// The edit box that knows whether it must be filled in, shows an empty required
// entry by its background colour, and reports it with a message and the cursor.

// Background colours of single-line boxes.
QColor RequiredEmptyColor(); // RGB 248, 191, 174
QColor WindowColor();        // the application palette's base colour
QColor ButtonFaceColor();    // the application palette's button colour
// Paints the box's background in every palette group, so that it shows whether
// the box is enabled, disabled or in an inactive window.
void SetEditBackground(QLineEdit* Edit, const QColor& Color);
// The background colour last given to the box (its active base colour).
QColor EditBackground(const QLineEdit* Edit);

// A single-line box with a Required setting, coloured by its silent check: the
// required-empty colour when enabled, required and empty (a text of spaces is not
// empty), the button-face colour when disabled, else the window colour.
class RequiredLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit RequiredLineEdit(QWidget* Parent = nullptr);
    ~RequiredLineEdit() override;

    bool Required() const { return FRequired; }
    // Stores the setting, then runs the silent check.
    void SetRequired(bool Value);
    QString Text() const { return text(); }
    // Sets the text, then runs the silent check.
    void SetText(const QString& Value);
    // Enables or disables the box, then runs the silent check (setEnabled does too).
    void SetEnabled(bool Value);

    // The name of the input in messages: "Input".
    virtual QString InputName() const;
    // The window colour, shown while the user types.
    virtual void EnterColor();
    // Test with message and focus: false, after the message, when required and
    // empty (enabled or not). Leaves the colour to the focus handling.
    virtual bool Valid();
    // The same with a message naming the input by caption L.
    virtual bool ValidL(const QString& L);
    // The silent check: sets the colour; false when enabled, required and empty.
    virtual bool ValidNoMess();

protected:
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    InputMessenger FMessenger;
    bool FRequired = true;
};
