// The server core: the singleton, the legend, dispatch by state, the reply handlers of the
// server's own requests, work-done progress and the forwarding of log records.
#include "compiler/server/server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "compiler/server/message_stream.h"
#include "compiler/server/provider/provider.h"
#include "compiler/server/server_test_access.h"
#include "compiler/type_library/type_library.h"
#include "core/list.h"
#include "core/log_sinks.h"
#include "core/map.h"
#include "kestro_program_options.h"
#include "objects/baseobj.h"
#include "objects/parse_json.h"
#include "support/json/messages.h"

namespace {

using compiler::ServerTestAccess;

core::Var parse(const std::string& text) {
    return object::parseJson(core::String(text), core::Var(core::Var::ObjectRef()));
}

// Reads every framed message the server wrote and parses its body.
std::vector<core::Map> framedMessages(const std::string& written) {
    // The loop stops at the first read that does not yield a message, so the end of the text and a
    // badly framed message both simply end the list. Tests therefore check the number of messages
    // as well as their content. An empty text gives an empty vector.
    std::istringstream input(written);
    std::vector<core::Map> messages;
    for (;;) {
        const compiler::server::ReadResult read = compiler::server::readMessage(input);
        if (read.status != compiler::server::ReadResult::Message) break;
        messages.push_back(core::cast::to<core::Map>(parse(read.body), false));
    }
    return messages;
}

std::string text(const core::Var& value) { return core::cast::to<core::String>(value, false).toStdString(); }

// Compares whole texts, not substrings: an expected log line has to be spelled out in full,
// including the quotes that surround a text id.
bool contains(const std::vector<std::string>& texts, const std::string& wanted) {
    for (const std::string& t : texts)
        if (t == wanted) return true;
    return false;
}

// A server whose messages go to a string stream.
class ServerTest : public ::testing::Test {
protected:
    // The streams are connected before each test body runs, so a test can send messages at once.
    // The server itself is still in the state New; tests that need a later state call initialize()
    // or initializeAndRun() first.
    ServerTest() { server.connectStreams(&input, &output); }

    // Returns only what was written since the last call, because the buffer is emptied after
    // parsing. Tests call it to drop messages they don't care about, then again to look at the
    // answer to one single step. Code that wants the raw text must read output.str() before
    // calling this.
    std::vector<core::Map> takeMessages() {
        std::vector<core::Map> messages = framedMessages(output.str());
        output.str("");
        return messages;
    }

    // The message is put together by plain concatenation: the method is not escaped, and params
    // must already be valid JSON text. With empty params the member is left out altogether instead
    // of being sent as null. The result is that of Server::process, which these tests expect to be
    // true for the "exit" that ends the server and false for other messages.
    bool request(int id, const std::string& method, const std::string& params = "") {
        std::string message = "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\"";
        if (!params.empty()) message += ",\"params\":" + params;
        return server.process(parse(message + "}"));
    }
    // Differs from request() only in having no id, which is what makes a JSON-RPC message a
    // notification: the server owes no answer to it.
    bool notify(const std::string& method, const std::string& params = "") {
        std::string message = "{\"jsonrpc\":\"2.0\",\"method\":\"" + method + "\"";
        if (!params.empty()) message += ",\"params\":" + params;
        return server.process(parse(message + "}"));
    }
    // idJson is inserted as raw JSON, so the caller decides the id's type: 7 is a number, "\"7\""
    // a text and null a null id. rest supplies the remaining members, either a result or an error.
    bool respond(const std::string& idJson, const std::string& rest) {
        return server.process(parse("{\"jsonrpc\":\"2.0\",\"id\":" + idJson + "," + rest + "}"));
    }
    // Uses request id 1 and throws away the reply, leaving the server in Initialising with an
    // empty output buffer.
    void initialize() {
        request(1, "initialize", "{\"processId\":null,\"rootUri\":null,\"capabilities\":{}}");
        takeMessages();
    }
    // An ASSERT that fails in here leaves only this helper and not the test that called it; the
    // test is marked as failed but its body runs on.
    void initializeAndRun() {
        initialize();
        notify("initialized", "{}");
        takeMessages();
        ASSERT_EQ(ServerTestAccess::state(server), compiler::Server::Running);
    }

