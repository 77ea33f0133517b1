// The shipped language files: each is read in its own encoding, has exactly the keys of the
// English file, asks for the same arguments in the same order, and comes with its flag.
#include "base/text_and_files.h"
#include "lang/text_format.h"
#include "lang_data/shipped_language_files.h"
#include "raster/image_io.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace quorl {
namespace {

using test::LanguageBytes;
using test::LanguageDir;
using test::LanguageTexts;
using test::ShippedLanguages;

std::string Where(const LANG_ITEM& item) {
    return std::string(LANG_GROUP_NAMES[item.group]) + " / " + item.key;
}

// (group, key) of every item, keys as written.
std::set<std::pair<int32_t, std::string>> KeysOf(const TLangTexts& t) {
    std::set<std::pair<int32_t, std::string>> keys;
    for (const LANG_ITEM& item : t.Items())
        keys.emplace(item.group, item.key);
    return keys;
}

TEST(ShippedLanguages, EachFileIsReadInItsOwnEncoding) {
    struct Case {
        std::string name;
        std::string mark; // the byte-order mark the file must start with
        int32_t group;    // an item whose text is not plain ASCII
        std::string key, expected;
    };
    const Case cases[] = {
        {"english", "", LG_ALL, "B_Cancel", "Cancel"},
        {"german", "\xEF\xBB\xBF", LG_MAIN_FORM, "MI_FileOpen",
         "\xC3\x96"
         "ffnen"},
        {"russian", "\xFF\xFE", LG_ALL, "B_Cancel",
         "\xD0\x9E\xD1\x82\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = LanguageBytes(c.name);
        ASSERT_FALSE(bytes.empty());
        if (c.mark.empty()) {
            // Without a mark the file must read the same as UTF-8 and in any 8-bit code page.
            EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(),
                                    [](char b) { return static_cast<unsigned char>(b) < 0x80; }));
        } else {
            EXPECT_EQ(bytes.substr(0, c.mark.size()), c.mark);
        }
        const std::string text = DecodeText(bytes);
        EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << "undecodable bytes";
        EXPECT_EQ(LanguageTexts(c.name).Lookup(c.group, c.key), c.expected);
    }
}

TEST(ShippedLanguages, LanguageInfoNamesEachLanguage) {
    for (const auto& lang : ShippedLanguages()) {
        SCOPED_TRACE(lang.name);
        LANG_INFO info;
        ASSERT_TRUE(ReadLanguageInfo(LanguageBytes(lang.name), lang.name, info));
        EXPECT_EQ(info.engname, lang.engname);
        EXPECT_EQ(info.localname, lang.localname);
        EXPECT_FALSE(info.author.empty());
        EXPECT_FALSE(info.l_onlyinterface.empty());
    }
}

// Every line is blank, a comment, a group line naming a group exactly, or an item inside a
// group: a mistyped group line would silently file the following texts under the previous group.
TEST(ShippedLanguages, EveryLineIsAGroupAnItemOrAComment) {
    for (const auto& lang : ShippedLanguages()) {
        SCOPED_TRACE(lang.name);
        const std::string text = DecodeText(LanguageBytes(lang.name));
        bool inGroup = false;
        int lineNo = 0;
        for (std::string_view raw : SplitLines(text)) {
            ++lineNo;
            const std::string_view line = TrimControls(raw);
            if (line.empty() || line.front() == ';') continue;
            if (line.front() == '[') {
                const bool known = line.size() > 2 && line.back() == ']' &&
                                   LangGroupOf(line.substr(1, line.size() - 2)) >= 0;
                EXPECT_TRUE(known) << "line " << lineNo << ": " << line;
                inGroup = inGroup || known;
            } else if (line.front() == '<') {
                const size_t close = line.find('>');
                EXPECT_TRUE(close != std::string_view::npos && close > 1 && inGroup)
                    << "line " << lineNo << ": " << line;
            } else {
                ADD_FAILURE() << "line " << lineNo
                              << " is neither comment, group nor item: " << line;
            }
        }
    }
}

TEST(ShippedLanguages, NoKeyTwiceInAGroup) {
    for (const auto& lang : ShippedLanguages()) {
        SCOPED_TRACE(lang.name);
        const TLangTexts texts = LanguageTexts(lang.name);
        std::set<std::pair<int32_t, std::string>> seen;
        for (const LANG_ITEM& item : texts.Items())
            EXPECT_TRUE(seen.emplace(item.group, LowerAscii(item.key)).second)
                << Where(item) << " appears twice; only the first is ever shown";
    }
}

