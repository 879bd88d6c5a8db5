// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/WikiEscape.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "text/HiddenMarkup.h"
#include "text/TextUtil.h"

using namespace Qt::StringLiterals;

namespace {

// The walk below pairs markup the way CallScanner (import/CallSplitter.cpp)
// splits a call, so that an escaped value read back by it is one parameter
// holding the same text; the tests hold the two to the same answers.

// True when Value holds a character that can need escaping: a bar, a brace,
// or an opening bracket (a run of two opens a link).
bool MayNeedEscape(QStringView Value) {
    for (const QChar Ch : Value) {
        const char16_t C = Ch.unicode();
        if (C == u'|' || C == u'{' || C == u'}' || C == u'[')
            return true;
    }
    return false;
}

// True when Value may hold a form UnescapeValue undoes.
bool MayNeedUnescape(QStringView Value) {
    return FindText(Value, u"&#") >= 0 || FindText(Value, u"{{!") >= 0;
}

// What stands at the value's own level.
enum class ItemKind : char {
    Bar,        // a "|"
    OpenBrace,  // a single "{", text
    CloseBrace, // a single "}", text
    StrayOpen,  // the opening "{" or "[" of a run that never pair (the run's first ones)
    StrayClose, // a run of "}" that closes nothing
    Nested,     // a paired call, parameter or link, a comment or a hiding tag, as it stands
};

struct Item {
    ItemKind Kind;
    bool Link; // StrayOpen: brackets, not braces
    qsizetype Start;
    qsizetype End;
};

// Walks a value and lists what stands at its level. Runs of "{{" and "[[" pair
// with closing runs as the wiki pairs them; openings that never close are
// taken for text and the value is walked again, as what followed them may now
// stand at the value's level.
class ValueWalker {
public:
    explicit ValueWalker(QStringView Text) : FText(Text), FHidden(Text) {}

    void Walk(std::vector<Item>& Items) {
        Items.clear();
        while (!Pass(Items))
            Items.clear();
    }

private:
    // The first Count units of the run at Pos never pair.
    struct Stray {
        qsizetype Pos;
        qsizetype Count;
    };
    struct Piece {
        qsizetype RunStart;
        qsizetype Count; // opening characters still unpaired
        bool Link;
    };

    bool Pass(std::vector<Item>& Items);
    qsizetype RunLength(qsizetype I, char16_t C,
                        qsizetype Max = std::numeric_limits<qsizetype>::max()) const {
        const qsizetype End = Max < FText.size() - I ? I + Max : FText.size();
        qsizetype J = I;
        while (J < End && FText[J] == C)
            ++J;
        return J - I;
    }
    qsizetype SkipPlain(qsizetype I) const {
        const qsizetype N = FText.size();
        for (; I < N; ++I) {
            switch (FText[I].unicode()) {
            case u'{':
            case u'}':
            case u'[':
            case u']':
            case u'|':
            case u'<':
                return I;
            default:
                break;
            }
        }
        return N;
    }

