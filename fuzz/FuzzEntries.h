// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What each fuzz target does with one input. The libFuzzer targets call these,
// and so does the replay test of the normal build, which feeds them the inputs
// kept in fuzz/regressions/<name>/.
#include <QByteArrayView>
#include <span>
#include <stdexcept>

namespace CitomatFuzz {

// A property that the code promises did not hold for an input.
class EFuzzCheck : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The INI parser, its typed reads and its writes, from the bytes of a file.
void RunIni(QByteArrayView Data);
// A template set loaded from an INI text, and put to use.
void RunTemplateSet(QByteArrayView Data);
// The import of one citation with the built-in template set; the first byte
// chooses the current language, the rest is the clipboard text.
void RunCiteImport(QByteArrayView Data);
// The citation finder and the article conversion, on UTF-16 and on UTF-8, with
// the built-in template set; the first byte chooses the target language and
// the options, the rest is the article.
void RunCiteFinder(QByteArrayView Data);
// Reading an opening reference tag from UTF-8 text, and writing it again: the
// tag written from what was read reads back the same, and so does a tag whose
// name is the whole text.
void RunRefTag(QByteArrayView Data);
// Encoding detection of a file's bytes, and writing the text back.
void RunTextEncoding(QByteArrayView Data);
// The Created page's file, from its bytes: read at start or only at the close,
// closed unchanged, added to as Create does, and saved unchanged under another
// name. Needs a QApplication; makes one when there is none.
void RunCreatedPage(QByteArrayView Data);

struct FuzzTarget {
    const char* Name; // the folder of its seeds and regressions
    void (*Run)(QByteArrayView Data);
};

// Every target, by name.
std::span<const FuzzTarget> Targets();

} // namespace CitomatFuzz
