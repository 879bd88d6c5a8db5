// Citomat - citation templates for Wikipedia editions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/LanguageNames.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

constexpr int EditionCount = 15;

// The editions whose names the table gives, in the order of its columns.
constexpr std::array<std::u16string_view, EditionCount> Editions{u"en", u"de", u"es", u"fr", u"it",
                                                                 u"pt", u"nl", u"pl", u"sv", u"ca",
                                                                 u"ru", u"uk", u"cs", u"ja", u"zh"};

struct Language {
    std::u16string_view Code;
    std::u16string_view OtherCodes; // ISO 639-2, space-separated
    // In the order of Editions: the name written, then after ";" other names
    // read; empty where the table has none.
    std::array<std::u16string_view, EditionCount> Names;
};

// clang-format off
constexpr Language Languages[] = {
    {u"en", u"eng", {u"English", u"Englisch", u"inglés", u"anglais", u"inglese", u"inglês",
        u"Engels", u"angielski", u"engelska", u"anglès", u"английский", u"англійська",
        u"angličtina", u"英語", u"英语;英文"}},
    {u"de", u"deu ger", {u"German", u"Deutsch", u"alemán", u"allemand", u"tedesco", u"alemão",
        u"Duits", u"niemiecki", u"tyska", u"alemany", u"немецкий", u"німецька", u"němčina",
        u"ドイツ語", u"德语;德文"}},
    {u"fr", u"fra fre", {u"French", u"Französisch", u"francés", u"français", u"francese",
        u"francês", u"Frans", u"francuski", u"franska", u"francès", u"французский",
        u"французька", u"francouzština", u"フランス語", u"法语;法文"}},
    {u"es", u"spa", {u"Spanish", u"Spanisch", u"español;castellano", u"espagnol", u"spagnolo",
        u"espanhol;castelhano", u"Spaans", u"hiszpański", u"spanska", u"castellà;espanyol",
        u"испанский", u"іспанська", u"španělština", u"スペイン語", u"西班牙语"}},
    {u"it", u"ita", {u"Italian", u"Italienisch", u"italiano", u"italien", u"italiano",
        u"italiano", u"Italiaans", u"włoski", u"italienska", u"italià", u"итальянский",
        u"італійська", u"italština", u"イタリア語", u"意大利语"}},
    {u"pt", u"por", {u"Portuguese", u"Portugiesisch", u"portugués", u"portugais",
        u"portoghese", u"português", u"Portugees", u"portugalski", u"portugisiska",
        u"portuguès", u"португальский", u"португальська", u"portugalština", u"ポルトガル語",
        u"葡萄牙语"}},
    {u"nl", u"nld dut", {u"Dutch", u"Niederländisch", u"neerlandés;holandés", u"néerlandais",
        u"olandese;neerlandese", u"neerlandês;holandês", u"Nederlands",
        u"niderlandzki;holenderski", u"nederländska", u"neerlandès",
        u"нидерландский;голландский", u"нідерландська;голландська", u"nizozemština",
        u"オランダ語", u"荷兰语"}},
    {u"pl", u"pol", {u"Polish", u"Polnisch", u"polaco", u"polonais", u"polacco",
        u"polonês;polaco", u"Pools", u"polski", u"polska", u"polonès", u"польский",
        u"польська", u"polština", u"ポーランド語", u"波兰语"}},
    {u"sv", u"swe", {u"Swedish", u"Schwedisch", u"sueco", u"suédois", u"svedese", u"sueco",
        u"Zweeds", u"szwedzki", u"svenska", u"suec", u"шведский", u"шведська", u"švédština",
        u"スウェーデン語", u"瑞典语"}},
    {u"ru", u"rus", {u"Russian", u"Russisch", u"ruso", u"russe", u"russo", u"russo",
        u"Russisch", u"rosyjski", u"ryska", u"rus", u"русский", u"російська", u"ruština",
        u"ロシア語", u"俄语;俄文"}},
    {u"uk", u"ukr", {u"Ukrainian", u"Ukrainisch", u"ucraniano", u"ukrainien", u"ucraino",
        u"ucraniano", u"Oekraïens", u"ukraiński", u"ukrainska", u"ucraïnès", u"украинский",
        u"українська", u"ukrajinština", u"ウクライナ語", u"乌克兰语"}},
    {u"cs", u"ces cze", {u"Czech", u"Tschechisch", u"checo", u"tchèque", u"ceco",
        u"tcheco;checo", u"Tsjechisch", u"czeski", u"tjeckiska", u"txec", u"чешский",
        u"чеська", u"čeština", u"チェコ語", u"捷克语"}},
    {u"ja", u"jpn", {u"Japanese", u"Japanisch", u"japonés", u"japonais", u"giapponese",
        u"japonês", u"Japans", u"japoński", u"japanska", u"japonès", u"японский", u"японська",
        u"japonština", u"日本語", u"日语;日文"}},
    {u"zh", u"zho chi", {u"Chinese", u"Chinesisch", u"chino", u"chinois", u"cinese",
        u"chinês", u"Chinees", u"chiński", u"kinesiska", u"xinès", u"китайский",
        u"китайська", u"čínština", u"中国語", u"中文;汉语"}},
    {u"ar", u"ara", {u"Arabic", u"Arabisch", u"árabe", u"arabe", u"arabo", u"árabe",
        u"Arabisch", u"arabski", u"arabiska", u"àrab", u"арабский", u"арабська",
        u"arabština", u"アラビア語", u"阿拉伯语"}},
    {u"ca", u"cat", {u"Catalan", u"Katalanisch", u"catalán", u"catalan", u"catalano",
        u"catalão", u"Catalaans", u"kataloński", u"katalanska", u"català",
        u"каталанский;каталонский", u"каталонська", u"katalánština",
        u"カタルーニャ語;カタロニア語", u"加泰罗尼亚语"}},
    {u"da", u"dan", {u"Danish", u"Dänisch", u"danés", u"danois", u"danese", u"dinamarquês",
        u"Deens", u"duński", u"danska", u"danès", u"датский", u"данська", u"dánština",
        u"デンマーク語", u"丹麦语"}},
    {u"fi", u"fin", {u"Finnish", u"Finnisch", u"finés;finlandés", u"finnois", u"finlandese",
        u"finlandês", u"Fins", u"fiński", u"finska", u"finès;finlandès", u"финский",
        u"фінська", u"finština", u"フィンランド語", u"芬兰语"}},
    {u"el", u"ell gre", {u"Greek", u"Griechisch", u"griego", u"grec", u"greco", u"grego",
        u"Grieks", u"grecki", u"grekiska", u"grec", u"греческий", u"грецька", u"řečtina",
        u"ギリシア語;ギリシャ語", u"希腊语"}},
    {u"he", u"heb", {u"Hebrew", u"Hebräisch", u"hebreo", u"hébreu", u"ebraico", u"hebraico",
        u"Hebreeuws", u"hebrajski", u"hebreiska", u"hebreu", u"иврит", u"іврит",
        u"hebrejština", u"ヘブライ語", u"希伯来语"}},
    {u"hu", u"hun", {u"Hungarian", u"Ungarisch", u"húngaro", u"hongrois", u"ungherese",
        u"húngaro", u"Hongaars", u"węgierski", u"ungerska", u"hongarès", u"венгерский",
        u"угорська", u"maďarština", u"ハンガリー語", u"匈牙利语"}},
    {u"id", u"ind", {u"Indonesian", u"Indonesisch", u"indonesio", u"indonésien",
        u"indonesiano", u"indonésio", u"Indonesisch", u"indonezyjski", u"indonesiska",
        u"indonesi", u"индонезийский", u"індонезійська", u"indonéština", u"インドネシア語",
        u"印尼语;印度尼西亚语"}},
    {u"ko", u"kor", {u"Korean", u"Koreanisch", u"coreano", u"coréen", u"coreano", u"coreano",
        u"Koreaans", u"koreański", u"koreanska", u"coreà", u"корейский", u"корейська",
        u"korejština", u"朝鮮語;韓国語", u"韩语;朝鲜语"}},
    {u"la", u"lat", {u"Latin", u"Latein", u"latín", u"latin", u"latino", u"latim", u"Latijn",
        u"łaciński;łacina", u"latin", u"llatí", u"латинский;латынь", u"латинська;латина",
        u"latina", u"ラテン語", u"拉丁语"}},
    {u"no", u"nor", {u"Norwegian", u"Norwegisch", u"noruego", u"norvégien", u"norvegese",
        u"norueguês", u"Noors", u"norweski", u"norska", u"noruec", u"норвежский",
        u"норвезька", u"norština", u"ノルウェー語", u"挪威语"}},
    {u"fa", u"fas per", {u"Persian;Farsi", u"Persisch", u"persa", u"persan", u"persiano",
        u"persa", u"Perzisch", u"perski", u"persiska", u"persa", u"персидский;фарси",
        u"перська", u"perština", u"ペルシア語;ペルシャ語", u"波斯语"}},
    {u"ro", u"ron rum", {u"Romanian", u"Rumänisch", u"rumano", u"roumain", u"rumeno;romeno",
        u"romeno", u"Roemeens", u"rumuński", u"rumänska", u"romanès", u"румынский",
        u"румунська", u"rumunština", u"ルーマニア語", u"罗马尼亚语"}},
    {u"sk", u"slk slo", {u"Slovak", u"Slowakisch", u"eslovaco", u"slovaque", u"slovacco",
        u"eslovaco", u"Slowaaks", u"słowacki", u"slovakiska", u"eslovac", u"словацкий",
        u"словацька", u"slovenština", u"スロバキア語", u"斯洛伐克语"}},
    {u"sr", u"srp", {u"Serbian", u"Serbisch", u"serbio", u"serbe", u"serbo", u"sérvio",
        u"Servisch", u"serbski", u"serbiska", u"serbi", u"сербский", u"сербська",
        u"srbština", u"セルビア語", u"塞尔维亚语"}},
    {u"hr", u"hrv", {u"Croatian", u"Kroatisch", u"croata", u"croate", u"croato", u"croata",
        u"Kroatisch", u"chorwacki", u"kroatiska", u"croat", u"хорватский", u"хорватська",
        u"chorvatština", u"クロアチア語", u"克罗地亚语"}},
    {u"tr", u"tur", {u"Turkish", u"Türkisch", u"turco", u"turc", u"turco", u"turco", u"Turks",
        u"turecki", u"turkiska", u"turc", u"турецкий", u"турецька", u"turečtina",
        u"トルコ語", u"土耳其语"}},
    {u"vi", u"vie", {u"Vietnamese", u"Vietnamesisch", u"vietnamita", u"vietnamien",
        u"vietnamita", u"vietnamita", u"Vietnamees", u"wietnamski", u"vietnamesiska",
        u"vietnamita", u"вьетнамский", u"в’єтнамська;в'єтнамська;вʼєтнамська",
        u"vietnamština", u"ベトナム語", u"越南语"}},
    {u"hi", u"hin", {u"Hindi", u"Hindi", u"hindi", u"hindi", u"hindi", u"hindi", u"Hindi",
        u"hindi", u"hindi", u"hindi", u"хинди", u"гінді", u"hindština", u"ヒンディー語",
        u"印地语"}},
    {u"bg", u"bul", {u"Bulgarian", u"Bulgarisch", u"búlgaro", u"bulgare", u"bulgaro",
        u"búlgaro", u"Bulgaars", u"bułgarski", u"bulgariska", u"búlgar", u"болгарский",
        u"болгарська", u"bulharština", u"ブルガリア語", u"保加利亚语"}},
    {u"et", u"est", {u"Estonian", u"Estnisch", u"estonio", u"estonien", u"estone",
        u"estoniano;estónio;estônio", u"Ests", u"estoński", u"estniska", u"estonià",
        u"эстонский", u"естонська", u"estonština", u"エストニア語", u"爱沙尼亚语"}},
    {u"lt", u"lit", {u"Lithuanian", u"Litauisch", u"lituano", u"lituanien", u"lituano",
        u"lituano", u"Litouws", u"litewski", u"litauiska", u"lituà", u"литовский",
        u"литовська", u"litevština", u"リトアニア語", u"立陶宛语"}},
    {u"lv", u"lav", {u"Latvian", u"Lettisch", u"letón", u"letton", u"lettone", u"letão",
        u"Lets", u"łotewski", u"lettiska", u"letó", u"латышский", u"латиська;латвійська",
        u"lotyština", u"ラトビア語", u"拉脱维亚语"}},
    {u"sl", u"slv", {u"Slovenian;Slovene", u"Slowenisch", u"esloveno", u"slovène", u"sloveno",
        u"esloveno", u"Sloveens", u"słoweński", u"slovenska", u"eslovè", u"словенский",
        u"словенська", u"slovinština", u"スロベニア語", u"斯洛文尼亚语"}},
    {u"eu", u"eus baq", {u"Basque", u"Baskisch", u"vasco;euskera", u"basque", u"basco",
        u"basco", u"Baskisch", u"baskijski", u"baskiska", u"basc", u"баскский", u"баскська",
        u"baskičtina", u"バスク語", u"巴斯克语"}},
    {u"th", u"tha", {u"Thai", u"Thailändisch", u"tailandés", u"thaï", u"thailandese",
        u"tailandês", u"Thai", u"tajski", u"thailändska", u"", u"тайский", u"тайська",
        u"thajština", u"タイ語", u"泰语"}},
};
// clang-format on