    // The order of these members matters. They are destroyed in reverse, so the server goes first
    // and the streams whose addresses it was given outlive it. Since only one Server may exist at
    // a time, a test on this fixture must not construct a second one.
    std::istringstream input;
    std::ostringstream output;
    compiler::Server server;
};

TEST(ServerReports, TheServerCollectsCompilerReportsWhileItExists) {
    // The collector found here is remembered instead of being taken for null, so the last check
    // holds whatever was installed earlier: the server has to put back exactly what it replaced.
    compiler::DiagnosticCollector* const before = compiler::diagnosticCollector();
    {
        compiler::Server server;
        EXPECT_EQ(compiler::diagnosticCollector(), &server.project().reports());
        // The report goes through a free function that is not told about any server. It can reach
        // the project's reports only through the collector the server installed when it was
        // constructed.
        compiler::code_model::report(4, "diag-array", {}, core::SourceInfo(std::string("/w/a.k"), 2, 3, ""),
                                     "from the compiler");
        // Counting the visits is what proves that the report arrived. The expectations inside the
        // callback would pass unnoticed if the callback never ran.
        uint64_t seen = 0;
        server.project().reports().forEachReport({}, [&](const std::string& path, const compiler::Report& report) {
            EXPECT_EQ(path, "/w/a.k");
            EXPECT_EQ(report.code, core::String("diag-array"));
            ++seen;
        });
        EXPECT_EQ(seen, 1u);
    }
    EXPECT_EQ(compiler::diagnosticCollector(), before);
}

TEST(ServerSingleton, OneInstanceAtATime) {
    // Holds only if no earlier test left a server alive, as the instance is shared by the whole
    // process.
    EXPECT_EQ(compiler::Server::instance(), nullptr);
    {
        compiler::Server server;
        EXPECT_EQ(compiler::Server::instance(), &server);
        try {
            // The constructor throws, so no object comes into being and its destructor never runs.
            // The check after the try block makes sure the failed attempt has not replaced or
            // cleared the registered first instance.
            compiler::Server second;
            FAIL() << "a second server was constructed";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Multiple instances of a singleton created");
        }
        EXPECT_EQ(compiler::Server::instance(), &server);
    }
    EXPECT_EQ(compiler::Server::instance(), nullptr);
}

// The editor opens the standard library beside the executable; a server replaces a stale file
// there with the library's text, in the background.
TEST(ServerStandardLibrary, ReplacesAStaleFileBesideTheExecutable) {
    const std::string path = ProgramOptions::executableDirectory() + "/stdlib.k";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file. The stale content is therefore on disk before the server is constructed and looks at
    // it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "// stale\n";
    {
        compiler::Server server;
        // The file is replaced in the background, so reading it without this wait could still find
        // the stale text or a partly written one.
        server.waitForStandardLibraryFile();
        // Opened in binary mode so that line ends are not translated and the comparison with the
        // library's text is exact.
        std::ifstream in(path, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(written, type_library::TypeLibraryImpl::processLibrary().stdLibText());
        // Waiting again returns at once.
        server.waitForStandardLibraryFile();
    }
    EXPECT_EQ(compiler::Server::instance(), nullptr);
}

TEST(ServerOutput, TheServerIsTheRecordLayersOutputForItsLife) {
    {
        compiler::Server server;
        std::istringstream input;
        std::ostringstream output;
        server.connectStreams(&input, &output);
        // The call names no server. The text arrives in this stream because the server installed
        // itself as the output, and the header counts the two bytes of "{}".
        support::JSON::send(core::String("{}"));
        EXPECT_EQ(output.str(), "Content-Length: 2\r\n\r\n{}");
    }
    // Gone with the server: no output is left installed.
    EXPECT_EQ(support::JSON::setMessageOutput(nullptr), nullptr);
}

TEST_F(ServerTest, LegendHasItsNamesInIndexOrder) {
    // The sizes are asserted first because the lines below read the first and last entries and
    // look up indices. The maps are ordered by index, so begin() is index 0 and rbegin() is the
    // highest one, 14 for types and 16 for modifiers when the indices have no gaps.
    ASSERT_EQ(server.session().legend().semanticTokenTypes.size(), 15u);
    ASSERT_EQ(server.session().legend().semanticTokenModifiers.size(), 17u);
    EXPECT_EQ(server.session().legend().semanticTokenTypes.begin()->second.toStdString(), "class");
    EXPECT_EQ(server.session().legend().semanticTokenTypes.rbegin()->second.toStdString(), "disabled");
    EXPECT_EQ(server.session().legend().semanticTokenModifiers.at(8).toStdString(), "integralHexadecimal");
    EXPECT_EQ(server.session().legend().semanticTokenModifiers.rbegin()->second.toStdString(), "global");
    // Kinds 2 to 28 have entries, unknown and whitespace do not.
    EXPECT_EQ(server.session().legend().kindToTokenType.size(), 27u);
    EXPECT_EQ(server.session().legend().kindToTokenModifiers.size(), 27u);
    EXPECT_EQ(server.session().legend().kindToTokenType.count(0), 0u);
    EXPECT_EQ(server.session().legend().kindToTokenType.count(1), 0u);
    // Each modifier mask names modifiers that exist, and each type index a type that exists.
    for (const auto& [kind, mask] : server.session().legend().kindToTokenModifiers) {
        // A mask has one bit for each modifier index. With 17 modifiers the limit is 1 << 17 =
        // 131072, so a mask that uses bit 17 or higher, for which there is no name, fails here.
        EXPECT_LT(mask, uint64_t(1) << server.session().legend().semanticTokenModifiers.size()) << kind;
        EXPECT_LT(server.session().legend().kindToTokenType.at(kind), server.session().legend().semanticTokenTypes.size()) << kind;
    }
    // A declared virtual function: function, declaration and virtual.
    EXPECT_EQ(server.session().legend().semanticTokenTypes.at(server.session().legend().kindToTokenType.at(13)).toStdString(), "function");
    // Bits 0 and 14 give 1 + 16384 = 16385. The bit position is the index into
    // semanticTokenModifiers, so moving a modifier in the legend changes the mask of each kind
    // that uses it.
    EXPECT_EQ(server.session().legend().kindToTokenModifiers.at(13),
              (uint64_t(1) << 0) | (uint64_t(1) << 14));  // declaration, virtual
    EXPECT_EQ(server.session().legend().semanticTokenModifiers.at(14).toStdString(), "virtual");
    // A primitive type: type, defaultLibrary and primitive.
    EXPECT_EQ(server.session().legend().semanticTokenTypes.at(server.session().legend().kindToTokenType.at(21)).toStdString(), "type");
    // Bits 1 and 12 give 2 + 4096 = 4098.
    EXPECT_EQ(server.session().legend().kindToTokenModifiers.at(21), (uint64_t(1) << 1) | (uint64_t(1) << 12));
}

TEST_F(ServerTest, RegistryServesTheLifecycleByState) {
    const auto& registry = ServerTestAccess::registry(server);
    // The registry is keyed by the number of the state: 0 New, 1 Initialising, 2 Running, 3
    // ShutDown. Exited, 4, has no entry because nothing is served after it. Within a state,
    // stateChanging holds the methods that lead to another state and others those that do not.
    ASSERT_EQ(registry.size(), 4u);
    EXPECT_EQ(registry.count(compiler::Server::Exited), 0u);
    EXPECT_EQ(registry.at(0).stateChanging.at(core::String("initialize")).nextState, 1u);
    EXPECT_EQ(registry.at(1).stateChanging.at(core::String("initialized")).nextState, 2u);
    // "shutdown" is accepted from Initialising as well as from Running, so a client may give up
    // before it has sent "initialized".
    EXPECT_EQ(registry.at(1).stateChanging.at(core::String("shutdown")).nextState, 3u);
    EXPECT_EQ(registry.at(2).stateChanging.at(core::String("shutdown")).nextState, 3u);
    EXPECT_EQ(registry.at(3).stateChanging.at(core::String("exit")).nextState, 4u);
    // Leaving needs no work and no answer; the entry exists only for its change of state, and
    // dispatch has to cope with its missing provider.
    EXPECT_FALSE(registry.at(3).stateChanging.at(core::String("exit")).provider);
    for (uint32_t state = 0; state < 4; ++state) {
        // A cancellation can arrive in each of the four states and never moves the server to
        // another one, hence its place among the others.
        EXPECT_EQ(registry.at(state).others.count(core::String("$/cancelRequest")), 1u) << state;
        // Each entry has an object of its own.
        if (state > 0) {
            EXPECT_NE(registry.at(state).others.at(core::String("$/cancelRequest")),
                      registry.at(0).others.at(core::String("$/cancelRequest")));
        }
    }
}

struct DefaultErrorCase {
    // Serves twice: as the number of handshake messages to send and as the number of the state
    // expected both before and after the refused request.
    int stepsToState;  // 0: new, 1: initialising, 2: running, 3: shut down
    std::string method;
    int32_t code;
    std::string message;
};

class DefaultErrorTest : public ServerTest, public ::testing::WithParamInterface<DefaultErrorCase> {};

TEST_P(DefaultErrorTest, UnservedRequestGetsTheStateError) {
    const DefaultErrorCase& c = GetParam();
    // The conditions build on each other. For 3 all of them hold, so the server is sent
    // "initialize", "initialized" and "shutdown" in that order; for 1 only the first is sent. Each
    // step empties the output, so the one message counted below can only be the error.
    if (c.stepsToState >= 1) initialize();
    if (c.stepsToState >= 2) {
        notify("initialized", "{}");
        takeMessages();
    }
    if (c.stepsToState >= 3) {
        request(2, "shutdown");
        takeMessages();
    }
    ASSERT_EQ(ServerTestAccess::state(server), uint32_t(c.stepsToState));
    // Id 42 differs from the ids 1 and 2 used on the way here, so the reply is surely the one to
    // this request.
    EXPECT_FALSE(request(42, c.method, "{}"));
    const auto messages = takeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(core::cast::to<int32_t>(messages[0].get("id"), false), 42);
    const core::Map error = core::cast::to<core::Map>(messages[0].get("error"), false);
    EXPECT_EQ(core::cast::to<int32_t>(error.get("code"), false), c.code);
    EXPECT_EQ(text(error.get("message")), c.message);
    // A refused request must not move the server. This matters most for methods that change the
    // state elsewhere, such as "shutdown" sent to a new server or "initialize" sent to a running
    // one.
    EXPECT_EQ(ServerTestAccess::state(server), uint32_t(c.stepsToState));
}

// The state picks the error, not the method: the same hover request gets -32002 before the server
// runs and -32600 after "shutdown". Only a running server answers -32601, method not found. Each
// pair of state and method may appear once, since the names of the generated tests are made from
// the two and have to be unique.
INSTANTIATE_TEST_SUITE_P(
    States, DefaultErrorTest,
    ::testing::Values(DefaultErrorCase{0, "textDocument/hover", -32002, "Server is not initialized yet"},
                      DefaultErrorCase{0, "shutdown", -32002, "Server is not initialized yet"},
                      DefaultErrorCase{0, "initialized", -32002, "Server is not initialized yet"},
                      DefaultErrorCase{1, "textDocument/hover", -32002, "Server is not initialized yet"},
                      DefaultErrorCase{2, "no/suchMethod", -32601, "Not supported"},
                      // "exit" before "shutdown" is an unknown method and changes nothing.
                      DefaultErrorCase{2, "exit", -32601, "Not supported"},
                      DefaultErrorCase{2, "initialize", -32601, "Not supported"},
                      DefaultErrorCase{3, "textDocument/hover", -32600, "Shutting down"},
                      DefaultErrorCase{3, "shutdown", -32600, "Shutting down"}),
    testing_support::NameBy(
        [](const DefaultErrorCase& c) {
            // Indexed directly by stepsToState, so the array needs an entry for each value used in
            // the table, here 0 to 3.
            static const char* const states[] = {"new", "initialising", "running", "shut down"};
            return states[c.stepsToState];
        },
        &DefaultErrorCase::method));

TEST_F(ServerTest, LifecycleMovesThroughTheStates) {
    testing_support::LogCapture capture;
    EXPECT_FALSE(request(1, "initialize", "{\"processId\":null,\"rootUri\":null,\"capabilities\":{}}"));
    EXPECT_EQ(ServerTestAccess::state(server), compiler::Server::Initialising);
    auto messages = takeMessages();
    // The reply is looked for at the end of the list, which allows for other messages sent ahead
    // of it while the server initialises.
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().hasKey("result"));

    // "shutdown" straight from initialising skips the running state.
    EXPECT_FALSE(request(2, "shutdown"));
    EXPECT_EQ(ServerTestAccess::state(server), compiler::Server::ShutDown);
    messages = takeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].hasKey("result"));
    EXPECT_TRUE(contains(capture.texts(), "Waiting for input..."));

    // Remembers how many lines were logged so far, so that the loop below looks only at those
    // caused by "exit". The line "Waiting for input..." is expected after earlier messages but not
    // after this one, as no further input is to be read.
    const size_t before = capture.texts().size();
    EXPECT_TRUE(notify("exit"));
    EXPECT_EQ(ServerTestAccess::state(server), compiler::Server::Exited);
    const auto texts = capture.texts();
    for (size_t i = before; i < texts.size(); ++i) EXPECT_NE(texts[i], "Waiting for input...");
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(ServerTest, UnservedNotificationIsDroppedQuietly) {
    initializeAndRun();
    // The capture starts after the handshake, so lines logged while the server starts up do not
    // count against the level check at the end.
    testing_support::LogCapture capture;
    EXPECT_FALSE(notify("no/suchNotification", "{}"));
    // A second "initialized" has no entry in the running state.
    EXPECT_FALSE(notify("initialized", "{}"));
    EXPECT_EQ(ServerTestAccess::state(server), compiler::Server::Running);
    EXPECT_TRUE(takeMessages().empty());
    for (const auto& line : capture.lines()) EXPECT_LT(line.level, core::Log::WARNING) << line.text;
}

