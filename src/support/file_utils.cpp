// File names as text: prefixes, absolute names made from a base, and names relative to a base.
// Nothing here touches the disk except FilenameRelative's use of the current directory for a
// drive-less name related to a name with a drive.
#include "core/log_source.h"
#include "support/file_utils.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/locale.h"
#include "core/log.h"

namespace fs {
namespace {

KESTRO_LOG_SOURCE(kSource);

struct PathParts {
    std::string scheme;
    std::string drive;
    std::string rest;
};

std::string forwardSlashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

bool rooted(std::string_view text) { return !text.empty() && text.front() == '/'; }

PathParts splitPrefix(const std::string& path) {
    PathParts parts;
    size_t start = 0;
    size_t colon = path.find(':');
    // A scheme name never holds a "/": "a/b://" is a path, not a scheme.
    if (colon != std::string::npos && path.compare(colon + 1, 2, "//") == 0 && path.find('/') == colon + 1) {
        parts.scheme = path.substr(0, colon + 3);
        start = colon + 3;
        colon = path.find(':', start);
    }
    // A drive is one element ("X:", or "/X:" after "file://"). A ":" further in belongs to an
    // element name of a POSIX path ("/home/u/a:b"), where it is an ordinary character.
    if (colon != std::string::npos && path.find('/', start + 1) >= colon) {
        parts.drive = path.substr(start, colon + 1 - start);
        start = colon + 1;
    }
    parts.rest = path.substr(start);
    return parts;
}

bool drivesEqual(const std::string& a, const std::string& b) {
    return core::String(a).compare(core::String(b), false) == 0;
}

std::vector<std::string_view> splitElements(std::string_view text) {
    std::vector<std::string_view> elements;
    size_t start = 0;
    for (;;) {
        const size_t slash = text.find('/', start);
        elements.push_back(
            text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return elements;
        start = slash + 1;
    }
}

// Resolves the "." and ".." elements of the text after the first `keep` bytes (the scheme and the
// drive, which stay as they are). Works on whole elements, so names that merely begin or end with
// dots ("a.", "b..", "...") are kept. A ".." removes the element before it, even an empty one left
// by a doubled "/"; a ".." with nothing left to remove gives false. Other "/" are kept as written,
// except the one closing a trailing "../".
bool normalise(const std::string& text, size_t keep, std::string& result) {
    std::string_view tail = std::string_view(text).substr(keep);
    const bool fromRoot = rooted(tail);
    if (fromRoot) tail.remove_prefix(1);

    std::vector<std::string_view> kept;
    if (!tail.empty()) {
        const std::vector<std::string_view> elements = splitElements(tail);
        for (size_t i = 0; i < elements.size(); ++i) {
            const std::string_view element = elements[i];
            if (element == ".") continue;
            if (element != "..") {
                kept.push_back(element);
                continue;
            }
            if (kept.empty()) return false;
            kept.pop_back();
            // A name that ends in a parent step names a folder without the closing "/".
            if (i + 2 == elements.size() && elements.back().empty()) break;
        }
    }

    result.assign(text, 0, keep);
    if (fromRoot) result += '/';
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) result += '/';
        result.append(kept[i]);
    }
    return true;
}

bool elementsEqual(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a == b) return true;
    return ignoreCase && core::string::foldCase(std::string(a)) == core::string::foldCase(std::string(b));
}

}  // namespace

bool IsPathInsideFolder(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty() || rooted(path) != rooted(folder)) return false;
    // Element by element, in place (each followed include asks it at every reparse). Empty
    // elements (a doubled, leading or trailing "/") name nothing.
    const auto next = [](std::string_view text, size_t& at, std::string_view& element) {
        while (at <= text.size()) {
            const size_t slash = std::min(text.find('/', at), text.size());
            element = text.substr(at, slash - at);
            at = slash + 1;
            if (!element.empty()) return true;
        }
        return false;
    };
    size_t inPath = 0, inFolder = 0;
    std::string_view pathElement, folderElement;
    while (next(folder, inFolder, folderElement))
        if (!next(path, inPath, pathElement) || pathElement != folderElement) return false;
    return true;
}

