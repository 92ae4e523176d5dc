// The process locale and the case services of the text layer: lower-casing, case folding (with
// the way back to unfolded positions), primary-strength collation and byte-wise lower-casing.
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/edits.h>
#include <unicode/locid.h>
#include <unicode/stringoptions.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <boost/locale/collator.hpp>
#include <boost/locale/conversion.hpp>
#include <boost/locale/generator.hpp>
#include <boost/locale/info.hpp>
#include <boost/locale/localization_backend.hpp>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/locale.h"
#include "core/log.h"
#include "core/log_source.h"
#include "core/string.h"

namespace core {
namespace {

namespace bl = boost::locale;

KESTRO_LOG_SOURCE(kSourceFile, "src/core/string");
constexpr const char* kUtf8Marker = ".UTF-8";
// Takes the place of a locale that cannot be generated; the ICU back end always has it.
constexpr const char* kFallbackLocale = "C.UTF-8";
// What the case services read before setLocale has run.
constexpr const char* kBuiltinLocale = "en_US.UTF-8";

// Process-wide state. setLocale writes it once, on the main thread, before other threads start;
// afterwards it is only read.
std::string g_localeName;
// A copy of the installed global locale: keeps the collator facet alive.
std::locale g_localeCopy;
const bl::collator<char>* g_collator = nullptr;

// A UTF-8 locale of boost.locale's ICU back end, which needs no operating-system locale.
std::locale generateLocale(const std::string& name) {
    // The back end does not check the ICU locale it builds, and its date formats crash on a
    // "bogus" one (a language of twelve letters is enough), so such names stop here.
    if (icu::Locale(name.c_str()).isBogus() || icu::Locale::createCanonical(name.c_str()).isBogus()) {
        throw std::runtime_error("ICU cannot hold the name");
    }
    bl::localization_backend_manager backends = bl::localization_backend_manager::global();
    backends.select("icu");
    bl::generator generator(backends);
    generator.locale_cache_enabled(true);
    std::locale locale = generator.generate(name);
    if (!std::use_facet<bl::info>(locale).utf8()) throw std::runtime_error("not a UTF-8 locale");
    return locale;
}

const std::locale& builtinLocale() {
    static const std::locale locale = generateLocale(kBuiltinLocale);
    return locale;
}

// The generated locale for the full name; C.UTF-8 in its place when that fails; nothing when
// even that fails (the global locale then stays as it is).
std::optional<std::locale> localeFor(const std::string& fullName) {
    try {
        return generateLocale(fullName);
    } catch (const std::exception& error) {
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::string::setLocale",
                   String("Cannot set locale %1: %2; using %3 instead").arg(fullName).arg(error.what()).arg(
                       kFallbackLocale));
    }
    try {
        return generateLocale(kFallbackLocale);
    } catch (const std::exception& error) {
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::string::setLocale",
                   String("Cannot set locale %1: %2").arg(kFallbackLocale).arg(error.what()));
    }
    return std::nullopt;
}

const bl::converter<char>& converterOf(const std::locale& locale) {
    return std::use_facet<bl::converter<char>>(locale);
}

// The first number a stream formats under a boost.locale locale makes the mutex of Boost.Locale's
// global time zone, which every stream's formatting state reads: a function-local static, whose
// guard the library checks inline, where ThreadSanitizer cannot see it, so two pool threads that
// format their first numbers at once (the positions of parse errors) are reported as a race.
// Made here, on the one thread, it exists before any other thread starts.
void makeFormattingState() {
    std::ostringstream first;
    first << 0;
}

}  // namespace

namespace string {

const std::string& setLocale(const std::string& name) {
    const std::string fullName = name.find(kUtf8Marker) != std::string::npos ? name : name + kUtf8Marker;
    if (const std::optional<std::locale> locale = localeFor(fullName)) {
        std::locale::global(*locale);
        std::cout.imbue(*locale);
        std::cerr.imbue(*locale);
        makeFormattingState();
    }
    g_localeName = fullName;
    g_localeCopy = std::locale();
    g_collator = std::has_facet<bl::collator<char>>(g_localeCopy) ? &std::use_facet<bl::collator<char>>(g_localeCopy)
                                                                   : nullptr;

    // ICU takes any name; a name it cannot hold at all gives a "bogus" locale, which it would
    // silently turn into its root locale, so that is reported like an error of its own.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(fullName.c_str());
    if (icuLocale.isBogus()) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
    } else {
        icu::Locale::setDefault(icuLocale, status);
    }
    if (U_FAILURE(status)) {
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::string::setLocale",
                   String("Cannot set ICU locale: %1").arg(u_errorName(status)));
    }
    return g_localeName;
}

