// compiler::ParsedFile: the value of one parse and the fill of its position tables.
#include "compiler/server/analysis/parsed_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <utility>

#include "compiler/compile_profiles.h"
#include "compiler/token.h"
#include "compiler/token_fingerprint.h"
#include "kestro_program_options.h"

namespace compiler {

// Leaves the key, both tables and the digests empty; make() fills them while it alone holds the
// object.
ParsedFile::ParsedFile(Made, TokenPtr tree, bool complete, ReportEvents reports)
    : m_tree(std::move(tree)), m_complete(complete), m_reports(std::move(reports)) {}

// Without a ProgramOptions instance, withOptions stays false and both level lists stay empty, so
// these settings never equal ones taken while an instance exists.
ParseSettings ParseSettings::current() {
    ParseSettings settings;
    settings.compilerProfile = &compiler::compilerProfile();
    settings.platformProfile = &compiler::platformProfile();
    settings.collector = diagnosticCollector();
    settings.permissive = ProgramOptions::permissive();
    settings.legacy = ProgramOptions::legacy();
    if (const ProgramOptions* options = ProgramOptions::instance()) {
        settings.withOptions = true;
        for (uint32_t id = 0; id < ProgramOptions::DiagnosticCount; ++id) {
            settings.diagnosticLevels.push_back(options->diagnostic(ProgramOptions::Diagnostic(id)).level);
            settings.storedLevels.push_back(options->diagLevels[id]);
        }
        settings.diagAll = options->diagAll;
        settings.compilationPermissive = options->compilationPermissive;
        settings.legacyMode = options->legacyMode;
        settings.intrusiveCallStackTracingLevel = options->intrusiveCallStackTracingLevel;
    }
    return settings;
}

namespace {

// A seed of this process's own: nothing outside it knows which texts its check confuses.
uint64_t processSeed() {
    // Drawn once, by the first caller, and then the same on every thread: checks compare only
    // within one process, so a textCheck means nothing if stored and read by another.
    static const uint64_t seed = [] {
        std::random_device device;
        return (uint64_t(device()) << 32) ^ device() ^ 0x9e3779b97f4a7c15ull;
    }();
    return seed;
}

// Eight bytes at a time, each word multiplied in and the result folded.
uint64_t seededHash(std::string_view text, uint64_t seed) {
    // The length goes into the start value because the tail is padded with zeros: "a" and "a"
    // followed by a zero byte fold the same word and differ only here.
    uint64_t hash = seed ^ (text.size() * 0xff51afd7ed558ccdull);
    const auto fold = [&hash](uint64_t word) {
        hash ^= word * 0x9e3779b97f4a7c15ull;
        hash = (hash << 31 | hash >> 33) * 0xc4ceb9fe1a85ec53ull;
    };
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word;
        // Copied rather than read through a cast pointer, as the text need not be aligned to eight
        // bytes.
        std::memcpy(&word, text.data() + at, 8);
        fold(word);
    }
    uint64_t tail = 0;
    // At most seven bytes are left: of 11, the loop above folds eight and the last three land at
    // shifts 0, 8 and 16. The unsigned cast keeps a byte from 0x80 up from spreading its sign over
    // the higher ones.
    for (size_t shift = 0; at < text.size(); ++at, shift += 8) tail |= uint64_t(static_cast<unsigned char>(text[at])) << shift;
    fold(tail);
    hash ^= hash >> 29;
    return hash;
}

}  // namespace

void ParseKey::setText(std::string_view text) {
    textSize = text.size();
    textHash = std::hash<std::string_view>()(text);
    textCheck = seededHash(text, processSeed());
}

bool ParseKey::sameAs(const ParseKey& other) const {
    // The negations compare only whether each key has settings, so the dereferences below never
    // meet a single null.
    if (textSize != other.textSize || textHash != other.textHash || textCheck != other.textCheck ||
        path != other.path || inProject != other.inProject || startFile != other.startFile ||
        analysed != other.analysed || !settings != !other.settings)
        return false;
    // Keys sharing one settings object match by pointer; the field by field comparison, level
    // lists included, runs only for separate objects.
    return !settings || settings == other.settings || *settings == *other.settings;
}

std::shared_ptr<const ParsedFile> ParsedFile::make(TokenPtr tree, bool complete, ReportEvents reports,
                                                   FileTokenLine fileTokenLine, std::optional<ParseKey> key) {
    auto made = std::make_shared<ParsedFile>(Made{}, std::move(tree), complete, std::move(reports));
    made->m_key = std::move(key);
    if (complete && made->m_tree) {
        const std::optional<uint32_t> fileLine =
            fileTokenLine == FileTokenLine::StartFile ? std::optional<uint32_t>(1) : std::nullopt;
        // Both tables have the same type, so swapping them would compile: the significant one
        // comes first.
        PositionIndex::fill(made->m_tree, made->m_significant, made->m_all, fileLine);
    }
#ifdef KESTRO_CHECK_FROZEN
    if (made->m_tree) made->m_digests = tokenTreeDigests(*made->m_tree);
#endif
    return made;
}

// The body runs before any member is destroyed, so the tree and its digests can still be compared.
ParsedFile::~ParsedFile() { checkUnchanged("as its value was freed"); }

bool ParsedFile::checksUnchanged() {
#ifdef KESTRO_CHECK_FROZEN
    return true;
#else
    return false;
#endif
}

void ParsedFile::checkUnchanged([[maybe_unused]] const char* when) const {
#ifdef KESTRO_CHECK_FROZEN
    // An edited value's digests describe the tokens before the edit, so comparing them would stop
    // the process over a legitimate change.
    if (!m_tree || edited()) return;
    const std::string difference = firstDigestDifference(m_digests, *m_tree);
    if (difference.empty()) return;
    std::fprintf(stderr, "The parse of '%s' was written into after the parse, %s: %s\n", m_tree->fileName().c_str(),
                 when, difference.c_str());
    std::abort();
#endif
}

}  // namespace compiler