TEST_F(ServerTest, UnclassifiableMessagesAreReadOver) {
    testing_support::LogCapture capture;
    // Valid JSON that is no JSON-RPC message: a null, an array, and an object with neither id nor
    // method. There is no id to answer to, so nothing may be written.
    for (const char* message : {"null", "[1,2]", "{}"}) {
        EXPECT_FALSE(server.process(parse(message))) << message;
    }
    // Unreadable JSON arrives as an absent value.
    EXPECT_FALSE(server.process(core::Var()));
    EXPECT_TRUE(takeMessages().empty());
    // A request whose id is neither a text nor a number is refused under a null id and changes
    // no state.
    EXPECT_FALSE(server.process(parse("{\"jsonrpc\":\"2.0\",\"id\":true,\"method\":\"initialize\"}")));
    EXPECT_EQ(ServerTestAccess::state(server), compiler::Server::New);
    // Looks at the raw text because the id has to be present and explicitly null. It must come
    // before takeMessages(), which empties the buffer.
    EXPECT_NE(output.str().find("\"id\":null"), std::string::npos) << output.str();
    const auto refused = takeMessages();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(core::cast::to<int32_t>(core::cast::to<core::Map>(refused[0].get("error"), false).get("code"), false),
              -32600);
    // A request of the wrong protocol version is not dispatched, but its id is still answered.
    EXPECT_FALSE(server.process(parse("{\"jsonrpc\":\"1.0\",\"id\":1,\"method\":\"initialize\"}")));
    EXPECT_EQ(ServerTestAccess::state(server), compiler::Server::New);
    const auto messages = takeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(core::cast::to<int32_t>(messages[0].get("id"), false), 1);
    EXPECT_EQ(core::cast::to<int32_t>(core::cast::to<core::Map>(messages[0].get("error"), false).get("code"), false),
              -32600);
    EXPECT_TRUE(contains(capture.texts(), "Waiting for input..."));
}

