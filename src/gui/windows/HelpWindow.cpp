// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <memory>

#include "base/Translation.h"
#include "files/SettingsFile.h"
#include "program/SettingsModule.h"
#include "widgets/DesktopOpen.h"

using namespace Qt::StringLiterals;

namespace {

// Turns null by itself when the window is deleted, for instance together with its parent, so
// Open() then makes a new one. Closing only hides the window, and the next call gets the same one
// back with its history.
QPointer<HelpWindow> GWindow;

// Serves both spellings of a resource: "qrc:/help/1001.html" as an address and ":/help/1001.html"
// as a file name.
const QString HelpPrefix = u"/help/"_s;

// Reads topic pages through HelpWindow::TopicHtml, so that every way of reaching
// a page (a topic number, a link, history) shows it filled in.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // Takes over only HTML pages below the help prefix; pictures and other resources go the usual
    // way of QTextBrowser.
    QVariant loadResource(int Type, const QUrl& Name) override {
        if (Type == QTextDocument::HtmlResource && Name.scheme() == u"qrc"_s &&
            Name.path().startsWith(HelpPrefix) && Name.path().endsWith(u".html"_s)) {
            bool Ok = false;
            // For "/help/1002.html", dropping the 6 characters of the prefix leaves "1002.html",
            // and dropping 5 more leaves 1002. A name that is not a number becomes topic 0, which
            // gives the page for a missing topic.
            const int Topic =
                Name.path().mid(HelpPrefix.size()).chopped(5).toInt(&Ok); // drop ".html"
            return HelpWindow::TopicHtml(Ok ? Topic : 0);
        }
        return QTextBrowser::loadResource(Type, Name);
    }
};

// Caption and path are escaped, so that a folder name with & or < in it shows as text and does not
// break the table.
QString Row(const QString& Caption, const QString& Path) {
    return u"<tr><td><b>"_s + Caption.toHtmlEscaped() + u"</b></td><td>"_s +
           QDir::toNativeSeparators(Path).toHtmlEscaped() + u"</td></tr>"_s;
}

// The files the program keeps for the user, as the settings helper places them.
QString FoldersHtml() {
    // Holds a helper only when the program has no shared one, and frees it on return; Helper
    // itself never owns anything.
    std::unique_ptr<SettingsFile> Own;
    const SettingsFile* Helper = SettingsModule::SharedSettings();
    if (!Helper) {
        Own = std::make_unique<SettingsFile>(); // works out folders only
        Helper = Own.get();
    }
    // File names are appended without a separator, so the folder has to end with one.
    const QString Dir = Helper->AppData();
    return u"<table cellspacing=\"0\" cellpadding=\"3\">"_s + Row(tr_("Your folder"), Dir) +
           Row(tr_("Template file"), Dir + u"Templates.ini"_s) +
           Row(tr_("Settings file"), Dir + Helper->ApplicationName() + u".ini"_s) +
           Row(tr_("Created page file"), Helper->DataPath() + u"Save.txt"_s) + u"</table>"_s;
}

// The resource of Topic's page in the interface language, else the English one.
QString TopicFile(int Topic) {
    const QString Page = QString::number(Topic) + u".html"_s;
    // The first language in the list that has the page wins, so each topic falls back separately
    // and a partly translated help still works.
    for (const QString& Language : InterfaceLanguageNames()) {
        const QString File = u":"_s + HelpPrefix + Language + u'/' + Page;
        if (QFile::exists(File))
            return File;
    }
    // Not checked for existence: TopicHtml() finds out when it opens the file.
    return u":"_s + HelpPrefix + Page;
}

// The link is relative like those between topics, so OpenLink() resolves it against the address of
// the page shown.
QString MissingTopicHtml(int Topic) {
    const QString Title = tr_("Help");
    return u"<html><head><title>"_s + Title.toHtmlEscaped() + u"</title></head><body><h2>"_s +
           Title.toHtmlEscaped() + u"</h2><p>"_s +
           tr_("This help topic does not exist").toHtmlEscaped() + u" ("_s +
           QString::number(Topic) + u").</p><p><a href=\"1001.html\">"_s +
           tr_("Introduction").toHtmlEscaped() + u"</a></p></body></html>"_s;
}

} // namespace