std::locale textLocale() {
    std::locale global;
    if (std::has_facet<bl::converter<char>>(global)) return global;
    return builtinLocale();
}

std::string foldCase(const std::string& text) {
    if (text.empty()) return {};
    const std::locale locale = textLocale();
    return converterOf(locale).convert(bl::converter_base::case_folding, text.data(), text.data() + text.size());
}

int32_t collatePrimary(std::string_view a, std::string_view b) {
    const bl::collator<char>* collator = g_collator;
    if (collator == nullptr) collator = &std::use_facet<bl::collator<char>>(builtinLocale());
    // An empty view may carry no pointer at all; the collator wants a real (empty) range.
    static const char kNothing[] = "";
    const char* pa = a.empty() ? kNothing : a.data();
    const char* pb = b.empty() ? kNothing : b.data();
    const int result = collator->compare(bl::collator_base::primary, pa, pa + a.size(), pb, pb + b.size());
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

std::string lowerBytes(const std::string& text) {
    std::string lowered = text;
    if (!lowered.empty()) {
        std::use_facet<std::ctype<char>>(std::locale()).tolower(lowered.data(), lowered.data() + lowered.size());
    }
    return lowered;
}

FoldedText::FoldedText(std::string_view text) {
    if (text.empty()) return;
    icu::StringByteSink<std::string> sink(&m_text, static_cast<int32_t>(text.size()));
    icu::Edits edits;
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink,
                           &edits, status);
    // The only failures left for valid arguments are exhausted memory and a folded text too
    // long for ICU's 32-bit lengths; both mean the copy could not be built.
    if (U_FAILURE(status)) throw std::bad_alloc();
    // The fine iterator reports every changed code point on its own, so every code-point edge of
    // the unfolded text stays visible.
    icu::Edits::Iterator change = edits.getFineChangesIterator();
    while (change.next(status)) {
        m_changes.push_back({static_cast<uint32_t>(change.sourceIndex()), static_cast<uint32_t>(change.oldLength()),
                             static_cast<uint32_t>(change.destinationIndex()),
                             static_cast<uint32_t>(change.newLength())});
    }
}

int64_t FoldedText::originalOffset(size_t folded) const {
    if (folded > m_text.size()) return -1;
    // The last change that starts at or before the folded offset.
    const auto after = std::upper_bound(m_changes.begin(), m_changes.end(), folded,
                                        [](size_t offset, const Change& change) { return offset < change.folded; });
    if (after == m_changes.begin()) return static_cast<int64_t>(folded);
    const Change& change = *(after - 1);
    if (folded == change.folded) return change.source;
    const size_t foldedEnd = size_t(change.folded) + change.foldedLength;
    if (folded < foldedEnd) return -1;
    return static_cast<int64_t>(size_t(change.source) + change.sourceLength + (folded - foldedEnd));
}

bool FoldedText::find(std::string_view foldedNeedle, size_t& from, size_t& begin, size_t& end) const {
    if (foldedNeedle.empty()) return false;
    const std::string_view haystack(m_text);
    for (size_t at = haystack.find(foldedNeedle, from); at != std::string_view::npos;
         at = haystack.find(foldedNeedle, at + 1)) {
        const int64_t first = originalOffset(at);
        if (first < 0) continue;
        const int64_t last = originalOffset(at + foldedNeedle.size());
        if (last < 0) continue;
        begin = static_cast<size_t>(first);
        end = static_cast<size_t>(last);
        from = at + foldedNeedle.size();
        return true;
    }
    from = m_text.size();
    return false;
}

}  // namespace string

String String::toLower() const {
    if (isEmpty()) return String();
    const std::string& text = toStdString();
    const std::locale locale = string::textLocale();
    return String(converterOf(locale).convert(bl::converter_base::lower_case, text.data(), text.data() + text.size()));
}

}  // namespace core