TEST(ShippedLanguages, TranslationsHaveExactlyTheKeysOfEnglish) {
    const auto english = KeysOf(LanguageTexts("english"));
    ASSERT_FALSE(english.empty());
    for (const auto& lang : ShippedLanguages()) {
        if (lang.name == "english") continue;
        SCOPED_TRACE(lang.name);
        const auto keys = KeysOf(LanguageTexts(lang.name));
        for (const auto& k : english)
            EXPECT_TRUE(keys.count(k))
                << "missing " << LANG_GROUP_NAMES[k.first] << " / " << k.second;
        for (const auto& k : keys)
            EXPECT_TRUE(english.count(k))
                << "not in English: " << LANG_GROUP_NAMES[k.first] << " / " << k.second;
    }
}

// A "%" that is not "%s", "%d" or "%%" is shown as it stands, which is never what a translator
// meant ("%i", "% d", "%1").
TEST(ShippedLanguages, TextsAreNonEmptyAndPercentSignsArePlaceholders) {
    for (const auto& lang : ShippedLanguages()) {
        SCOPED_TRACE(lang.name);
        const TLangTexts texts = LanguageTexts(lang.name);
        for (const LANG_ITEM& item : texts.Items()) {
            EXPECT_FALSE(item.value.empty()) << Where(item);
            const std::string& v = item.value;
            for (size_t i = 0; i < v.size(); ++i) {
                if (v[i] != '%') continue;
                const bool ok =
                    i + 1 < v.size() && (v[i + 1] == 's' || v[i + 1] == 'd' || v[i + 1] == '%');
                EXPECT_TRUE(ok) << Where(item) << ": " << v;
                ++i;
            }
        }
    }
}

// The game fills the placeholders by position, so a translation must ask for the same kinds in
// the same order; and "$D" is a line break only in message boxes, so a translation may use it
// only where the English text does (elsewhere it would show as "$D").
TEST(ShippedLanguages, TranslationsAskForTheSameArguments) {
    const TLangTexts english = LanguageTexts("english");
    for (const auto& lang : ShippedLanguages()) {
        if (lang.name == "english") continue;
        SCOPED_TRACE(lang.name);
        const TLangTexts texts = LanguageTexts(lang.name);
        for (const LANG_ITEM& item : texts.Items()) {
            if (!english.Has(item.group, item.key)) continue; // reported by the key test
            const std::string original = english.Lookup(item.group, item.key);
            EXPECT_EQ(PlaceholdersOf(item.value), PlaceholdersOf(original))
                << Where(item) << ": \"" << item.value << "\" for \"" << original << "\"";
            if (original.find("$D") == std::string::npos) {
                EXPECT_EQ(item.value.find("$D"), std::string::npos) << Where(item);
            }
        }
    }
}

TEST(ShippedLanguages, TheLanguageListOffersEachWithItsFlag) {
    const std::vector<LANG_INFO> list = BuildLanguageList(LanguageDir());
    std::vector<std::string> order;
    for (const LANG_INFO& info : list)
        order.push_back(info.name);
    for (const auto& lang : ShippedLanguages()) {
        SCOPED_TRACE(lang.name);
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const LANG_INFO& i) { return i.name == lang.name; });
        ASSERT_NE(it, list.end());
        EXPECT_EQ(it->engname, lang.engname);
        ASSERT_FALSE(it->sFlagFile.empty());
        // The list shows flags at 60 x 40; fuchsia around the 4:3 flag is transparent.
        const TResultOf<TMyBitmap> read = LoadPictureFile(it->sFlagFile);
        ASSERT_TRUE(read) << read.message;
        const TMyBitmap& flag = *read;
        EXPECT_EQ(flag.Width(), 60);
        EXPECT_EQ(flag.Height(), 40);
        EXPECT_EQ(flag.GetPixel(0, 0), 0xFF00FF);
        EXPECT_EQ(flag.GetPixel(59, 39), 0xFF00FF);
        EXPECT_NE(flag.GetPixel(30, 20), 0xFF00FF);
    }
    // Sorted by English name.
    const auto pos = [&](const std::string& n) {
        return std::find(order.begin(), order.end(), n) - order.begin();
    };
    EXPECT_LT(pos("english"), pos("german"));
    EXPECT_LT(pos("german"), pos("russian"));
}

} // namespace
} // namespace quorl
