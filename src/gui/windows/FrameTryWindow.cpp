// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/FrameTryWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/CitomatError.h"
#include "base/MessageSink.h"
#include "base/Translation.h"
#include "frames/BookFrame.h"
#include "frames/JournalFrame.h"
#include "frames/NewsFrame.h"
#include "frames/WebFrame.h"
#include "store/TemplateStore.h"

using namespace Qt::StringLiterals;

// Store is kept as a plain pointer and not owned, so it must outlive the window. The order
// matters: frames first, then the language, then the signal connections.
FrameTryWindow::FrameTryWindow(TemplateStore* Store, QWidget* Parent)
    : QWidget(Parent), FStore(Store) {
    setWindowTitle(tr_("Citomat citation frames"));

    CB_Language = new QComboBox(this);
    CB_Language->setObjectName(u"CB_Language"_s);
    auto* L_Language = new QLabel(tr_("Language"), this);
    L_Language->setBuddy(CB_Language);
    B_Create = new QPushButton(tr_("Create"), this);
    B_Create->setObjectName(u"B_Create"_s);
    PC_Cites = new QTabWidget(this);
    PC_Cites->setObjectName(u"PC_Cites"_s);
    M_Result = new QPlainTextEdit(this);
    M_Result->setObjectName(u"M_Result"_s);
    M_Result->setReadOnly(true);
    M_Result->setMaximumHeight(M_Result->fontMetrics().lineSpacing() * 5);

    // The frames start without a parent; addTab() below gives them to the tab widget, which then
    // deletes them.
    FFrames[ckWeb] = new WebFrame;
    FFrames[ckJournal] = new JournalFrame;
    FFrames[ckBook] = new BookFrame;
    FFrames[ckNews] = new NewsFrame;
    const char* const Captions[FormKindCount] = {"Web", "Journal", "Book", "New"};
    // Tabs are added in the order of CiteKind, because createCitation() uses the tab index as the
    // index into FFrames. Captions follows the same order.
    for (int K = 0; K < FormKindCount; ++K) {
        FFrames[K]->Setup(Store->ValueRecord(CiteKind(K)), Store->Controls(CiteKind(K)));
        PC_Cites->addTab(FFrames[K], tr_(Captions[K]));
    }

    auto* Top = new QHBoxLayout;
    Top->addWidget(L_Language);
    Top->addWidget(CB_Language);
    Top->addStretch();
    Top->addWidget(B_Create);
    auto* Main = new QVBoxLayout(this);
    Main->addLayout(Top);
    Main->addWidget(PC_Cites, 1);
    Main->addWidget(M_Result);

    // The language is set only now: every frame has registered its boxes, which
    // the language switch enables or disables.
    CB_Language->addItems(Store->LangNames());
    // indexOf() gives -1 when the template file has no English, and the first language is taken
    // instead.
    const int English = int(Store->LangNames().indexOf(u"English"_s));
    if (CB_Language->count() > 0) {
        CB_Language->setCurrentIndex(English >= 0 ? English : 0);
        // Called directly because the signal is connected only below. The signal alone would not
        // do either: addItems() already selects entry 0, so choosing entry 0 again reports no
        // change.
        selectLanguage(CB_Language->currentIndex());
    }
    connect(CB_Language, &QComboBox::currentIndexChanged, this, &FrameTryWindow::selectLanguage);
    connect(B_Create, &QPushButton::clicked, this, &FrameTryWindow::createCitation);
}

// The index is the position in LangNames(), which filled the list. An error from the store is
// shown here and does not leave the slot.
void FrameTryWindow::selectLanguage(int Index) {
    try {
        FStore->SetLang(Index);
    } catch (const CitomatError& E) {
        MessError(E.Message());
    }
}

void FrameTryWindow::createCitation() {
    const int Tab = PC_Cites->currentIndex();
    // The index is -1 when no tab is current.
    if (Tab < 0 || Tab >= FormKindCount)
        return;
    QString S;
    // When the frame returns false, the last citation stays on view.
    if (FFrames[Tab]->CreateRef(S))
        M_Result->setPlainText(S);
}