HelpWindow::HelpWindow(QWidget* Parent) : QWidget(Parent, Qt::Window) {
    setObjectName(u"HelpWindow"_s);
    // Help left open must not keep the program alive once its main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr_("Citomat Help"));
    resize(640, 560);

    FBrowser = new HelpBrowser(this);
    FBrowser->setObjectName(u"HelpBrowser"_s);
    // With this off, a click only sends anchorClicked, and OpenLink() decides what may be
    // followed.
    FBrowser->setOpenLinks(false);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FBrowser);

    connect(FBrowser, &QTextBrowser::anchorClicked, this, &HelpWindow::OpenLink);
    // Also sent when going back or forward, so the title follows the history as well.
    connect(FBrowser, &QTextBrowser::sourceChanged, this, &HelpWindow::UpdateTitle);
    auto* Close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(Close, &QShortcut::activated, this, &QWidget::close);
    auto* Back = new QShortcut(QKeySequence::Back, this);
    connect(Back, &QShortcut::activated, FBrowser, &QTextBrowser::backward);
    auto* Forward = new QShortcut(QKeySequence::Forward, this);
    connect(Forward, &QShortcut::activated, FBrowser, &QTextBrowser::forward);
}

HelpWindow* HelpWindow::Instance() {
    return GWindow.data();
}

HelpWindow* HelpWindow::Open(QWidget* Caller) {
    // Caller counts only when the window is created: later callers get the same window, still over
    // the first one's. The window is deleted together with that parent.
    if (!GWindow)
        GWindow = new HelpWindow(Caller ? Caller->window() : nullptr);
    return GWindow.data();
}

void HelpWindow::ShowTopic(int Topic) {
    // The type is given outright, as HelpBrowser::loadResource() fills in only what is asked for
    // as HTML.
    FBrowser->setSource(TopicUrl(Topic), QTextDocument::HtmlResource);
}

QUrl HelpWindow::Source() const {
    return FBrowser->source();
}

QUrl HelpWindow::TopicUrl(int Topic) {
    // The address names no language; TopicFile() chooses it when the page is read, so links and
    // history work alike in each one.
    return QUrl(u"qrc:"_s + HelpPrefix + QString::number(Topic) + u".html"_s);
}

QString HelpWindow::TopicHtml(int Topic) {
    QFile File(TopicFile(Topic));
    if (Topic <= 0 || !File.open(QIODevice::ReadOnly))
        return MissingTopicHtml(Topic);
    QString Html = QString::fromUtf8(File.readAll());
    // The version goes in before the folders, so a folder path that happened to contain the mark
    // would be left alone.
    Html.replace(u"@VERSION@"_s, QString::fromLatin1(CITOMAT_VERSION).toHtmlEscaped());
    // Asked first, so that the folders are worked out only for a page that shows them.
    if (Html.contains(u"@FOLDERS@"_s))
        Html.replace(u"@FOLDERS@"_s, FoldersHtml());
    return Html;
}

void HelpWindow::OpenLink(const QUrl& Url) {
    // Makes a relative link whole: "1002.html" on the page qrc:/help/1001.html becomes
    // qrc:/help/1002.html.
    const QUrl Target = FBrowser->source().resolved(Url);
    const QString Scheme = Target.scheme().toLower();
    if (Scheme == u"http"_s || Scheme == u"https"_s) {
        OpenOnDesktop(Target);
        return;
    }
    if (Scheme == u"qrc"_s && Target.path().startsWith(HelpPrefix)) {
        FBrowser->setSource(Target, QTextDocument::HtmlResource);
        return;
    }
    // Any other kind of address (a local file, a program) is not followed from help.
}

void HelpWindow::UpdateTitle() {
    // Taken from the page's title element. The page for a missing topic has the title "Help",
    // which gives "Help - Citomat Help" in English.
    const QString Title = FBrowser->documentTitle();
    setWindowTitle(Title.isEmpty() ? tr_("Citomat Help")
                                   : FormatS(tr_("%s - Citomat Help"), {Title}));
}

void ShowHelpTopic(int Topic, QWidget* Caller) {
    HelpWindow* W = HelpWindow::Open(Caller);
    // Before show(), so that a new window appears with its page already in it.
    W->ShowTopic(Topic);
    // show() alone would leave a minimized window minimized. Only that flag is cleared, so a
    // maximized window comes back maximized.
    if (W->isMinimized())
        W->setWindowState(W->windowState() & ~Qt::WindowMinimized);
    W->show();
    // For a window that is already open behind others, where show() changes nothing.
    W->raise();
    W->activateWindow();
}
