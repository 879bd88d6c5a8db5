// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The field boxes of one kind, by the positions of the kind's record labels: the
// record's label list is the one table of a kind's fields, and each box is
// registered against its label.
class FieldControls {
public:
    explicit FieldControls(const QStringList& Labels);

    int Count() const { return int(FLabels.size()); }
    const QString& Label(int Index) const { return FLabels.at(Index); }
    // The box registered at Index, or none.
    QWidget* Control(int Index) const { return FControls.at(Index); }
    // Registers C for label Label; an unknown label changes nothing.
    void SetControl(const QString& Label, QWidget* C);

private:
    QStringList FLabels;
    QList<QWidget*> FControls; // not owned
};
