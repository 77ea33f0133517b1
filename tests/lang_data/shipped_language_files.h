// The shipped language files as the game finds them in the staged data folder.
#pragma once

#include "base/text_and_files.h"
#include "lang/lang.h"
#include "lang/text_decode.h"

#include <string>
#include <vector>

namespace quorl::test {

struct TShippedLanguage {
    std::string name;    // file name without ".lng"
    std::string engname; // its Language Info
    std::string localname;
};

inline const std::vector<TShippedLanguage>& ShippedLanguages() {
    static const std::vector<TShippedLanguage> all = {
        {"english", "English", "English"},
        {"german", "German", "Deutsch"},
        {"russian", "Russian", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"},
    };
    return all;
}

inline std::string LanguageDir() {
    return std::string(QUORL_BUILD_DATA_DIR) + "/language/";
}

inline std::string LanguageBytes(const std::string& name) {
    TResultOf<std::string> bytes = ReadFileText(LanguageDir() + name + ".lng");
    return bytes ? std::move(*bytes) : std::string(); // missing: empty, which fails
}

inline TLangTexts LanguageTexts(const std::string& name) {
    TLangTexts t;
    t.Parse(LanguageBytes(name));
    return t;
}

} // namespace quorl::test
