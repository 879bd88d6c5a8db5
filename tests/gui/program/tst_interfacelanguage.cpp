// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
// One language through the whole interface: Qt's own texts and the help pages
// follow the language of the program's catalogue.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <clocale>
#include <memory>

#include "base/Translation.h"
#include "program/QtTranslations.h"
#include "support/UseLanguage.h"
#include "windows/HelpWindow.h"

using namespace Qt::StringLiterals;

namespace {

void UseInterfaceLanguage(const QByteArray& Language) {
    UseLanguage(Language, QByteArray());
    InitTranslations(QStringLiteral(CITOMAT_LOCALE_DIR));
    LoadQtTranslations();
}

// The links and anchors of a page, in order: a translation keeps them all.
QStringList LinksOf(const QString& Html) {
    static const QRegularExpression Attribute(u"(href|name)=\"([^\"]*)\""_s);
    QStringList Links;
    for (const QRegularExpressionMatch& M : Attribute.globalMatch(Html))
        Links.append(M.captured(0));
    return Links;
}

QString TitleOf(const QString& Html) {
    const qsizetype From = Html.indexOf(u"<title>"_s) + 7;
    return Html.mid(From, Html.indexOf(u"</title>"_s) - From);
}

} // namespace

class TestInterfaceLanguage : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void qtTextsFollow_data();
    void qtTextsFollow();
    void helpFollows_data();
    void helpFollows();
};

void TestInterfaceLanguage::cleanup() {
    UseInterfaceLanguage(QByteArray());
    delete HelpWindow::Instance();
}

void TestInterfaceLanguage::qtTextsFollow_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("selectAll");
    QTest::addColumn<QString>("copy");
    // The rows run in one process, each replacing the translation before.
    QTest::newRow("de") << "de"_ba << u"Alles auswählen"_s << u"&Kopieren"_s;
    QTest::newRow("es") << "es"_ba << u"Seleccionar todo"_s << u"&Copiar"_s;
    QTest::newRow("fr") << "fr"_ba << u"Tout sélectionner"_s << u"Cop&ier"_s;
    QTest::newRow("it") << "it"_ba << u"Seleziona tutto"_s << u"&Copia"_s;
    // Qt translates Portuguese for Brazil only: better than English.
    QTest::newRow("pt") << "pt"_ba << u"Selecionar tudo"_s << u"&Copiar"_s;
    QTest::newRow("pt_PT") << "pt_PT"_ba << u"Selecionar tudo"_s << u"&Copiar"_s;
    // No catalogue of ours: Qt stays English with the rest, not half translated.
    QTest::newRow("nl") << "nl"_ba << u"Select All"_s << u"&Copy"_s;
    QTest::newRow("en") << "en"_ba << u"Select All"_s << u"&Copy"_s;
}

void TestInterfaceLanguage::qtTextsFollow() {
    QFETCH(QByteArray, language);
    QFETCH(QString, selectAll);
    QFETCH(QString, copy);
    UseInterfaceLanguage(language);
    QLineEdit Edit;
    Edit.setText(u"text"_s);
    const std::unique_ptr<QMenu> Menu(Edit.createStandardContextMenu());
    QStringList Texts;
    for (const QAction* A : Menu->actions())
        Texts.append(A->text().section(u'\t', 0, 0));
    QVERIFY2(Texts.contains(selectAll), qPrintable(Texts.join(u" | "_s)));
    QVERIFY2(Texts.contains(copy), qPrintable(Texts.join(u" | "_s)));
}

void TestInterfaceLanguage::helpFollows_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("de") << "de"_ba
                        << QStringList{u"Einführung"_s, u"Das Hauptfenster"_s, u"Über Citomat"_s};
    QTest::newRow("es") << "es"_ba
                        << QStringList{u"Introducción"_s, u"La ventana principal"_s,
                                       u"Acerca de Citomat"_s};
    QTest::newRow("fr") << "fr"_ba
                        << QStringList{u"Introduction"_s, u"La fenêtre principale"_s,
                                       u"À propos de Citomat"_s};
    QTest::newRow("it") << "it"_ba
                        << QStringList{u"Introduzione"_s, u"La finestra principale"_s,
                                       u"Informazioni su Citomat"_s};
    QTest::newRow("pt_BR") << "pt_BR"_ba
                           << QStringList{u"Introdução"_s, u"A janela principal"_s,
                                          u"Acerca do Citomat"_s};
    QTest::newRow("nl falls back to English")
        << "nl"_ba << QStringList{u"Introduction"_s, u"The main window"_s, u"About Citomat"_s};
}

void TestInterfaceLanguage::helpFollows() {
    QFETCH(QByteArray, language);
    QFETCH(QStringList, titles);
    UseInterfaceLanguage(language);
    for (int Topic = 1001; Topic <= 1003; ++Topic) {
        const QString Html = HelpWindow::TopicHtml(Topic);
        QCOMPARE(TitleOf(Html), titles.at(Topic - 1001));
        QVERIFY(!Html.contains(u'@'));
        // Every link and anchor of the English page, in the same order.
        QFile English(u":/help/"_s + QString::number(Topic) + u".html"_s);
        QVERIFY(English.open(QIODevice::ReadOnly));
        QCOMPARE(LinksOf(Html), LinksOf(QString::fromUtf8(English.readAll())));
    }
    // Followed in the window: the page shown and the window's title in the language.
    ShowHelpTopic(1002);
    emit HelpWindow::Instance()->Browser()->anchorClicked(QUrl(u"1003.html#x"_s));
    QCOMPARE(HelpWindow::Instance()->Browser()->documentTitle(), titles.at(2));
    QVERIFY(HelpWindow::Instance()->windowTitle().contains(titles.at(2)));
}

QTEST_MAIN(TestInterfaceLanguage)
#include "tst_interfacelanguage.moc"
