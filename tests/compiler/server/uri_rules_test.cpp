// Document URIs and paths at the server: the server converts with the record layer's rules, so a
// path it publishes comes back to the same path when the editor names it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <sstream>
#include <string>

#include "compiler/server/server.h"
#include "support/json/lsp_core.h"

namespace {

// Awkward absolute paths: escapes that look decoded, reserved characters, blanks, "+", non-ASCII,
// drives, and a directory that only looks like a drive.
const char* const kPaths[] = {
    "/home/u/a b/x.k",   "/p/100%.k",         "/p/%41%20.k",       "/p/a+b.k",        "/p/#frag?query.k",
    "/p/c:/d.k",         "/c:/x.k",           "c:/work/a b.k",     "D:/%3A.k",        "/p/\xC3\xA9t\xC3\xA9.k",
    "/p/;,=&$@!'()*[].k", "/p/ lead and trail ", "/",
};

TEST(ServerUris, EveryPathSurvivesTheRoundTrip) {
    compiler::Server server;
    std::istringstream input;
    std::ostringstream output;
    server.connectStreams(&input, &output);
    server.project().setWorkspaceRoot("/w");
    for (const char* path : kPaths) {
        const std::string uri = compiler::ServerProject::pathToUri(path);
        // The server and the record layer write the same URI.
        EXPECT_EQ(uri, support::JSON::LSP::DocumentUri::fromLocalPath(core::String(path)).toStdString()) << path;
        EXPECT_EQ(uri.rfind("file://", 0), 0u) << uri;
        // Only the characters a URI path carries as they are, and escapes of two upper-case digits.
        const auto upperDigit = [](char c) { return c != '\0' && std::strchr("0123456789ABCDEF", c) != nullptr; };
        for (size_t i = 7; i < uri.size(); ++i) {
            if (uri[i] == '%') {
                EXPECT_TRUE(i + 2 < uri.size() && upperDigit(uri[i + 1]) && upperDigit(uri[i + 2])) << uri;
                i += 2;
            } else {
                EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(uri[i])) || std::strchr("-._~/", uri[i]))
                    << uri << " at " << i;
            }
        }
        EXPECT_EQ(server.project().uriToPath(uri), path) << uri;
    }
}

TEST(ServerUris, PathsArePercentEncodedAsVisualStudioCodeWritesThem) {
    EXPECT_EQ(compiler::ServerProject::pathToUri("c:/a b/x.k"), "file:///c%3A/a%20b/x.k");
    EXPECT_EQ(compiler::ServerProject::pathToUri("/p/a+b%#?.k"), "file:///p/a%2Bb%25%23%3F.k");
    EXPECT_EQ(compiler::ServerProject::pathToUri("/w/kestro (game) \xC3\xBC/src/hud.k"),
              "file:///w/kestro%20%28game%29%20%C3%BC/src/hud.k");
}

}  // namespace
