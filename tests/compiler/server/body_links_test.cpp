// The editor links that the code model's nodes leave in method bodies, read back through the
// server's lookups as the providers read them: per node kind, the token, where go-to-definition
// leads, which hover generator describes it and what completion offers there; who sees which
// member; the line rules of statements that are still being typed; and producers that outlive
// their nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "compiler/code_model/program_bodies.h"
#include "compiler/object_model/hover_generators.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/parse_file.h"
#include "compiler/server/server.h"
#include "compiler/type_library/type_library.h"
#include "server_test_access.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::ServerTestAccess;
using compiler::TokenPtr;

const std::string kFolder = "/kestro_body_links";

std::string pathOf(const std::string& name) { return kFolder + "/" + name; }
std::string uriOf(const std::string& name) { return compiler::Server::pathToUri(pathOf(name)); }

// Lines counted from 1, as the server counts them.
const char* const kMain =
    "define stobj Base\n"                                   // 1
    "    constant int32 LIMIT = 5\n"                        // 2
    "    property int32 shown\n"                            // 3
    "    end\n"                                             // 4
    "    property int32 _kept\n"                            // 5
    "    end\n"                                             // 6
    "    property int32 __own\n"                            // 7
    "    end\n"                                             // 8
    "    method run()\n"                                    // 9
    "    end\n"                                             // 10
    "    method _help()\n"                                  // 11
    "    end\n"                                             // 12
    "    method __secret()\n"                               // 13
    "    end\n"                                             // 14
    "    method inside(Base other)\n"                       // 15
    "        other.run()\n"                                 // 16
    "        other.shown = 1\n"                             // 17
    "    end\n"                                             // 18
    "end\n"                                                 // 19
    "define Base Derived\n"                                 // 20
    "    method run() override\n"                           // 21
    "    end\n"                                             // 22
    "    method fromSub(Base other)\n"                      // 23
    "        other.run()\n"                                 // 24
    "        other.shown = 1\n"                             // 25
    "    end\n"                                             // 26
    "end\n"                                                 // 27
    "define stobj Sibling\n"                                // 28
    "    method fromSibling(Base other)\n"                  // 29
    "        other.run()\n"                                 // 30
    "        other.shown = 1\n"                             // 31
    "    end\n"                                             // 32
    "end\n"                                                 // 33
    "define Derived Leaf\n"                                 // 34
    "end\n"                                                 // 35
    "method fromGlobal(Base other)\n"                       // 36
    "    other.run()\n"                                     // 37
    "    other.shown = 1\n"                                 // 38
    "end\n"                                                 // 39
    "method probe(Derived d, int32 count, Leaf leaf) returns int32\n"  // 40
    "    int32 local = count + 1\n"                         // 41
    "    local = local * 2\n"                               // 42
    "    d.run()\n"                                         // 43
    "    d.shown = Base::LIMIT\n"                           // 44
    "    list[int32] items\n"                               // 45
    "    loop in items : int32 i, int32 v\n"                // 46
    "        local += v\n"                                  // 47
    "    end\n"                                             // 48
    "    if d ?== Base\n"                                   // 49
    "    end\n"                                             // 50
    "    real32 r = real32(local)\n"                        // 51
    "    local = int32::max + axis_x\n"                     // 52
    "    color c = color::lerp(0.5, c, c)\n"                // 53
    "    leaf.run()\n"                                      // 54
    "    fromGlobal(d)\n"                                   // 55
    "    return items[0] + (local > 1 ? 1 : 2) + -local\n"  // 56
    "end\n";                                                // 57

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// "LINE:COLUMN" of a token, or "<none>".
std::string place(const TokenPtr& token) {
    if (!token) return "<none>";
    return std::to_string(token->position.line) + ":" + std::to_string(token->position.column);
}

// The kind of a hover generator by its class; "" for none.
std::string kindOf(const std::shared_ptr<compiler::HoverGenerator>& generator) {
    if (!generator) return "";
    if (dynamic_cast<const compiler::TypeHoverGenerator*>(generator.get())) return "type";
    if (dynamic_cast<const compiler::MethodHoverGenerator*>(generator.get())) return "method";
    if (dynamic_cast<const compiler::PropertyHoverGenerator*>(generator.get())) return "property";
    if (dynamic_cast<const compiler::ConstantHoverGenerator*>(generator.get())) return "constant";
    if (dynamic_cast<const compiler::VariableHoverGenerator*>(generator.get())) return "variable";
    if (dynamic_cast<const compiler::FilenameHoverGenerator*>(generator.get())) return "file";
    return "other";
}