QString ToQString(std::u16string_view S) {
    return QStringView(S.data(), qsizetype(S.size())).toString();
}

// Row numbers by lower-case code and by lower-case name; -1 for a name two
// languages share, which is then read as neither.
struct Lookups {
    QHash<QString, int> Codes;
    QHash<QString, int> Names;
};

void Add(QHash<QString, int>& Hash, const QString& Key, int Row) {
    const auto It = Hash.constFind(Key);
    if (It == Hash.cend()) {
        Hash.insert(Key, Row);
    } else if (*It != Row) {
        Q_ASSERT_X(false, "LanguageNames", "two languages of the table share a code or name");
        Hash[Key] = -1;
    }
}

const Lookups& TheLookups() {
    static const Lookups L = [] {
        Lookups R;
        for (int Row = 0; Row < int(std::size(Languages)); ++Row) {
            const Language& Lang = Languages[size_t(Row)];
            Add(R.Codes, ToQString(Lang.Code), Row);
            for (const QString& Other : ToQString(Lang.OtherCodes).split(u' ', Qt::SkipEmptyParts))
                Add(R.Codes, Other, Row);
            for (const std::u16string_view Names : Lang.Names)
                for (const QString& Name : ToQString(Names).split(u';', Qt::SkipEmptyParts))
                    Add(R.Names, Name.toLower(), Row);
        }
        return R;
    }();
    return L;
}

