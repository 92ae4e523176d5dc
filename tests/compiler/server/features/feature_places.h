// Places in the feature fixtures as short texts, so that a row names what it asks at and what
// it expects in a few words: "FILE$N" is marker N of FILE (a token that starts there), "FILE" the
// whole file (its file token), and "stdlib.k:TEXT" the line of the standard library text that
// reads TEXT (the library document is answered by line). Tokens are written in the same terms.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "compiler/server/analysis_from_text.h"
#include "compiler/server/features/place.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"

namespace testing_support::feature_places {

using Files = std::vector<std::pair<std::string, std::string>>;

inline constexpr const char* kLibraryPrefix = "stdlib.k:";

// The path under which the fixtures know the standard library document: a name in the project
// folder that no fixture writes, so that it sorts among the project's files by its name.
inline std::string libraryPath(const AnalysisFromText& project) { return project.path("library/stdlib.k"); }

// The 1-based line of the standard library text that reads `text` whole, or 0.
inline uint64_t libraryLineOf(const std::string& text) {
    const std::string& library = type_library::TypeLibraryImpl::processLibrary().stdLibText();
    const std::string wanted = "\n" + text + "\n";
    const size_t at = library.find(wanted);
    EXPECT_NE(at, std::string::npos) << "no library line reads: " << text;
    if (at == std::string::npos) return 0;
    // The line starts behind the line break that was found.
    return static_cast<uint64_t>(std::count(library.begin(), library.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                            '\n')) + 1;
}

// The text of a place named "FILE$N", "FILE" or "stdlib.k:TEXT".
inline std::string expectedPlace(const AnalysisFromText& project, const std::string& name) {
    if (name.rfind(kLibraryPrefix, 0) == 0)
        return "stdlib.k " + std::to_string(libraryLineOf(name.substr(std::string(kLibraryPrefix).size())));
    const size_t marker = name.find('$');
    if (marker == std::string::npos) return name + " (file)";
    const std::string file = name.substr(0, marker);
    const AnalysisFromText::Place at = project.at(file, name[marker + 1] - '0');
    return file + " " + std::to_string(at.line) + ":" + std::to_string(at.column);
}

inline std::vector<std::string> expectedPlaces(const AnalysisFromText& project, const std::vector<std::string>& names) {
    std::vector<std::string> places;
    for (const std::string& name : names) places.push_back(expectedPlace(project, name));
    return places;
}

// The text of where a token stands, in the terms of expectedPlace; "<none>" for no token.
inline std::string placeOf(const AnalysisFromText& project, const compiler::TokenPtr& token) {
    if (!token) return "<none>";
    std::string file = token->fileName();
    if (file == "stdlib.k") return "stdlib.k " + std::to_string(token->position.line());
    const std::string folder = project.path("");
    if (file.rfind(folder, 0) == 0) file = file.substr(folder.size());
    if (token->kind == compiler::TokenKind::File) return file + " (file)";
    return file + " " + std::to_string(token->position.line()) + ":" + std::to_string(token->position.column);
}

// Where a row asks: the document's path and the place, `beyond` columns to the right of the
// named place (past a line's end). A library line is asked at its first column.
struct Asked {
    std::string path;
    compiler::features::Place at;
};

inline Asked askedAt(const AnalysisFromText& project, const std::string& name, uint64_t beyond = 0) {
    if (name.rfind(kLibraryPrefix, 0) == 0) {
        return {libraryPath(project),
                {libraryLineOf(name.substr(std::string(kLibraryPrefix).size())), 1 + beyond}};
    }
    const size_t marker = name.find('$');
    EXPECT_NE(marker, std::string::npos) << name << " names no marker";
    if (marker == std::string::npos) return {};
    const std::string file = name.substr(0, marker);
    const AnalysisFromText::Place at = project.at(file, name[marker + 1] - '0');
    return {project.path(file), {at.line, at.column + beyond}};
}

}  // namespace testing_support::feature_places