// A reply handler that counts the answers it receives, and fails when asked to.
class CountingHandler final : public compiler::provider::Provider {
public:
    // The base class is given a null pointer; process() below uses nothing from the base.
    CountingHandler() : Provider(nullptr) {}
    void process(support::JSON::Exchange&) override {
        // Counted before the throw, so a call that fails is still visible in calls.
        ++calls;
        if (fail) throw std::runtime_error("handler failed");
    }
    int calls = 0;
    bool fail = false;
};

TEST_F(ServerTest, UnregisteredResponsesAreNamedByTheirIdText) {
    testing_support::LogCapture capture;
    // Ids are logged as JSON text: a number bare, a text in quotes. The two forms keep the number
    // 5 and the text "5" apart in the log.
    respond("5", "\"result\":null");
    respond("\"abc\"", "\"result\":null");
    EXPECT_TRUE(contains(capture.texts(), "Response with Id 5 is not registered for an answer"));
    EXPECT_TRUE(contains(capture.texts(), "Response with Id \"abc\" is not registered for an answer"));
}

TEST_F(ServerTest, OnceHandlerRunsOnceManyHandlerEveryTime) {
    auto once = std::make_shared<CountingHandler>();
    auto many = std::make_shared<CountingHandler>();
    // Once gives the registration up with the first result, so the second answer is reported as
    // unregistered. Many keeps it, and both answers with id 7 reach the handler.
    server.registerServerRequest(compiler::RequestId(core::String("once")), once, compiler::ReplyExpected::Once);
    server.registerServerRequest(compiler::RequestId(7), many, compiler::ReplyExpected::Many);
    testing_support::LogCapture capture;
    respond("\"once\"", "\"result\":1");
    respond("\"once\"", "\"result\":2");
    respond("7", "\"result\":1");
    respond("7", "\"result\":2");
    EXPECT_EQ(once->calls, 1);
    EXPECT_EQ(many->calls, 2);
    EXPECT_TRUE(contains(capture.texts(), "ReplyExpected::Once id=\"once\""));
    EXPECT_TRUE(contains(capture.texts(), "Response with Id \"once\" is not registered for an answer"));
    // The integer 7 and the text "7" are different ids.
    respond("\"7\"", "\"result\":3");
    EXPECT_EQ(many->calls, 2);
}