int EditionColumn(QStringView Edition) {
    for (int E = 0; E < EditionCount; ++E)
        if (QStringView(Editions[size_t(E)].data(), qsizetype(Editions[size_t(E)].size()))
                .compare(Edition, Qt::CaseInsensitive) == 0)
            return E;
    return -1;
}

bool IsAsciiLetter(QChar Ch) {
    return (Ch >= u'a' && Ch <= u'z') || (Ch >= u'A' && Ch <= u'Z');
}

bool IsAsciiAlnum(QChar Ch) {
    return IsAsciiLetter(Ch) || (Ch >= u'0' && Ch <= u'9');
}

// The table row of a code's language with the code in its usual form: the
// table's two-letter code, then each subtag after a "-" with a two-letter
// region in upper case, a four-letter script capitalised and others in lower
// case. -1 when Value is not a code, or not of a table language.
int RowOfCode(QStringView Value, QString& Normal) {
    const QList<QStringView> Subtags = Value.split(u'-');
    const QStringView Primary = Subtags.first();
    if (Primary.size() < 2 || Primary.size() > 3 ||
        !std::all_of(Primary.begin(), Primary.end(), IsAsciiLetter))
        return -1;
    const int Row = TheLookups().Codes.value(Primary.toString().toLower(), -1);
    if (Row < 0)
        return -1;
    Normal = ToQString(Languages[size_t(Row)].Code);
    for (qsizetype I = 1; I < Subtags.size(); ++I) {
        const QStringView Sub = Subtags[I];
        if (Sub.isEmpty() || Sub.size() > 8 || !std::all_of(Sub.begin(), Sub.end(), IsAsciiAlnum))
            return -1;
        QString Part = Sub.toString().toLower();
        if (Part.size() == 2)
            Part = Part.toUpper();
        else if (Part.size() == 4 && IsAsciiLetter(Part[0]))
            Part[0] = Part[0].toUpper();
        Normal += u'-' + Part;
    }
    return Row;
}

} // namespace

