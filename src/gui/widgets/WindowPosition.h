// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;
class TypedIniFile;

// Remembers where a window stood on the screen between runs: the position of
// its inside (without the window manager's frame) only, brought wholly onto a
// screen so that the window can always be reached.
class WindowPosition {
public:
    virtual ~WindowPosition() = default;

    // Reads X and Y from section Name; an X of -60 or less (or none) means no
    // stored position.
    virtual void LoadFrom(const TypedIniFile& IniFile, const QString& Name);
    // Writes X and Y to section Name (the caller writes the file).
    virtual void SaveTo(TypedIniFile& IniFile, const QString& Name);
    // The same with the control's object name as the section.
    virtual void Load(const TypedIniFile& IniFile);
    virtual void Save(TypedIniFile& IniFile);
    // Takes the control's current position.
    virtual void TakePosition();
    // Moves the control to the stored position: a window wholly onto the
    // nearest screen, a child raised to at least 0; false when there is no
    // control or no stored position.
    virtual bool ApplyPosition();

    QWidget* Control() const { return FControl; }
    void SetControl(QWidget* C) { FControl = C; }
    bool HasValues() const { return FHasValues; }

    int X = 0;
    int Y = 0;

private:
    QWidget* FControl = nullptr;
    bool FHasValues = false;
};