    const QStringView FText;
    std::vector<Stray> FStrays; // by position
    HiddenMarkup FHidden;
};

// One walk with the stray openings known so far. False, with the openings this
// walk left open added to them, when some opening never closed.
bool ValueWalker::Pass(std::vector<Item>& Items) {
    const qsizetype N = FText.size();
    std::vector<Piece> Stack;
    size_t NextStray = 0;
    qsizetype NestStart = 0;
    qsizetype I = 0;
    auto Close = [&](qsizetype End) {
        Stack.pop_back();
        if (Stack.empty())
            Items.push_back({ItemKind::Nested, false, NestStart, End});
    };
    while (I < N) {
        I = SkipPlain(I);
        if (I >= N)
            break;
        const char16_t C = FText[I].unicode();
        switch (C) {
        case u'|':
            if (Stack.empty())
                Items.push_back({ItemKind::Bar, false, I, I + 1});
            ++I;
            break;
        case u'{':
        case u'[': {
            const bool Link = C == u'[';
            const qsizetype Run = RunLength(I, C);
            while (NextStray < FStrays.size() && FStrays[NextStray].Pos < I)
                ++NextStray;
            const qsizetype Lost = NextStray < FStrays.size() && FStrays[NextStray].Pos == I
                                       ? std::min(Run, FStrays[NextStray].Count)
                                       : 0;
            if (Lost > 0 && Stack.empty())
                Items.push_back({ItemKind::StrayOpen, Link, I, I + Lost});
            const qsizetype Live = Run - Lost;
            if (Live >= 2) {
                if (Stack.empty())
                    NestStart = I + Lost;
                Stack.push_back({I, Live, Link});
            } else if (Live == 1 && !Link && Stack.empty()) {
                Items.push_back({ItemKind::OpenBrace, false, I + Run - 1, I + Run});
            }
            I += Run;
            break;
        }
        case u'}': {
            // Inside a link braces are text.
            if (!Stack.empty() && Stack.back().Link) {
                I += RunLength(I, u'}');
                break;
            }
            if (Stack.empty()) {
                const qsizetype Run = RunLength(I, u'}');
                Items.push_back(
                    {Run >= 2 ? ItemKind::StrayClose : ItemKind::CloseBrace, false, I, I + Run});
                I += Run;
                break;
            }
            Piece& Top = Stack.back();
            const qsizetype Matching = std::min(RunLength(I, u'}', 3), Top.Count);
            if (Matching < 2) {
                ++I;
                break;
            }
            Top.Count -= Matching;
            I += Matching;
            if (Top.Count < 2)
                Close(I);
            break;
        }
        case u']': {
            if (Stack.empty() || !Stack.back().Link) {
                I += RunLength(I, u']');
                break;
            }
            if (RunLength(I, u']', 2) < 2) {
                ++I;
                break;
            }
            Piece& Top = Stack.back();
            Top.Count -= 2;
            I += 2;
            if (Top.Count < 2)
                Close(I);
            break;
        }
        default: { // '<'
            const qsizetype J = FHidden.After(I);
            if (J < 0) { // a comment never closed runs to the end
                if (Stack.empty())
                    Items.push_back({ItemKind::Nested, false, I, N});
                I = N;
                break;
            }
            if (J > I + 1 && Stack.empty())
                Items.push_back({ItemKind::Nested, false, I, J});
            I = J;
            break;
        }
        }
    }
    if (Stack.empty())
        return true;
    // What is still open never closes: it is text from now on. The pieces are
    // in the order of the text, as the strays are.
    std::vector<Stray> Merged;
    Merged.reserve(FStrays.size() + Stack.size());
    size_t A = 0;
    for (const Piece& P : Stack) {
        while (A < FStrays.size() && FStrays[A].Pos < P.RunStart)
            Merged.push_back(FStrays[A++]);
        if (A < FStrays.size() && FStrays[A].Pos == P.RunStart)
            Merged.push_back({P.RunStart, FStrays[A++].Count + P.Count});
        else
            Merged.push_back({P.RunStart, P.Count});
    }
    while (A < FStrays.size())
        Merged.push_back(FStrays[A++]);
    FStrays = std::move(Merged);
    return false;
}

bool Changes(const Item& It, bool IsUrl) {
    switch (It.Kind) {
    case ItemKind::Nested:
        return false;
    case ItemKind::OpenBrace:
    case ItemKind::CloseBrace:
        return IsUrl;
    default:
        return true;
    }
}

void Repeat(QString& Out, QStringView Text, qsizetype Times) {
    for (qsizetype K = 0; K < Times; ++K)
        Out.append(Text);
}

// Appends Value with Items (the walk of Value) escaped.
void WriteEscaped(QString& Out, QStringView Value, const std::vector<Item>& Items, bool IsUrl) {
    qsizetype Pos = 0;
    for (const Item& It : Items) {
        if (!Changes(It, IsUrl))
            continue;
        Out.append(Value.sliced(Pos, It.Start - Pos));
        const qsizetype Count = It.End - It.Start;
        switch (It.Kind) {
        case ItemKind::Bar:
            if (IsUrl)
                Out.append(u"%7C");
            // "{{!}}" next to a brace would join its braces into a longer run.
            else if ((It.Start > 0 && Value[It.Start - 1] == u'{') ||
                     (It.End < Value.size() && Value[It.End] == u'}'))
                Out.append(u"&#124;");
            else
                Out.append(u"{{!}}");
            break;
        case ItemKind::OpenBrace:
            Out.append(u"%7B");
            break;
        case ItemKind::CloseBrace:
            Out.append(u"%7D");
            break;
        case ItemKind::StrayOpen:
            if (IsUrl) {
                Repeat(Out, It.Link ? u"%5B" : u"%7B", Count);
            } else {
                // An odd one first: it stays text, as the character before the
                // run is no bracket of its kind, and entities follow it.
                if (Count % 2)
                    Out.append(It.Link ? u'[' : u'{');
                Repeat(Out, It.Link ? u"&#91;&#91;" : u"&#123;&#123;", Count / 2);
            }
            break;
        case ItemKind::StrayClose:
            if (IsUrl) {
                Repeat(Out, u"%7D", Count);
            } else {
                Repeat(Out, u"&#125;&#125;", Count / 2);
                if (Count % 2)
                    Out.append(u'}');
            }
            break;
        case ItemKind::Nested:
            break;
        }
        Pos = It.End;
    }
    Out.append(Value.sliced(Pos));
}

// The walk of Value when something in it changes on escaping; empty otherwise.
bool EscapeItems(QStringView Value, bool IsUrl, std::vector<Item>& Items) {
    if (!MayNeedEscape(Value))
        return false;
    ValueWalker(Value).Walk(Items);
    return std::any_of(Items.begin(), Items.end(),
                       [IsUrl](const Item& It) { return Changes(It, IsUrl); });
}

// Appends Text with the entities EscapeValue writes turned back; true when
// there was one.
bool AppendUnescapedText(QString& Out, QStringView Text) {
    static constexpr struct {
        QStringView Form;
        QStringView Plain;
    } Forms[] = {{u"&#124;", u"|"},
                 {u"&#123;&#123;", u"{{"},
                 {u"&#125;&#125;", u"}}"},
                 {u"&#91;&#91;", u"[["}};
    bool Any = false;
    qsizetype Pos = 0;
    for (qsizetype At = FindText(Text, u"&#"); At >= 0; At = FindText(Text, u"&#", At)) {
        bool Found = false;
        for (const auto& F : Forms) {
            if (Text.sliced(At).startsWith(F.Form)) {
                Out.append(Text.sliced(Pos, At - Pos));
                Out.append(F.Plain);
                At += F.Form.size();
                Pos = At;
                Found = Any = true;
                break;
            }
        }
        if (!Found)
            At += 2;
    }
    Out.append(Text.sliced(Pos));
    return Any;
}

// Appends Value unescaped; true when anything changed.
bool WriteUnescaped(QString& Out, QStringView Value) {
    std::vector<Item> Items;
    ValueWalker(Value).Walk(Items);
    bool Any = false;
    qsizetype Pos = 0;
    for (const Item& It : Items) {
        if (It.Kind != ItemKind::Nested)
            continue; // bars and lone braces are text to the forms
        Any |= AppendUnescapedText(Out, Value.sliced(Pos, It.Start - Pos));
        const QStringView Span = Value.sliced(It.Start, It.End - It.Start);
        if (Span == u"{{!}}") {
            Out.append(u'|');
            Any = true;
        } else {
            Out.append(Span);
        }
        Pos = It.End;
    }
    Any |= AppendUnescapedText(Out, Value.sliced(Pos));
    return Any;
}

} // namespace

