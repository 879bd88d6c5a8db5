// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include "base/Translation.h"

using namespace Qt::StringLiterals;

namespace {

QPointer<QTranslator> GInstalled;

// The file of Qt's translations for the interface language in Dir, or an empty
// text when Dir has none.
QString QtTranslationFile(const QString& Dir) {
    const QStringList Names = InterfaceLanguageNames();
    const QDir Folder(Dir);
    for (const QString& Name : Names) {
        const QString File = u"qtbase_"_s + Name + u".qm"_s;
        if (Folder.exists(File))
            return Folder.filePath(File);
    }
    // A language that Qt translates for one region only (Portuguese comes as
    // pt_BR) is still better than English in the middle of the interface.
    if (!Names.isEmpty()) {
        const QString Base = Names.last();
        const QStringList Regional =
            Folder.entryList({u"qtbase_"_s + Base + u"_*.qm"_s}, QDir::Files, QDir::Name);
        if (!Regional.isEmpty())
            return Folder.filePath(Regional.first());
    }
    return {};
}

} // namespace

QString LoadQtTranslations() {
    if (GInstalled) {
        QCoreApplication::removeTranslator(GInstalled);
        delete GInstalled;
    }
    const QString File = QtTranslationFile(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (File.isEmpty())
        return {};
    auto* Translator = new QTranslator(QCoreApplication::instance());
    if (!Translator->load(File)) {
        delete Translator;
        return {};
    }
    QCoreApplication::installTranslator(Translator);
    GInstalled = Translator;
    return File;
}