TEST_F(ServerTest, RegisteringAnIdTwiceKeepsTheFirstHandler) {
    auto first = std::make_shared<CountingHandler>();
    auto second = std::make_shared<CountingHandler>();
    // The second registration neither replaces the first nor queues behind it: the single answer
    // goes to the first handler alone.
    server.registerServerRequest(compiler::RequestId(3), first, compiler::ReplyExpected::Once);
    server.registerServerRequest(compiler::RequestId(3), second, compiler::ReplyExpected::Once);
    respond("3", "\"result\":null");
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 0);
}

TEST_F(ServerTest, AnswersWithoutHandler) {
    // A missing handler means different things. With None no reply is awaited and the answer
    // passes without a warning; with Once a handler was due, so its absence is logged. The levels
    // are checked before the second answer is sent, so that its log line cannot disturb them.
    server.registerServerRequest(compiler::RequestId(1), nullptr, compiler::ReplyExpected::None);
    server.registerServerRequest(compiler::RequestId(2), nullptr, compiler::ReplyExpected::Once);
    testing_support::LogCapture capture;
    respond("1", "\"result\":null");
    for (const auto& line : capture.lines()) EXPECT_LT(line.level, core::Log::WARNING) << line.text;
    respond("2", "\"result\":null");
    EXPECT_TRUE(contains(capture.texts(), "No provider found for response with Id 2"));
}

TEST_F(ServerTest, ErrorAnswerLeavesTheRegistration) {
    auto handler = std::make_shared<CountingHandler>();
    server.registerServerRequest(compiler::RequestId(9), handler, compiler::ReplyExpected::Once);
    testing_support::LogCapture capture;
    // An error does not use up even a Once registration and does not reach the handler. Two errors
    // are only logged, and the result that follows still finds the handler. The optional data
    // member is appended to the log line as JSON text, here [1].
    respond("9", "\"error\":{\"code\":-1,\"message\":\"no\"}");
    respond("9", "\"error\":{\"code\":-2,\"message\":\"no\",\"data\":[1]}");
    EXPECT_EQ(handler->calls, 0);
    EXPECT_TRUE(contains(capture.texts(), "Response with Id 9 has error: code: -1, message: no"));
    EXPECT_TRUE(contains(capture.texts(), "Response with Id 9 has error: code: -2, message: no, data: [1]"));
    respond("9", "\"result\":true");
    EXPECT_EQ(handler->calls, 1);
}

TEST_F(ServerTest, NullIdResponsesAreOnlyLogged) {
    testing_support::LogCapture capture;
    // A null id matches no registration, so there is nothing to look up. The three answers cover a
    // result, an error without data and an error with data; a text as data is logged without
    // quotes.
    respond("null", "\"result\":1");
    respond("null", "\"error\":{\"code\":-5,\"message\":\"bad\"}");
    respond("null", "\"error\":{\"code\":-6,\"message\":\"bad\",\"data\":\"d\"}");
    EXPECT_TRUE(contains(capture.texts(), "Response has null Id"));
    EXPECT_TRUE(contains(capture.texts(), "Response with null Id has error: code: -5, message: bad"));
    EXPECT_TRUE(contains(capture.texts(), "Response with null Id has error: code: -6, message: bad, data: d"));
}

