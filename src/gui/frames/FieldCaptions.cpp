// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames/FieldCaptions.h"

#include <QHash>

#include "base/Translation.h"

using namespace Qt::StringLiterals;

namespace {

// Turns a record label into the caption shown beside its box, in the interface language. The table
// pairs each label with a source text that N_ only marks for translation; FieldCaption translates
// it at the moment of the call. One kind-specific case is decided before the table is consulted,
// and a label the table lacks comes back unchanged. Row order carries no meaning, because lookups
// go through a hash built from the table.
struct Caption {
    const char* Label;
    const char* Text;
};

// Captions in the style of the form's first fields: title case, short.
const Caption Captions[] = {
    {"url", N_("URL")},
    {"title", N_("Title")},
    {"coauthors", N_("Coauthors")},
    {"date", N_("Date")},
    {"page", N_("Page")},
    {"pages", N_("Pages")},
    {"doi", N_("DOI")},
    {"location", N_("Location")},
    {"year", N_("Year")},
    {"month", N_("Month")},
    {"accessdate", N_("Access Date")},
    {"booktitle", N_("Book Title")},
    {"publisher", N_("Publisher")},
    {"editor", N_("Editor")},
    {"quote", N_("Quote")},
    {"volume", N_("Volume")},
    {"journal", N_("Journal")},
    {"issue", N_("Issue")},
    {"issn", N_("ISSN")},
    {"edition", N_("Edition")},
    {"chapter", N_("Chapter")},
    {"isbn", N_("ISBN")},
    {"agency", N_("Agency")},
    {"work", N_("Work")},
    {"archiveurl", N_("Archive URL")},
    {"archivedate", N_("Archive Date")},
    {"urlstatus", N_("URL Status")},
    {"language", N_("Source Language")},
    {"format", N_("Format")},
    {"transtitle", N_("Translated Title")},
    {"scripttitle", N_("Original Script Title")},
    {"titlelink", N_("Title Link")},
    {"subtitle", N_("Subtitle")},
    {"titlesupplement", N_("Title Supplement")},
    {"series", N_("Series")},
    {"chapterurl", N_("Chapter URL")},
    {"editorlast", N_("Editor Last")},
    {"editorfirst", N_("Editor First")},
    {"editorlink", N_("Editor Link")},
    {"translator", N_("Translator")},
    {"translatorlast", N_("Translator Last")},
    {"translatorfirst", N_("Translator First")},
    {"others", N_("Others")},
    {"via", N_("Via")},
    {"publicationplace", N_("Publication Place")},
    {"publicationdate", N_("Publication Date")},
    {"origdate", N_("Original Date")},
    {"at", N_("Position")},
    {"totalpages", N_("Total Pages")},
    {"type", N_("Type")},
    {"pmid", N_("PMID")},
    {"pmc", N_("PMC")},
    {"bibcode", N_("Bibcode")},
    {"arxiv", N_("arXiv")},
    {"oclc", N_("OCLC")},
    {"jstor", N_("JSTOR")},
    {"s2cid", N_("S2CID")},
    {"hdl", N_("HDL")},
    {"citeseerx", N_("CiteSeerX")},
    {"ssrn", N_("SSRN")},
    {"doiaccess", N_("DOI Access")},
    {"urlaccess", N_("URL Access")},
    {"vauthors", N_("Vancouver Authors")},
    {"displayauthors", N_("Authors Shown")},
    {"comment", N_("Comment")},
    {"ref", N_("Anchor")},
    {"df", N_("Date Style")},
    {"postscript", N_("Postscript")},
};

} // namespace

// The News case must stay ahead of the lookup, as the table also has a row for "work": a news page
// gets "Newspaper", every other kind gets "Work".
QString FieldCaption(CiteKind Kind, const QString& Label) {
    // A news source's work is its newspaper.
    if (Kind == ckNews && Label == u"work"_s)
        return tr_("Newspaper");
    // Built on the first call that gets here and kept from then on. It holds the untranslated
    // texts, so a cached entry is not tied to one language; the pointers stay valid because they
    // point at string literals.
    static const QHash<QString, const char*> Texts = [] {
        QHash<QString, const char*> H;
        for (const Caption& C : Captions)
            H.insert(QString::fromLatin1(C.Label), C.Text);
        return H;
    }();
    // An absent label gives a null pointer, and the next line then returns the label itself.
    const char* Text = Texts.value(Label);
    return Text ? tr_(Text) : Label;
}
