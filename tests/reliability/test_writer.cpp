// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// Saves one file over and over through the program's own writers, the texts of
// two files in turn, until it is killed; prints a line after each save.
//
//   citomat_test_writer ini FILE TEXT_A TEXT_B    the settings file's writer
//   citomat_test_writer page FILE TEXT_A TEXT_B   the Created page's write step
//
// Core only, so that it starts quickly: it is started once for every kill.
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "base/CitomatError.h"
#include "files/UserIniFile.h"
#include "files/WholeFile.h"
#include "text/TextEncoding.h"

namespace {

void Saved() {
    std::fputs("saved\n", stdout);
    std::fflush(stdout);
}

int Fail(const QString& Why) {
    std::fprintf(stderr, "citomat_test_writer: %s\n", qPrintable(Why));
    return 1;
}

int WriteIni(const QString& FileName, const QString (&Texts)[2]) {
    UserIniFile Ini(FileName);
    try {
        for (int I = 0;; I = 1 - I) {
            Ini.SetText(Texts[I]);
            Ini.UpdateFile();
            if (!Ini.Written())
                return Fail(QStringLiteral("the file was not written"));
            Saved();
        }
    } catch (const CitomatError& E) {
        return Fail(E.Message());
    }
}

// What the Created page does to save its text, without the widgets.
int WritePage(const QString& FileName, const QString (&Texts)[2]) {
    for (int I = 0;; I = 1 - I) {
        TextEncoding Encoding = TextEncoding::Utf8;
        const QString Reason = WriteWholeFile(FileName, EncodeText(Texts[I], Encoding));
        if (!Reason.isEmpty())
            return Fail(Reason);
        Saved();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    const QStringList Args = App.arguments();
    const bool Page = Args.size() == 5 && Args.at(1) == QStringLiteral("page");
    if (Args.size() != 5 || (!Page && Args.at(1) != QStringLiteral("ini")))
        return Fail(QStringLiteral("usage: citomat_test_writer ini|page FILE TEXT_A TEXT_B"));
    QString Texts[2];
    for (int I = 0; I < 2; ++I) {
        QFile F(Args.at(3 + I));
        if (!F.open(QIODevice::ReadOnly))
            return Fail(F.fileName() + QStringLiteral(": ") + F.errorString());
        Texts[I] = QString::fromUtf8(F.readAll());
    }
    return Page ? WritePage(Args.at(2), Texts) : WriteIni(Args.at(2), Texts);
}