QString LanguageCode(QStringView Value) {
    Value = Value.trimmed();
    if (Value.isEmpty())
        return {};
    QString Code;
    if (RowOfCode(Value, Code) >= 0)
        return Code;
    const int Row = TheLookups().Names.value(Value.toString().toLower(), -1);
    return Row < 0 ? QString() : ToQString(Languages[size_t(Row)].Code);
}

QString LanguageName(QStringView Code, QStringView Edition) {
    const int Column = EditionColumn(Edition);
    QString Normal;
    const int Row = RowOfCode(Code.trimmed(), Normal);
    if (Column < 0 || Row < 0 || Normal.contains(u'-'))
        return {};
    const QString Names = ToQString(Languages[size_t(Row)].Names[size_t(Column)]);
    return Names.section(u';', 0, 0);
}

QString LanguageValueFor(QStringView Value, bool AsName, QStringView Edition) {
    if (Value.trimmed().isEmpty())
        return Value.toString();
    QStringList Items;
    for (const QStringView Item : Value.split(u',')) {
        QString Written = LanguageCode(Item);
        if (AsName && !Written.isEmpty())
            Written = LanguageName(Written, Edition);
        if (Written.isEmpty())
            return Value.toString();
        Items.append(Written);
    }
    return Items.join(u", "_s);
}

QStringList KnownLanguageCodes() {
    QStringList Codes;
    for (const Language& Lang : Languages)
        Codes.append(ToQString(Lang.Code));
    return Codes;
}
