// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ArticleTextEdit.h"

#include <QMimeData>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace {

// S with every line end as the document stores it: CR LF, LF and CR (and a
// block break given as such) each become one block break.
QString AsBlocks(const QString& S) {
    QString Out;
    Out.reserve(S.size());
    for (qsizetype I = 0; I < S.size(); ++I) {
        const QChar C = S[I];
        if (C == u'\r') {
            if (I + 1 < S.size() && S[I + 1] == u'\n')
                ++I;
            Out += QChar::ParagraphSeparator;
        } else if (C == u'\n') {
            Out += QChar::ParagraphSeparator;
        } else {
            Out += C;
        }
    }
    return Out;
}

// Where the document's position Pos falls in S, the text the document shows: a
// CR LF is one position of the document and two units of S.
qsizetype OffsetOf(const QString& S, qsizetype Pos) {
    qsizetype I = 0;
    for (; I < S.size() && Pos > 0; ++I, --Pos)
        if (S[I] == u'\r' && I + 1 < S.size() && S[I + 1] == u'\n')
            ++I;
    return I;
}

// The line end S uses most; LF when it has none, and on a tie the one found
// first.
QString MostUsedLineEnd(const QString& S) {
    const QString Ends[] = {u"\r\n"_s, u"\n"_s, u"\r"_s};
    qsizetype Counts[3] = {0, 0, 0};
    qsizetype First[3] = {-1, -1, -1};
    for (qsizetype I = 0; I < S.size(); ++I) {
        int K = -1;
        if (S[I] == u'\r' && I + 1 < S.size() && S[I + 1] == u'\n')
            K = 0;
        else if (S[I] == u'\n')
            K = 1;
        else if (S[I] == u'\r')
            K = 2;
        if (K < 0)
            continue;
        if (Counts[K]++ == 0)
            First[K] = I;
        if (K == 0)
            ++I;
    }
    int Best = 1;
    for (int K = 0; K < 3; ++K)
        if (Counts[K] > Counts[Best] ||
            (Counts[K] == Counts[Best] && Counts[K] > 0 && First[K] < First[Best]))
            Best = K;
    return Ends[Best];
}

} // namespace

void ArticleTextEdit::SetArticle(const QString& Text) {
    setPlainText(Text);
    FGiven = Text;
}

QString ArticleTextEdit::Article() const {
    return ShowsGiven() ? FGiven : ExactText(MostUsedLineEnd(FGiven));
}

bool ArticleTextEdit::ShowsGiven() const {
    return AsBlocks(FGiven) == document()->toRawText();
}

// A paste (or a drop) inserts Source's text as a whole, so it is spliced into
// the kept text just as the document takes it in.
void ArticleTextEdit::insertFromMimeData(const QMimeData* Source) {
    if (!Source || isReadOnly() || !Source->hasText()) {
        ExactTextEdit::insertFromMimeData(Source);
        return;
    }
    const QString Kept = Article();
    const QTextCursor C = textCursor();
    const qsizetype Start = OffsetOf(Kept, C.selectionStart());
    const qsizetype End = OffsetOf(Kept, C.selectionEnd());
    const QString Pasted = Source->text();
    ExactTextEdit::insertFromMimeData(Source);
    FGiven = Kept.left(Start) + Pasted + Kept.mid(End);
}
