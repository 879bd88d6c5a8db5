// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <memory>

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

// Messages of the input validators, each in a given font.
class TAnyMessErr0 {
public:
    virtual ~TAnyMessErr0() = default;
    virtual void MessBoxInfo(const QString& Msg, const QFont& F) = 0;
    virtual void MessBoxWarning(const QString& Msg, const QFont& F) = 0;
    virtual void MessBoxError(const QString& Msg, const QFont& F) = 0;
};

// Reports of an empty entry that put the cursor where the entry belongs.
class TIniEditVM0 : public TAnyMessErr0 {
public:
    // Focuses WC and reports "<Msg> (where cursor will situate) needs something
    // written"; when WC cannot take the focus, the remark is left out.
    void MessErrorAndTryFocus(const QString& Msg, QWidget* WC, const QFont& F);
    // Focuses WC if it can and reports "Input '<L>' needs something written".
    void MessErrorAndTryFocusL(const QString& L, QWidget* WC, const QFont& F);
};

// The validator of one edit box, which can also ask a yes/no question.
class TIniEditVM : public TIniEditVM0 {
public:
    explicit TIniEditVM(QLineEdit* E) : FE(E) {}
    // A yes/no question; true on Yes.
    virtual bool MessBoxYesNo(const QString& Msg, const QFont& F) = 0;

protected:
    QLineEdit* FE; // not owned
};

// The validator of the frames' boxes: errors and questions in the message form.
class TEditVM : public TIniEditVM {
public:
    using TIniEditVM::TIniEditVM;
    void MessBoxInfo(const QString& Msg, const QFont& F) override;
    void MessBoxWarning(const QString& Msg, const QFont& F) override;
    void MessBoxError(const QString& Msg, const QFont& F) override;
    bool MessBoxYesNo(const QString& Msg, const QFont& F) override;
};

// A single-line box with a Required setting, coloured by its silent check: the
// required-empty colour when enabled, required and empty (a text of spaces is not
// empty), the button-face colour when disabled, else the window colour.
class TCustomEditR : public QLineEdit {
    Q_OBJECT

public:
    explicit TCustomEditR(QWidget* Parent = nullptr);
    ~TCustomEditR() override;

    // Kept with the box for its designer; the box itself does not use them.
    QString EditName;
    bool PromptOnExit = false;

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

    std::unique_ptr<TIniEditVM> VM;

private:
    // VM, made on first use for a box whose constructor gave it none.
    TIniEditVM& Validator();

    bool FRequired = true;
};

// The box with Required offered to form designs.
class TCustomEditRR : public TCustomEditR {
    Q_OBJECT

public:
    using TCustomEditR::TCustomEditR;
};

// The box with Required and the ordinary edit-box settings offered to form designs.
class TCustomEditRText : public TCustomEditRR {
    Q_OBJECT

public:
    using TCustomEditRR::TCustomEditRR;
};

// The box placed on the frames, with its message-form validator.
class TEditR : public TCustomEditRText {
    Q_OBJECT

public:
    explicit TEditR(QWidget* Parent = nullptr);
};
