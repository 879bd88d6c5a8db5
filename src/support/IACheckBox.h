// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>

// A two-state check box with a caption; unchecked when created. Callers rely on
// nothing but its caption and Checked.
class TIACheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit TIACheckBox(const QString& Caption = QString(), QWidget* Parent = nullptr);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool Value) { setChecked(Value); }
};