TEST_F(ServerTest, FailingReplyHandlerDoesNotStopTheServer) {
    initializeAndRun();
    auto handler = std::make_shared<CountingHandler>();
    handler->fail = true;
    // Registered as Many, so the entry is meant to outlast this answer. The exception has to be
    // caught within process(): the call returns false as for an ordinary message, and the state
    // stays Running.
    server.registerServerRequest(compiler::RequestId(11), handler, compiler::ReplyExpected::Many);
    EXPECT_FALSE(respond("11", "\"result\":null"));
    EXPECT_EQ(handler->calls, 1);
    EXPECT_EQ(ServerTestAccess::state(server), compiler::Server::Running);
    // The next message is served as usual.
    EXPECT_FALSE(request(12, "no/such"));
    const auto messages = takeMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(core::cast::to<int32_t>(messages.back().get("id"), false), 12);
}

// ---- work-done progress ----

class RecordingCallbacks final : public compiler::Server::ProgressCallbacks {
public:
    // Each callback appends its name, so a test can compare the whole sequence and would notice a
    // callback that came twice or in the wrong order.
    void requestFailed() override { events.push_back("failed"); }
    void requestDenied() override { events.push_back("denied"); }
    void requestAccepted() override { events.push_back("accepted"); }
    void cancelled() override { events.push_back("cancelled"); }
    std::vector<std::string> events;
};

class ProgressTest : public ServerTest {
protected:
    // Requests a token and answers the create request; returns the create request's id text.
    std::string acceptToken(const compiler::ProgressToken& token, const std::shared_ptr<RecordingCallbacks>& callbacks) {
        // EXPECT is used because an ASSERT can't be used in a function that returns a value; hence
        // also the explicit check for an empty list before its first element is read. Callers must
        // have set clientSupportsWorkDoneProgress, or the request is refused and no message is
        // sent.
        EXPECT_TRUE(server.progress().requestProgress(token, callbacks));
        const auto messages = takeMessages();
        EXPECT_EQ(messages.size(), 1u);
        if (messages.empty()) return {};
        EXPECT_EQ(text(messages[0].get("method")), "window/workDoneProgress/create");
        const std::string id = text(messages[0].get("id"));
        // The server chose this id itself and uses a text, so the quotes removed by text() are put
        // back to make the answer match the registration.
        respond("\"" + id + "\"", "\"result\":null");
        return id;
    }
    // Expects exactly one message in the buffer, a "$/progress", and returns the value inside its
    // params. Messages from earlier steps have to be taken first, or the count fails. With no
    // message at all it returns an empty map.
    core::Map onlyProgressValue() {
        const auto messages = takeMessages();
        EXPECT_EQ(messages.size(), 1u);
        if (messages.empty()) return {};
        EXPECT_EQ(text(messages[0].get("method")), "$/progress");
        return core::cast::to<core::Map>(core::cast::to<core::Map>(messages[0].get("params"), false).get("value"), false);
    }
};

TEST_F(ProgressTest, WithoutClientSupportNothingIsSent) {
    // The support flag is left as a new server has it. The refusal is told to the callbacks during
    // the call itself, and the token never becomes usable, so beginProgress fails too.
    auto callbacks = std::make_shared<RecordingCallbacks>();
    EXPECT_FALSE(server.progress().requestProgress(compiler::ProgressToken(core::String("t")), callbacks));
    EXPECT_EQ(callbacks->events, std::vector<std::string>{"failed"});
    EXPECT_FALSE(server.progress().beginProgress(compiler::ProgressToken(core::String("t")), core::String("T"), core::String(),
                                      0, false));
    EXPECT_TRUE(output.str().empty());
}

TEST_F(ProgressTest, AcceptedTokenReportsBeginReportEnd) {
    // The flag is set directly instead of through "initialize". The server is still New in these
    // tests, and progress requests and their answers work all the same.
    server.session().clientFacts().clientSupportsWorkDoneProgress = true;
    auto callbacks = std::make_shared<RecordingCallbacks>();
    const compiler::ProgressToken token(core::String("parsing_1"));
    acceptToken(token, callbacks);
    EXPECT_EQ(callbacks->events, std::vector<std::string>{"accepted"});

    // An empty message is left out of the notification, while cancellable is sent even when false.
    // A percentage of 100 is still within range and is sent.
    ASSERT_TRUE(server.progress().beginProgress(token, core::String("Parsing"), core::String(), 100, false));
    core::Map value = onlyProgressValue();
    EXPECT_EQ(text(value.get("kind")), "begin");
    EXPECT_EQ(text(value.get("title")), "Parsing");
    EXPECT_TRUE(value.hasKey("cancellable"));
    EXPECT_FALSE(core::cast::to<bool>(value.get("cancellable"), false));
    EXPECT_FALSE(value.hasKey("message"));
    EXPECT_EQ(core::cast::to<uint32_t>(value.get("percentage"), false), 100u);

    // 101 lies beyond the range of a percentage, so the member is left out: the caller's way to
    // report progress without a figure. The title belongs to "begin" alone.
    ASSERT_TRUE(server.progress().reportProgress(token, core::String("file.k"), 101, true));
    value = onlyProgressValue();
    EXPECT_EQ(text(value.get("kind")), "report");
    EXPECT_EQ(text(value.get("message")), "file.k");
    EXPECT_FALSE(value.hasKey("percentage"));
    EXPECT_FALSE(value.hasKey("title"));
    EXPECT_TRUE(core::cast::to<bool>(value.get("cancellable"), false));

    ASSERT_TRUE(server.progress().endProgress(token, core::String()));
    value = onlyProgressValue();
    EXPECT_EQ(text(value.get("kind")), "end");
    EXPECT_FALSE(value.hasKey("message"));
    EXPECT_FALSE(value.hasKey("cancellable"));

    // Ended: nothing more under that token.
    EXPECT_FALSE(server.progress().reportProgress(token, core::String("x"), 5, false));
    EXPECT_TRUE(output.str().empty());
}