bool ElementsArePlain(std::string_view text) {
    if (text.empty() || text.find('\0') != std::string_view::npos) return false;
    for (size_t begin = 0;;) {
        const size_t end = std::min(text.find('/', begin), text.size());
        const std::string_view element = text.substr(begin, end - begin);
        if (element.empty() || element == "." || element == "..") return false;
        if (end == text.size()) return true;
        begin = end + 1;
    }
}

core::String SplitPathPrefix(const core::String& path, core::String& scheme, core::String& drive) {
    PathParts parts = splitPrefix(path.toStdString());
    scheme = core::String(std::move(parts.scheme));
    drive = core::String(std::move(parts.drive));
    return core::String(std::move(parts.rest));
}

bool PrefixesEqual(const core::String& a, const core::String& b) {
    static const core::String kFileScheme("file://");
    const auto effective = [](const core::String& prefix) {
        return prefix.compare(kFileScheme, false) == 0 ? core::String() : prefix;
    };
    return effective(a).compare(effective(b), false) == 0;
}

core::String FilenameAbsolute(const core::String& path, const core::String& base) {
    const std::string p = forwardSlashes(path.toStdString());
    const std::string b = forwardSlashes(base.toStdString());
    const PathParts pathParts = splitPrefix(p);
    const PathParts baseParts = splitPrefix(b);

    std::string working;
    size_t keep = 0;
    const bool otherScheme =
        !pathParts.scheme.empty() && !PrefixesEqual(core::String(pathParts.scheme), core::String(baseParts.scheme));
    const bool otherDrive = !pathParts.drive.empty() && !drivesEqual(pathParts.drive, baseParts.drive);
    if (rooted(pathParts.rest) || otherScheme || otherDrive) {
        working = p;
        keep = pathParts.scheme.size() + pathParts.drive.size();
    } else {
        working = b;
        keep = baseParts.scheme.size() + baseParts.drive.size();
        if (!working.empty() && working.back() != '/') working += '/';
        working += pathParts.rest;
    }

    std::string result;
    if (!normalise(working, keep, result)) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::ERROR, kSource, "fs::FilenameAbsolute",
                   core::String("FilenameAbsolute: %1 %2, ../ goes before the start of the base.").arg(p).arg(b));
        return core::String(p);
    }
    return core::String(std::move(result));
}

core::String FilenameRelative(const core::String& path, const core::String& base) {
    if (path.isEmpty()) return core::String();
    const std::string p = forwardSlashes(path.toStdString());
    if (base.isEmpty()) return core::String(p);
    const std::string b = forwardSlashes(base.toStdString());

    PathParts pathParts = splitPrefix(p);
    const PathParts baseParts = splitPrefix(b);
    if (!PrefixesEqual(core::String(baseParts.scheme), core::String(pathParts.scheme))) return core::String(p);

    if (pathParts.drive.empty() && !baseParts.drive.empty()) {
        if (!PrefixesEqual(core::String(baseParts.scheme), core::String())) return core::String(p);
        // A drive-less name beside a name with a drive: give it the current directory's drive.
        pathParts = splitPrefix(FilenameAbsolute(core::String(pathParts.rest), CurrentDirectory()).toStdString());
    }

    if (pathParts.drive.empty() != baseParts.drive.empty()) return core::String(p);
    if (!pathParts.drive.empty() && !drivesEqual(pathParts.drive, baseParts.drive)) return core::String(p);
    if (rooted(pathParts.rest) != rooted(baseParts.rest)) return core::String(p);

    // Names with a drive are Windows names, whose case does not matter; elsewhere "Src" and "src"
    // are different folders.
    const bool ignoreCase = !pathParts.drive.empty();
    const std::vector<std::string_view> pathElements = splitElements(pathParts.rest);
    const std::vector<std::string_view> baseElements = splitElements(baseParts.rest);
    size_t common = 0;
    while (common < pathElements.size() && common < baseElements.size() &&
           elementsEqual(pathElements[common], baseElements[common], ignoreCase))
        ++common;

    std::string result;
    for (size_t i = common; i < baseElements.size(); ++i)
        if (!baseElements[i].empty()) result += "../";
    for (size_t i = common; i < pathElements.size(); ++i) {
        if (i > common) result += '/';
        result.append(pathElements[i]);
    }
    return core::String(result.empty() ? std::string(".") : std::move(result));
}

}  // namespace fs
