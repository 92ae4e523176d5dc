// compiler::IncludeNames: the names of a file's directives, plain ones as views, odd ones whole.
#include "compiler/server/analysis/include_names.h"

#include <algorithm>
#include <filesystem>

#include "compiler/token.h"
#include "support/file_utils.h"

namespace compiler {
namespace {

// The longest whole name a directive's places can tell (its leaf's place has 29 bits).
constexpr size_t kLongest = size_t(1) << 28;

// What a name joins to: `base` and the separator the path's own join puts after it (none after
// an empty base or one that ends in a separator).
std::string prefixOf(std::string base) {
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

// Whether a plain name joined to `prefix` is normal as it stands.
bool normalPrefix(const std::string& prefix) {
    const std::string probe = prefix + "x";
    return std::filesystem::path(probe).lexically_normal().string() == probe;
}

}  // namespace

const std::shared_ptr<const IncludeNames>& IncludeNames::none() {
    // Never freed, so shared without a count: every parse task of a round hands it out, and a
    // count that they all wrote would be one line of memory passed between every core.
    static const IncludeNames kEmpty;
    static const std::shared_ptr<const IncludeNames> kNone(std::shared_ptr<const IncludeNames>(), &kEmpty);
    return kNone;
}

std::shared_ptr<const IncludeNames> IncludeNames::of(const std::shared_ptr<Token>& file, const std::string& path,
                                                     const std::string& root) {
    size_t count = 0;
    for (const TokenPtr& child : file->children) count += child && child->isKeyword(KeywordId::HashInclude);
    if (count == 0) return none();
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    auto names = std::make_shared<IncludeNames>();
    names->tree = file;
    names->rootPrefix = prefixOf(root);
    names->folderPrefix = prefixOf(folder.string());
    const bool normalRoot = normalPrefix(names->rootPrefix), normalFolder = normalPrefix(names->folderPrefix);
    names->directives.reserve(count);
    // The odd names are worked out first, then filed in the one text, whose views they take.
    struct Odd {
        size_t index;
        std::string named, normal;
    };
    std::vector<Odd> odd;
    size_t bytes = 0;
    for (const TokenPtr& child : file->children) {
        if (!child || !child->isKeyword(KeywordId::HashInclude)) continue;
        const size_t index = names->directives.size();
        Directive& directive = names->directives.emplace_back();
        const TokenPtr argument = child->children.empty() ? nullptr : child->children.front();
        // A name whose closing quote is not typed yet holds the rest of the file (the tokenizer
        // has reported it): it names no file, and nothing is looked up for it.
        if (!argument || argument->kind != TokenKind::StringLiteral || argument->isLeftOpen()) continue;
        directive.namesFile = 1;
        if (argument->value.isString()) {
            // A copy shares the token's bytes, which live as long as the tree.
            const std::string_view own = argument->value.toString().toStdString();
            const bool local = fromFolder(own);
            const std::string& prefix = local ? names->folderPrefix : names->rootPrefix;
            // "./" names the folder itself, as a part "." of the name would.
            const std::string_view tail = local ? own.substr(2) : own;
            if ((local ? normalFolder : normalRoot) && fs::ElementsArePlain(tail) &&
                prefix.size() + tail.size() < kLongest) {
                directive.base = local ? Folder : Root;
                directive.tail = tail;
                // As the path's parts are: the folder ends at the last separator (the root's own
                // stays), the leaf follows it; a name with no separator has no folder.
                const size_t slash = tail.rfind('/');
                const size_t last = slash != std::string_view::npos ? prefix.size() + slash
                                    : prefix.empty()                ? std::string_view::npos
                                                                    : prefix.size() - 1;
                if (last != std::string_view::npos) {
                    directive.leafAt = uint32_t(last + 1);
                    directive.folderEnd = uint32_t(last == 0 ? 1 : last);
                    directive.joinable = 1;
                }
                continue;
            }
        }
        // Any other name as the path's own operations make it, whole.
        directive.base = Whole;
        const std::string name = argument->valueText();
        const std::filesystem::path named = (fromFolder(name) ? folder : std::filesystem::path(root)) / name;
        Odd& made = odd.emplace_back(Odd{index, named.string(), {}});
        std::string normal = named.lexically_normal().string();
        if (normal != made.named) made.normal = std::move(normal);
        bytes += made.named.size() + 1 + (made.normal.empty() ? 0 : made.normal.size() + 1);
        // The folder a beginning and the leaf an end of the name, as the path's parts are: a
        // name split otherwise (or too long for the places) is resolved in full.
        const std::string folderText = named.parent_path().string(), leafText = named.filename().string();
        const std::string_view whole(made.named);
        const bool split = whole.size() < kLongest && whole.substr(0, folderText.size()) == folderText &&
                           leafText.size() <= whole.size() &&
                           whole.substr(whole.size() - leafText.size()) == leafText;
        if (!split) continue;
        directive.folderEnd = uint32_t(folderText.size());
        directive.leafAt = uint32_t(whole.size() - leafText.size());
        directive.joinable = !leafText.empty() && leafText != "." && leafText != ".." && !folderText.empty();
    }
    std::string& all = names->text;
    all.reserve(bytes);
    const auto filed = [&all](const std::string& text) {
        const size_t at = all.size();
        all.append(text).push_back('\0');
        return at;
    };
    std::vector<std::pair<size_t, size_t>> places(odd.size());
    for (size_t at = 0; at < odd.size(); ++at) {
        places[at].first = filed(odd[at].named);
        places[at].second = odd[at].normal.empty() ? std::string::npos : filed(odd[at].normal);
    }
    // The text is whole now: its views stay valid.
    for (size_t at = 0; at < odd.size(); ++at) {
        names->directives[odd[at].index].tail = std::string_view(all).substr(places[at].first, odd[at].named.size());
        if (places[at].second != std::string::npos)
            names->normals.emplace_back(uint32_t(odd[at].index),
                                        std::string_view(all).substr(places[at].second, odd[at].normal.size()));
    }
    return names;
}

std::string_view IncludeNames::named(const Directive& directive, std::string& buffer) const {
    if (directive.base == Whole) return directive.tail;
    buffer.assign(directive.base == Folder ? folderPrefix : rootPrefix).append(directive.tail);
    return buffer;
}

std::string_view IncludeNames::normal(size_t index, std::string_view named) const {
    const auto held = std::lower_bound(normals.begin(), normals.end(), index,
                                       [](const auto& entry, size_t wanted) { return entry.first < wanted; });
    return held != normals.end() && held->first == index ? held->second : named;
}

}  // namespace compiler