TEST_F(ProgressTest, ActiveTokenCannotBeRequestedAgain) {
    server.session().clientFacts().clientSupportsWorkDoneProgress = true;
    auto first = std::make_shared<RecordingCallbacks>();
    auto second = std::make_shared<RecordingCallbacks>();
    // The token counts as active as soon as it is accepted, even though no progress has begun. The
    // second request fails at once, tells only its own callbacks and sends nothing.
    acceptToken(compiler::ProgressToken(4), first);
    EXPECT_FALSE(server.progress().requestProgress(compiler::ProgressToken(4), second));
    EXPECT_EQ(second->events, std::vector<std::string>{"failed"});
    EXPECT_TRUE(output.str().empty());
}

TEST_F(ProgressTest, ErrorAnswerDeniesTheToken) {
    server.session().clientFacts().clientSupportsWorkDoneProgress = true;
    auto callbacks = std::make_shared<RecordingCallbacks>();
    const compiler::ProgressToken token(core::String("fmt_1"));
    ASSERT_TRUE(server.progress().requestProgress(token, callbacks));
    const auto messages = takeMessages();
    ASSERT_EQ(messages.size(), 1u);
    const std::string id = text(messages[0].get("id"));
    testing_support::LogCapture capture;
    // Unlike an ordinary reply handler, whose registration survives an error, the create request
    // is finished by one: the callbacks hear "denied" and the token can't be used.
    respond("\"" + id + "\"", "\"error\":{\"code\":-32603,\"message\":\"refused\"}");
    EXPECT_EQ(callbacks->events, std::vector<std::string>{"denied"});
    EXPECT_FALSE(server.progress().beginProgress(token, core::String("T"), core::String(), 0, false));
    // The entry was removed with that answer: a second answer is not registered.
    respond("\"" + id + "\"", "\"result\":null");
    EXPECT_TRUE(contains(capture.texts(), "Response with Id \"" + id + "\" is not registered for an answer"));
    EXPECT_TRUE(output.str().empty());
}

TEST_F(ProgressTest, CancelledTokenStopsReporting) {
    server.session().clientFacts().clientSupportsWorkDoneProgress = true;
    auto callbacks = std::make_shared<RecordingCallbacks>();
    const compiler::ProgressToken token(core::String("w"));
    acceptToken(token, callbacks);
    testing_support::LogCapture capture;
    // Called directly, without a message from the client. After it the token is no longer active,
    // so even endProgress() returns false and sends nothing.
    server.progress().progressCancelled(token);
    EXPECT_TRUE(contains(capture.texts(), "Progress \"w\" cancelled"));
    EXPECT_EQ(callbacks->events, (std::vector<std::string>{"accepted", "cancelled"}));
    EXPECT_FALSE(server.progress().endProgress(token, core::String("done")));
    // This token was never requested. The cancellation is logged all the same, with the number
    // unquoted, and has no other effect.
    server.progress().progressCancelled(compiler::ProgressToken(77));
    EXPECT_TRUE(contains(capture.texts(), "Progress 77 cancelled"));
    EXPECT_TRUE(output.str().empty());
}

TEST_F(ProgressTest, UnsetTokensNeverReport) {
    server.session().clientFacts().clientSupportsWorkDoneProgress = true;
    // The number 0 and the empty text both stand for no token. Code that holds such a token can
    // call these methods without checking first; they return false and send nothing. Resetting
    // turns any token, here the text "x", into the number 0.
    EXPECT_FALSE(server.progress().beginProgress(compiler::ProgressToken(0), core::String("T"), core::String(), 0, false));
    EXPECT_FALSE(server.progress().endProgress(compiler::ProgressToken(core::String()), core::String()));
    compiler::ProgressToken token(core::String("x"));
    server.progress().resetProgressToken(token);
    EXPECT_EQ(token, compiler::ProgressToken(0));
    EXPECT_TRUE(output.str().empty());
}

TEST_F(ProgressTest, AnswerForUnknownRequestIsIgnored) {
    auto callbacks = std::make_shared<RecordingCallbacks>();
    // No create request used this id, so there is no entry to find and the answer has to be passed
    // over without an error.
    server.progress().progressAnswered(compiler::RequestId(core::String("nope")), true);
    EXPECT_TRUE(callbacks->events.empty());
}