void AppendEscapedValue(QString& Out, QStringView Value, bool IsUrl) {
    std::vector<Item> Items;
    if (EscapeItems(Value, IsUrl, Items))
        WriteEscaped(Out, Value, Items, IsUrl);
    else
        Out.append(Value);
}

QString EscapeValue(QStringView Value, bool IsUrl) {
    std::vector<Item> Items;
    if (!EscapeItems(Value, IsUrl, Items))
        return Value.toString();
    QString Out;
    Out.reserve(Value.size() + 16);
    WriteEscaped(Out, Value, Items, IsUrl);
    return Out;
}

QString EscapeValue(const QString& Value, bool IsUrl) {
    std::vector<Item> Items;
    if (!EscapeItems(Value, IsUrl, Items))
        return Value;
    QString Out;
    Out.reserve(Value.size() + 16);
    WriteEscaped(Out, Value, Items, IsUrl);
    return Out;
}

QString UnescapeValue(QStringView Value) {
    if (!MayNeedUnescape(Value))
        return Value.toString();
    QString Out;
    Out.reserve(Value.size());
    WriteUnescaped(Out, Value);
    return Out;
}

QString UnescapeValue(const QString& Value) {
    if (!MayNeedUnescape(Value))
        return Value;
    QString Out;
    Out.reserve(Value.size());
    return WriteUnescaped(Out, Value) ? Out : Value;
}
