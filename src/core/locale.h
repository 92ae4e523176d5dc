// The process locale and the case services that the String operations build on: lower-casing,
// case folding (also with a way back to positions in the unfolded text), comparison at primary
// collation strength and byte-wise lower-casing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <locale>
#include <string>
#include <string_view>
#include <vector>

namespace core::string {

// Installs the process locale: a boost.locale (ICU back end) locale for the name, with ".UTF-8"
// appended unless the name holds it, as the global std::locale and the standard streams' locale,
// and the same name as ICU's default locale. When no UTF-8 locale can be generated for the name,
// C.UTF-8 takes its place in the std::locale (logged as a warning). Runs once at the start of
// main, before any other thread exists, and formats a number under the new locale there, so that
// what that formatting makes on first use is made before threads format numbers at once. Returns
// the stored locale name.
const std::string& setLocale(const std::string& name);

// The locale the text services read: the global locale once setLocale has installed it; before
// that, a built-in en_US.UTF-8 locale of the same back end (the global locale is not touched).
std::locale textLocale();

// Full Unicode case folding of UTF-8 text under the process locale ("ß" folds to "ss").
std::string foldCase(const std::string& text);

// Compares two byte ranges with the process locale's collator at primary strength (base
// letters only: case and accents are ignored); -1, 0 or +1.
int32_t collatePrimary(std::string_view a, std::string_view b);

// Each byte through the ctype<char> facet of the global locale: only A to Z change in a UTF-8
// locale; the bytes of multi-byte sequences pass unchanged.
std::string lowerBytes(const std::string& text);

// The case-folded form of a text together with the way back from folded offsets to offsets in
// the text it was folded from. Folding works code point by code point, so the two texts line up
// at the start and end of every code point's fold; inside the fold of one code point ("ß" to
// "ss", "İ" to "i̇") there is no matching offset in the unfolded text. The folded text is the
// one foldCase gives: full default Unicode folding, which no locale changes.
class FoldedText {
public:
    explicit FoldedText(std::string_view text);

    const std::string& text() const { return m_text; }
    // The unfolded offset of a folded offset where the texts line up, else -1.
    int64_t originalOffset(size_t folded) const;
    // Finds the first occurrence of the folded needle at or after the folded offset `from` that
    // starts and ends where the texts line up, so that it covers whole code points of the
    // unfolded text. Gives its unfolded range [begin, end) and moves `from` past it; false when
    // there is none (always for an empty needle).
    bool find(std::string_view foldedNeedle, size_t& from, size_t& begin, size_t& end) const;

private:
    // One code point whose fold differs from it: where it starts in either text and its byte
    // lengths. Between two changes the texts are identical byte for byte.
    struct Change {
        uint32_t source;
        uint32_t sourceLength;
        uint32_t folded;
        uint32_t foldedLength;
    };

    std::string m_text;
    std::vector<Change> m_changes;
};

}  // namespace core::string