TEST_F(ProgressTest, TwoTokensAreIndependent) {
    server.session().clientFacts().clientSupportsWorkDoneProgress = true;
    auto a = std::make_shared<RecordingCallbacks>();
    auto b = std::make_shared<RecordingCallbacks>();
    acceptToken(compiler::ProgressToken(1), a);
    acceptToken(compiler::ProgressToken(2), b);
    // Neither token has begun: an accepted token can be ended or reported on without a "begin".
    // Ending token 1 must leave token 2 active, and the end message is taken away so that the next
    // check sees a single notification.
    EXPECT_TRUE(server.progress().endProgress(compiler::ProgressToken(1), core::String()));
    takeMessages();
    EXPECT_TRUE(server.progress().reportProgress(compiler::ProgressToken(2), core::String(), 50, false));
    EXPECT_EQ(core::cast::to<uint32_t>(onlyProgressValue().get("percentage"), false), 50u);
}

// ---- log records forwarded to the editor ----

struct ForwardCase {
    // The level of the log record, which is not the number sent to the editor; that is type, as
    // the protocol counts it: 1 error, 2 warning, 3 info, 4 log.
    int32_t level;
    std::string method;  // empty: nothing is sent
    int32_t type;
};

class LogForwardTest : public ServerTest, public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(LogForwardTest, LevelChoosesTheNotification) {
    const ForwardCase& c = GetParam();
    // The server is still New here. Messages to the editor have to wait for the handshake, so the
    // record is dropped, not kept: after the server runs, only "line" arrives.
    server.logToClient(c.level, core::String("early"));
    EXPECT_TRUE(output.str().empty()) << "forwarded before the server runs";
    initializeAndRun();
    server.logToClient(c.level, core::String("line"));
    const auto messages = takeMessages();
    if (c.method.empty()) {
        EXPECT_TRUE(messages.empty());
        return;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(text(messages[0].get("method")), c.method);
    const core::Map params = core::cast::to<core::Map>(messages[0].get("params"), false);
    EXPECT_EQ(core::cast::to<int32_t>(params.get("type"), false), c.type);
    EXPECT_EQ(text(params.get("message")), "line");
}

// Levels 1 to 3 go to the log window, levels from 4 up are shown to the user. Level 4, for
// example, becomes a showMessage of type 2, a warning, while 5 and 6 both become type 1, an error.
// Level 0 and negative levels send nothing.
INSTANTIATE_TEST_SUITE_P(Levels, LogForwardTest,
                         ::testing::Values(ForwardCase{1, "window/logMessage", 4}, ForwardCase{2, "window/logMessage", 4},
                                           ForwardCase{3, "window/logMessage", 3}, ForwardCase{4, "window/showMessage", 2},
                                           ForwardCase{5, "window/showMessage", 1}, ForwardCase{6, "window/showMessage", 1},
                                           ForwardCase{7, "window/showMessage", 4}, ForwardCase{0, "", 0},
                                           ForwardCase{-3, "", 0}),
                         testing_support::NameBy(
                             [](const ForwardCase& c) { return "level " + std::to_string(c.level); }));

TEST_F(ServerTest, LoggerRecordsReachTheEditorOnlyWhileRunning) {
    testing_support::LogCapture capture;
    // Log is shared by the whole process, so the sink has to be removed again before the test
    // ends. No ASSERT stands between adding and removing it in this body, so the removal is
    // reached even if the handshake fails.
    core::Log::instance().addSink("lsp", std::make_unique<core::LspLogSink>());
    KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, "tests/compiler/server", "test", core::String("before %1").arg(1));
    EXPECT_TRUE(takeMessages().empty());
    initializeAndRun();
    KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, "tests/compiler/server", "test", core::String("after %1").arg(2));
    core::Log::instance().removeSink("lsp");
    bool seen = false;
    // Other messages may be in the output too, so the loop picks out the one it wants. It searches
    // for "after 2" within the text, which allows for additions around the logged line, and seen
    // makes sure that the record was found at all.
    for (const core::Map& message : takeMessages()) {
        if (text(message.get("method")) != "window/showMessage") continue;
        const core::Map params = core::cast::to<core::Map>(message.get("params"), false);
        if (text(params.get("message")).find("after 2") == std::string::npos) continue;
        EXPECT_EQ(core::cast::to<int32_t>(params.get("type"), false), 2);
        seen = true;
    }
    EXPECT_TRUE(seen);
}

TEST_F(ServerTest, BrokenOutputDropsMessagesSilently) {
    // With badbit set the stream takes no output. Once the flag is cleared the buffer must still
    // be empty: the failed message was neither partly written nor kept for later, and the next one
    // goes out complete.
    output.setstate(std::ios::badbit);
    server.send(core::String("{}"));
    output.clear();
    EXPECT_TRUE(output.str().empty());
    server.send(core::String("{\"a\":\"\xC3\xA9\"}"));
    // The length counts bytes, not characters. The accented letter takes two bytes in UTF-8, so
    // these nine characters make 10 bytes.
    EXPECT_EQ(output.str(), "Content-Length: 10\r\n\r\n{\"a\":\"\xC3\xA9\"}");
}

}  // namespace