class BodyLinksTest : public ::testing::Test {
protected:
    BodyLinksTest() {
        library.reset();
        server.connectStreams(&input, &output);
    }
    ~BodyLinksTest() override {
        ServerTestAccess::objectModel(server).reset();
        library.reset();
    }

    // Parses `text` as the project's one file, builds the object model and resolves the file as
    // an open document.
    void resolve(const std::string& text) {
        source = lines(text);
        const TokenPtr root = compiler::parseFile(pathOf("main.k"), text);
        ASSERT_TRUE(root);
        server.storeParsedFile(pathOf("main.k"), root, true);
        files[pathOf("main.k")] = root;
        auto model = std::make_shared<compiler::ObjectModel>(files, kFolder, pathOf("main.k"));
        try {
            model->build();
        } catch (const std::exception&) {
            // A reported error in a member: the model stays usable, as in the server.
        }
        ServerTestAccess::objectModel(server) = model;
        ServerTestAccess::initMethod(server) = library.findGlobalMethod("___init()");
        bool success = true;
        ServerTestAccess::initBody(server) = compiler::code_model::makeRootScope(model.get(), success);
        ASSERT_TRUE(success);
        compiler::Server::DocumentChange whole;
        whole.text = text;
        server.openOrChangeDocument(uriOf("main.k"), {whole});
        server.resolveOpenDocuments();
    }

    // The column (from 1) of the `occurrence`-th `needle` on `line`, plus `offset`.
    uint64_t column(uint64_t line, const std::string& needle, size_t occurrence = 0, uint64_t offset = 0) const {
        EXPECT_LE(line, source.size());
        if (line > source.size()) return 0;
        size_t at = source[line - 1].find(needle);
        for (size_t i = 0; i < occurrence && at != std::string::npos; ++i) at = source[line - 1].find(needle, at + 1);
        EXPECT_NE(at, std::string::npos) << needle << " on line " << line;
        return at == std::string::npos ? 0 : at + 1 + offset;
    }
    std::string definitionAt(uint64_t line, uint64_t at) {
        const auto link = server.lookupDefinitionLink(uriOf("main.k"), line, at);
        return link.first ? place(link.second) : "<unlinked>";
    }
    std::string hoverAt(uint64_t line, uint64_t at) { return kindOf(server.lookupHoverLink(uriOf("main.k"), line, at)); }
    std::vector<compiler::CompletionItem> itemsAt(uint64_t line, uint64_t at) {
        const compiler::CompletionList list = server.completeAt(uriOf("main.k"), line, at);
        return std::vector<compiler::CompletionItem>(list.items.begin(), list.items.end());
    }
    std::vector<std::string> labelsAt(uint64_t line, uint64_t at) {
        std::vector<std::string> labels;
        for (const compiler::CompletionItem& item : itemsAt(line, at)) labels.push_back(item.label);
        return labels;
    }
    static bool has(const std::vector<std::string>& labels, const std::string& label) {
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    }

    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    support::ThreadPoolManager pool;
    compiler::ObjectModel::FileMap files;
    testing_support::LogCapture capture;
    std::istringstream input;
    std::ostringstream output;
    compiler::Server server;
    std::vector<std::string> source;
};

TEST_F(BodyLinksTest, Explore) {
    resolve(kMain);
    for (uint64_t line = 40; line <= 56; ++line) {
        const std::string& text = source[line - 1];
        for (uint64_t at = 1; at <= text.size(); ++at) {
            if (at > 1 && std::isalnum(static_cast<unsigned char>(text[at - 2])) &&
                std::isalnum(static_cast<unsigned char>(text[at - 1])))
                continue;
            const std::vector<std::string> labels = labelsAt(line, at);
            std::string some;
            for (size_t i = 0; i < labels.size() && i < 6; ++i) some += labels[i] + " ";
            std::cout << line << ":" << at << " '" << text.substr(at - 1, 8) << "' def=" << definitionAt(line, at)
                      << " hover=" << hoverAt(line, at) << " n=" << labels.size() << " [" << some << "]\n";
        }
    }
}

}  // namespace
