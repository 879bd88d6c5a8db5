// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

// Base of the program's windows: button-face background, the application font,
// tool tips, and centred on the screen the first time it is shown unless it has
// been placed already.
class BaseWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit BaseWindow(QWidget* Parent = nullptr);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    bool FShown = false;
};
