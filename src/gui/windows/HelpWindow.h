// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

// The program's help: one window that shows the numbered help topics, shipped as
// pages in the program's resources. Links to the web open in the browser; links
// between topics stay in the window.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // The open help window, or none before the first topic was asked for.
    static HelpWindow* Instance();
    // The help window, created over Caller's window when there is none yet.
    static HelpWindow* Open(QWidget* Caller);

    // Shows Topic (a topic that does not exist shows a page saying so).
    void ShowTopic(int Topic);
    // The page shown now.
    QUrl Source() const;
    QTextBrowser* Browser() const { return FBrowser; }

    // Where topic Topic lives in the resources.
    static QUrl TopicUrl(int Topic);
    // The page of Topic as shown, in the interface language (English where it has
    // no pages), with the version and folders filled in.
    static QString TopicHtml(int Topic);

private:
    explicit HelpWindow(QWidget* Parent);

    void OpenLink(const QUrl& Url);
    void UpdateTitle();

    QTextBrowser* FBrowser;
};

// Opens the help window at Topic, raising it when it is open already. The window
// is created over Caller's window, so that it stays in front of it.
void ShowHelpTopic(int Topic, QWidget* Caller = nullptr);
