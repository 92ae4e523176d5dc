// JSON-RPC messages: classification, the exchange's one answer, the params getters and the text
// of outgoing messages.
#include "support/json/messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "support/json/json_test_support.h"

namespace {

using namespace support::JSON;
using testing_support::CapturedOutput;
using testing_support::json;
using testing_support::text;

// One message with the state expected right after construction and the text expected on
// destruction. A null message stands for an invalid value that was never parsed.
struct ClassifyRow {
    const char* message;
    // The number of an Exchange kind. In the rows 0 is a request, 1 a notification, 2 a response
    // and 3 unclassified.
    int32_t kind;
    int32_t errorCode;     // 0: no error set by the constructor
    const char* error;     // the error message set by the constructor
    const char* answer;    // what the destroyed exchange sends; "" for nothing
};

class Classification : public ::testing::TestWithParam<ClassifyRow> {};

// Runs each message through two paths that must agree: dispatchedMethod, which looks at the bare
// value, and the Exchange, which classifies it in its constructor and answers in its destructor.
TEST_P(Classification, KindErrorAndAnswer) {
    const ClassifyRow& row = GetParam();
    CapturedOutput output;
    const core::Var message = row.message ? json(row.message) : core::Var();
    // What the reader of the server learns of a message before its dispatch, with no answer sent.
    const std::string dispatched = dispatchedMethod(message).toStdString();
    EXPECT_TRUE(output.texts.empty());
    {
        // The inner scope matters: an exchange sends its answer when it is destroyed, so the
        // output can only be judged after the closing brace. The capture is declared outside so
        // that it outlives the exchange.
        Exchange exchange(message);
        EXPECT_EQ(exchange.kind(), row.kind);
        const bool dispatchable = row.kind == Exchange::Request || row.kind == Exchange::Notification;
        // Only requests and notifications give a method name here. A response or an unclassified
        // message must give an empty text, even when it has a method member, as
        // {"jsonrpc":"1.0","method":"m"} does.
        EXPECT_EQ(dispatched, dispatchable ? exchange.method().toStdString() : std::string());
        // Code 0 marks a row without an error, so such a row checks the answer state alone.
        if (row.errorCode != 0) {
            EXPECT_EQ(exchange.answerState(), Exchange::ErrorSet);
            EXPECT_EQ(exchange.error().code, row.errorCode);
            EXPECT_EQ(exchange.error().message.toStdString(), row.error);
        } else {
            EXPECT_EQ(exchange.answerState(), Exchange::NothingSet);
        }
    }
    if (*row.answer) {
        ASSERT_EQ(output.texts.size(), 1u);
        EXPECT_EQ(output.texts[0], row.answer);
    } else {
        // The streamed text is evaluated only when the expectation fails, so texts[0] is not
        // touched while the list is empty.
        EXPECT_TRUE(output.texts.empty()) << output.texts[0];
    }
}

// The fault for a missing member spells out the C++ type of its marker. Renaming the tag, the
// member marker or a namespace therefore changes the text that clients receive.
const char* const kJsonrpcMarker =
    "support::JSON::details::Element<support::JSON::details::LSP::Message_Tag, support::JSON::LSP::jsonrpc>";

// The fault of an id of another type, and the answer under a null id that carries it.
#define KESTRO_ID_FAULT(encountered) \
    "Invalid value at [\"id\"], expected type `either signed integer or string`, encountered " encountered
// Both macros rely on the joining of adjacent literals, so the argument must be a string literal
// and not a variable. The answer repeats the fault inside a JSON string, which is why the quotes
// around id are escaped once more.
#define KESTRO_ID_ANSWER(encountered)                                                                       \
    "{\"error\":{\"code\":-32600,\"message\":\"Invalid value at [\\\"id\\\"], expected type `either signed " \
    "integer or string`, encountered " encountered "\"},\"id\":null,\"jsonrpc\":\"2.0\"}"
// The encountered part names the type in backquotes and then gives the value, as in `null` null or
// `bool` true.
const char* const kNullIdFault = KESTRO_ID_FAULT("`null` null");
const char* const kNullIdAnswer = KESTRO_ID_ANSWER("`null` null");
const char* const kObjectIdFault = KESTRO_ID_FAULT("`map` {}");
const char* const kObjectIdAnswer = KESTRO_ID_ANSWER("`map` {}");
const char* const kListIdFault = KESTRO_ID_FAULT("`list` []");
const char* const kListIdAnswer = KESTRO_ID_ANSWER("`list` []");

// The code depends on whether the message can be answered. Version "1.0" with a method but no id
// gives -32700 and silence; the same message with id 1 gives -32600 and an answer under that id. A
// valid request that nobody answers gets -32603 with "Ignored". The id 3000000000 exceeds the
// int32 maximum of 2147483647, so it is refused as `uint32`, yet the answer still carries it. Test
// names are built from the messages, and gtest needs them to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Messages, Classification,
    ::testing::Values(
        ClassifyRow{"[1,2]", 3, -32700, "Invalid structure", ""},
        ClassifyRow{"\"x\"", 3, -32700, "Invalid structure", ""},
        ClassifyRow{nullptr, 3, -32700, "Invalid structure", ""},
        ClassifyRow{"{\"jsonrpc\":\"1.0\",\"method\":\"m\"}", 3, -32700, "Invalid JSON-RPC version", ""},
        ClassifyRow{"{\"jsonrpc\":2,\"method\":\"m\"}", 3, -32700,
                    "Invalid value at [\"jsonrpc\"], expected type `string`, encountered `int32` 2", ""},
        ClassifyRow{"{\"jsonrpc\":\"2.0\",\"method\":\"initialized\",\"params\":{}}", 1, 0, "", ""},
        // An id that is neither a text nor a number makes no request and no notification: it is
        // refused under a null id and never dispatched.
        ClassifyRow{"{\"jsonrpc\":\"2.0\",\"id\":true,\"method\":\"m\"}", 3, -32600, KESTRO_ID_FAULT("`bool` true"),
                    KESTRO_ID_ANSWER("`bool` true")},
        ClassifyRow{"{\"jsonrpc\":\"2.0\",\"id\":null,\"method\":\"shutdown\"}", 3, -32600, kNullIdFault,
                    kNullIdAnswer},
        ClassifyRow{"{\"jsonrpc\":\"2.0\",\"id\":{},\"method\":\"shutdown\"}", 3, -32600, kObjectIdFault,
                    kObjectIdAnswer},
        ClassifyRow{"{\"jsonrpc\":\"2.0\",\"id\":[],\"method\":\"shutdown\"}", 3, -32600, kListIdFault,
                    kListIdAnswer},
        ClassifyRow{"{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":null}", 2, 0, "", ""},
        ClassifyRow{"{\"jsonrpc\":\"2.0\",\"id\":null,\"error\":{\"code\":-1,\"message\":\"e\"}}", 2, 0, "", ""},
        ClassifyRow{"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"m\"}", 0, 0, "",
                    "{\"error\":{\"code\":-32603,\"message\":\"Ignored\"},\"id\":1,\"jsonrpc\":\"2.0\"}"},
        ClassifyRow{"{\"jsonrpc\":\"2.0\",\"id\":\"a\",\"method\":\"m\",\"params\":{}}", 0, 0, "",
                    "{\"error\":{\"code\":-32603,\"message\":\"Ignored\"},\"id\":\"a\",\"jsonrpc\":\"2.0\"}"},
        // The shutdown that the server's reader takes for the end of all work, and its notification.
        ClassifyRow{"{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"shutdown\"}", 0, 0, "",
                    "{\"error\":{\"code\":-32603,\"message\":\"Ignored\"},\"id\":2,\"jsonrpc\":\"2.0\"}"},
        ClassifyRow{"{\"jsonrpc\":\"2.0\",\"method\":\"shutdown\"}", 1, 0, "", ""},
        // Requests that fail validation but carry an answerable id are answered with -32600.
        ClassifyRow{"{\"jsonrpc\":\"1.0\",\"id\":1,\"method\":\"m\"}", 3, -32600, "Invalid JSON-RPC version",
                    "{\"error\":{\"code\":-32600,\"message\":\"Invalid JSON-RPC version\"},\"id\":1,\"jsonrpc\":\"2.0\"}"},
        ClassifyRow{"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":5}", 3, -32600,
                    "Invalid value at [\"method\"], expected type `string`, encountered `int32` 5",
                    "{\"error\":{\"code\":-32600,\"message\":\"Invalid value at [\\\"method\\\"], expected type "
                    "`string`, encountered `int32` 5\"},\"id\":1,\"jsonrpc\":\"2.0\"}"},
        ClassifyRow{"{\"jsonrpc\":\"2.0\",\"id\":3000000000,\"method\":\"m\"}", 3, -32600,
                    "Invalid value at [\"id\"], expected type `either signed integer or string`, encountered "
                    "`uint32` 3000000000",
                    "{\"error\":{\"code\":-32600,\"message\":\"Invalid value at [\\\"id\\\"], expected type `either "
                    "signed integer or string`, encountered `uint32` 3000000000\"},\"id\":3000000000,"
                    "\"jsonrpc\":\"2.0\"}"}),
    testing_support::NameBy(testing_support::JsonWords(&ClassifyRow::message)));

// An id alone does not make a malformed request. Without a method the message gets the code
// -32700, whereas the next test adds a method and gets -32600.
TEST(Exchange, MissingJsonrpcNamesItsMarker) {
    const Exchange exchange(json("{\"id\":1}"));
    EXPECT_EQ(exchange.kind(), Exchange::Unclassified);
    EXPECT_EQ(exchange.error().code, -32700);
    EXPECT_EQ(exchange.error().message.toStdString(),
              std::string("Value not found at [\"jsonrpc\"], expected type `") + kJsonrpcMarker + "`");
}

// The missing version is found before a request could be formed, but id and method are both there,
// so the sender is still told under its own id "q".
TEST(Exchange, MalformedRequestWithoutVersionIsAnsweredUnderItsId) {
    CapturedOutput output;
    {
        const Exchange exchange(json("{\"id\":\"q\",\"method\":\"m\"}"));
        EXPECT_EQ(exchange.kind(), Exchange::Unclassified);
        EXPECT_EQ(exchange.error().code, -32600);
    }
    ASSERT_EQ(output.texts.size(), 1u);
    EXPECT_EQ(output.texts[0], std::string("{\"error\":{\"code\":-32600,\"message\":\"Value not found at [\\\"jsonrpc\\\"], "
                                          "expected type `") +
                                  kJsonrpcMarker + "`\"},\"id\":\"q\",\"jsonrpc\":\"2.0\"}");
}

// The version is accepted and then none of the three message forms fits. The fault concerns the
// whole message, so its path is empty and the text reads "at ,". The value is quoted with blanks
// after colons and commas, unlike the compact text of outgoing messages.
TEST(Exchange, ObjectOfNoFormNamesTheVariant) {
    const Exchange exchange(json("{\"jsonrpc\":\"2.0\",\"x\":1}"));
    EXPECT_EQ(exchange.kind(), Exchange::Unclassified);
    EXPECT_EQ(exchange.error().message.toStdString(),
              "Invalid value at , expected type `either support::JSON::LSP::RequestMessage or "
              "support::JSON::LSP::NotificationMessage or support::JSON::LSP::ResponseMessage`, encountered `map` "
              "{\"jsonrpc\": \"2.0\", \"x\": 1}");
}

TEST(Exchange, MessageRecordsOfEachKind) {
    const Exchange request(json("{\"jsonrpc\":\"2.0\",\"id\":4,\"method\":\"shutdown\"}"));
    EXPECT_EQ(request.method(), core::String("shutdown"));
    EXPECT_EQ(request.requestId(), LSP::RequestId(int32_t(4)));
    // Absent params are reported as a null pointer.
    EXPECT_EQ(request.paramsValue(), nullptr);

    // An explicit null is not the same as absent params: the pointer is set and leads to a value
    // that holds an object reference. Code that tests only the pointer will go on to handle this
    // null.
    const Exchange notification(json("{\"jsonrpc\":\"2.0\",\"method\":\"exit\",\"params\":null}"));
    EXPECT_EQ(notification.method(), core::String("exit"));
    ASSERT_NE(notification.paramsValue(), nullptr);
    EXPECT_TRUE(notification.paramsValue()->isObject());

    const Exchange response(
        json("{\"jsonrpc\":\"2.0\",\"id\":\"u\",\"error\":{\"code\":-32800,\"message\":\"c\",\"data\":[1]}}"));
    EXPECT_EQ(response.kind(), Exchange::Response);
    EXPECT_EQ(response.method(), core::String());
    EXPECT_EQ(response.responseId(), LSP::ResponseId(core::String("u")));
    ASSERT_TRUE(response.responseError().has_value());
    EXPECT_EQ(response.responseError()->code, -32800);
    EXPECT_EQ(text(*response.responseError()->data), "[1]");
    // For a response paramsValue stands for the result, so one that carries an error has none.
    EXPECT_EQ(response.paramsValue(), nullptr);

    // A response may have a null id, which a request may not. Its result {} is what paramsValue
    // returns.
    const Exchange nullId(json("{\"jsonrpc\":\"2.0\",\"id\":null,\"result\":{}}"));
    EXPECT_EQ(nullId.responseId(), LSP::ResponseId(support::JSON::Null()));
    ASSERT_NE(nullId.paramsValue(), nullptr);
    EXPECT_TRUE(nullId.paramsValue()->isMap());
}

// Each block destroys one exchange, so the three texts arrive in the order of the blocks.
TEST(Exchange, LastSetWinsAndDataIsWrittenOnlyWhenPresent) {
    CapturedOutput output;
    {
        Exchange exchange(json("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"m\"}"));
        exchange.setError(-1, core::String("no"), json("{\"d\":1}"));
        // Setting a result after an error drops the error with its data: the answer has a result
        // member and no error member.
        exchange.setResult(json("[true]"));
    }
    {
        Exchange exchange(json("{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"m\"}"));
        exchange.setResult(json("null"));
        exchange.setError(-2, core::String("later"), json("{\"d\":1}"));
        // The second error comes without data, and the {"d":1} of the one before it must not
        // survive into the answer.
        exchange.setError(-3, core::String("last"));
    }
    {
        Exchange exchange(json("{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"m\"}"));
        // A null result counts as an answer that was set. It is written as "result":null and does
        // not fall back to the "Ignored" error.
        exchange.setResult(json("null"));
    }
    ASSERT_EQ(output.texts.size(), 3u);
    EXPECT_EQ(output.texts[0], "{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":[true]}");
    EXPECT_EQ(output.texts[1], "{\"error\":{\"code\":-3,\"message\":\"last\"},\"id\":2,\"jsonrpc\":\"2.0\"}");
    EXPECT_EQ(output.texts[2], "{\"id\":3,\"jsonrpc\":\"2.0\",\"result\":null}");
}

// A request must be answered exactly once, so moving an exchange has to hand over the duty to
// answer together with the message and the result already set.
TEST(Exchange, MovedExchangeAnswersOnceFromItsNewOwner) {
    CapturedOutput output;
    // Declared outside the block so that the new owner outlives the exchange it was moved from.
    std::optional<Exchange> stored;
    {
        Exchange first(json("{\"jsonrpc\":\"2.0\",\"id\":9,\"method\":\"textDocument/hover\",\"params\":{}}"));
        first.setResult(json("{\"r\":1}"));
        stored.emplace(std::move(first));
        // The source is left unclassified, with nothing set and no message. That state is what
        // keeps its destructor silent.
        EXPECT_EQ(first.kind(), Exchange::Unclassified);
        EXPECT_EQ(first.answerState(), Exchange::NothingSet);
        EXPECT_FALSE(first.raw().isValid());
    }
    // The moved-from exchange is gone by now and has sent nothing.
    EXPECT_TRUE(output.texts.empty());
    EXPECT_EQ(stored->method(), core::String("textDocument/hover"));
    // Destroying the new owner sends the result that was set before the move.
    stored.reset();
    ASSERT_EQ(output.texts.size(), 1u);
    EXPECT_EQ(output.texts[0], "{\"id\":9,\"jsonrpc\":\"2.0\",\"result\":{\"r\":1}}");
}

// Unwinding destroys the exchange before the handler is entered, so a request whose processing
// throws is still answered, with -32603, and the client does not wait forever.
TEST(Exchange, AnswersWhenDestroyedByAnException) {
    CapturedOutput output;
    try {
        Exchange exchange(json("{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"m\"}"));
        throw std::runtime_error("provider failed");
    } catch (const std::runtime_error&) {
    }
    ASSERT_EQ(output.texts.size(), 1u);
    EXPECT_EQ(output.texts[0], "{\"error\":{\"code\":-32603,\"message\":\"Ignored\"},\"id\":5,\"jsonrpc\":\"2.0\"}");
}

// An id as raw JSON text, put into a request unquoted. Text ids therefore bring their own quotes.
struct WrittenIdRow {
    const char* id;       // the id as the client writes it
    int32_t code;         // the answer's error code
    const char* written;  // the id of the answer as written
};

class WrittenIds : public ::testing::TestWithParam<WrittenIdRow> {};

// Read from its text as the server reads a message, a request is answered under its id exactly as
// the client wrote it: neither rounded, nor decoded, nor refused into a null id. An id the protocol
// does not take is refused under it all the same; one that is no JSON (NaN, Infinity) under null.
TEST_P(WrittenIds, AnswerCarriesTheIdAsWritten) {
    const WrittenIdRow& row = GetParam();
    // The blanks around the colon and the id are deliberate: the id has to be cut out of the
    // source without them.
    const std::string text = std::string(R"({"jsonrpc":"2.0", "id" : )") + row.id + R"( ,"method":"m"})";
    const core::String source{text};
    CapturedOutput output;
    {
        // The exchange gets the parsed value and the very text it was parsed from. The value
        // decides whether the id is accepted, and the text supplies the spelling used in the
        // answer.
        Exchange exchange(object::parseJson(source, core::Var(core::Var::ObjectRef()), object::HugeNumbers::Infinite),
                          source);
        // The code -32603 appears only when the exchange is destroyed unanswered, so inside the
        // block such a row still has error code 0. A refused id has its -32600 from the
        // constructor on.
        EXPECT_EQ(exchange.error().code, row.code == -32603 ? 0 : row.code);
    }
    ASSERT_EQ(output.texts.size(), 1u);
    const std::string& answer = output.texts[0];
    // Only the two ends of the answer are compared, because the fault text between them differs
    // from row to row. Members are written in alphabetical order, so the error comes first and the
    // id follows it.
    const std::string start = "{\"error\":{\"code\":" + std::to_string(row.code) + ",";
    const std::string end = std::string("},\"id\":") + row.written + ",\"jsonrpc\":\"2.0\"}";
    EXPECT_EQ(answer.substr(0, start.size()), start) << answer;
    // Without this guard a short answer would make the unsigned subtraction below wrap round, and
    // substr would throw instead of reporting the text.
    ASSERT_GE(answer.size(), end.size()) << answer;
    EXPECT_EQ(answer.substr(answer.size() - end.size()), end) << answer;
}

INSTANTIATE_TEST_SUITE_P(
    Ids, WrittenIds,
    ::testing::Values(WrittenIdRow{"7", -32603, "7"}, WrittenIdRow{"-0", -32603, "-0"},
                      WrittenIdRow{R"("x\ud800")", -32603, R"("x\ud800")"},
                      WrittenIdRow{R"("\udc00y")", -32603, R"("\udc00y")"},
                      WrittenIdRow{R"("a\u0041")", -32603, R"("a\u0041")"},
                      WrittenIdRow{R"("\ud83d\ude00\/")", -32603, R"("\ud83d\ude00\/")"},
                      WrittenIdRow{"9223372036854775807", -32600, "9223372036854775807"},
                      WrittenIdRow{"18446744073709551616", -32600, "18446744073709551616"},
                      WrittenIdRow{"-9223372036854775809", -32600, "-9223372036854775809"},
                      WrittenIdRow{"1e400", -32600, "1e400"}, WrittenIdRow{"-1e400", -32600, "-1e400"},
                      WrittenIdRow{"1.5", -32600, "1.5"}, WrittenIdRow{"0.0", -32600, "0.0"},
                      WrittenIdRow{"1E2", -32600, "1E2"}, WrittenIdRow{"NaN", -32600, "null"},
                      WrittenIdRow{"-Infinity", -32600, "null"}),
    [](const ::testing::TestParamInfo<WrittenIdRow>& info) { return "Case" + std::to_string(info.index); });

TEST(Exchange, ResultAnswerAndNestedValuesAsWritten) {
    // There are two ids, one at the top and one inside params, and each has a spelling that
    // decoding would lose.
    const core::String request(R"({"jsonrpc":"2.0","id":"k\ud800","method":"m","params":{"id":-0}})");
    CapturedOutput output;
    {
        Exchange exchange(json(request.toStdString().c_str()), request);
        EXPECT_EQ(exchange.writtenId().toStdString(), R"("k\ud800")");
        // The path lists member names from the top of the message downwards, so this reaches the
        // inner id and not the outer one.
        EXPECT_EQ(exchange.writtenText({"params", "id"}).toStdString(), "-0");
        // The result contains the characters "id":2 within a string. They must pass through as
        // plain content while the answer's own id keeps the request's spelling. The members a and
        // b come out sorted.
        exchange.setResult(json(R"({"b":1,"a":"\"id\":2"})"));
    }
    ASSERT_EQ(output.texts.size(), 1u);
    EXPECT_EQ(output.texts[0], R"({"id":"k\ud800","jsonrpc":"2.0","result":{"a":"\"id\":2","b":1}})");
    // Without the text, ids are written from their values.
    const Exchange fromValue(json(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":"a\u0041"}})"));
    EXPECT_EQ(fromValue.writtenText({"params", "id"}).toStdString(), R"("aA")");
    // A path that leads to no member gives an empty text and does not throw.
    EXPECT_EQ(fromValue.writtenText({"params", "other"}).toStdString(), "");
}

// An output whose writes fail, as a broken stream would make them.
class FailingOutput final : public MessageOutput {
public:
    // Installs itself as the current output and keeps the one it replaces, which the destructor
    // puts back. Such objects must therefore be destroyed in the reverse order of their creation,
    // or a dangling output would be restored.
    FailingOutput() : m_previous(setMessageOutput(this)) {}
    ~FailingOutput() override { setMessageOutput(m_previous); }
    void send(const core::String&) override { throw std::runtime_error("stream closed"); }
    // Required by the interface; the test using this class sends no request of its own.
    void registerServerRequest(const LSP::RequestId&, std::shared_ptr<support::JSON::ReplyHandler>,
                               support::JSON::ReplyExpected) override {}

private:
    // Not owned: it must still be alive when the destructor reinstalls it.
    MessageOutput* m_previous;
};

// Destructors are noexcept unless declared otherwise, so an exception leaving one would end the
// process. The failure to send has to be caught inside and turned into a log line.
TEST(Exchange, FailedAnswerIsLoggedAndDoesNotEscapeTheDestructor) {
    testing_support::LogCapture capture;
    FailingOutput output;
    // The exchange lives only within the braces, so its unanswered request is sent, and fails,
    // inside the checked statement.
    EXPECT_NO_THROW({ Exchange exchange(json("{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"m\"}")); });
    const auto lines = capture.lines();
    // One failed answer gives exactly one warning, with the text of the stream's exception at its
    // end.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, core::Log::WARNING);
    EXPECT_EQ(lines[0].text, "Cannot send the answer of a request: stream closed");
}

// A whole message and what reading its params as a Location should give. The code and the error
// text are compared only when read is false.
struct ParamsRow {
    const char* message;
    bool read;
    int32_t code;
    const char* error;
};

class ParamsGetter : public ::testing::TestWithParam<ParamsRow> {};

// On success getParams fills the record and leaves the answer open for the handler to set. On
// failure it returns false with the error already set, so a handler can simply return.
TEST_P(ParamsGetter, ReadsParamsOrSetsTheError) {
    const ParamsRow& row = GetParam();
    CapturedOutput output;
    Exchange exchange(json(row.message));
    LSP::Location location;
    EXPECT_EQ(getParams(exchange, location), row.read);
    if (row.read) {
        EXPECT_EQ(exchange.answerState(), Exchange::NothingSet);
        EXPECT_EQ(location.uri.text, core::String("u"));
        // The end character is the innermost and last value of the record, so finding 2 here shows
        // that the nested range was read too.
        EXPECT_EQ(location.range.end.character, 2u);
    } else {
        EXPECT_EQ(exchange.error().code, row.code);
        EXPECT_EQ(exchange.error().message.toStdString(), row.error);
    }
}

// Missing params give -32600, and params that are there but do not fit give -32602. A response is
// read from its result, so one with an error counts as having no params. Only one fault is
// reported: {"range":{}} lacks uri and also the parts of the range, but the text names uri. A
// nested fault gives its full path, as in ["range"]["start"]["character"].
INSTANTIATE_TEST_SUITE_P(
    Kinds, ParamsGetter,
    ::testing::Values(
        ParamsRow{"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"m\",\"params\":{\"uri\":\"u\",\"range\":{\"start\":"
                  "{\"line\":0,\"character\":0},\"end\":{\"line\":1,\"character\":2}}}}",
                  true, 0, ""},
        ParamsRow{"{\"jsonrpc\":\"2.0\",\"method\":\"m\",\"params\":{\"uri\":\"u\",\"range\":{\"start\":"
                  "{\"line\":0,\"character\":0},\"end\":{\"line\":1,\"character\":2}}}}",
                  true, 0, ""},
        ParamsRow{"{\"jsonrpc\":\"2.0\",\"id\":\"r\",\"result\":{\"uri\":\"u\",\"range\":{\"start\":"
                  "{\"line\":0,\"character\":0},\"end\":{\"line\":1,\"character\":2}}}}",
                  true, 0, ""},
        ParamsRow{"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"m\"}", false, -32600, "Params are missing"},
        ParamsRow{"{\"jsonrpc\":\"2.0\",\"id\":\"r\",\"error\":{\"code\":1,\"message\":\"x\"}}", false, -32600,
                  "Params are missing"},
        ParamsRow{"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"m\",\"params\":{\"range\":{}}}", false, -32602,
                  "Value not found at [\"uri\"], expected type `support::JSON::details::Element<support::JSON::"
                  "details::LSP::Location_Tag, support::JSON::LSP::uri>`"},
        ParamsRow{"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"m\",\"params\":{\"uri\":\"u\",\"range\":{\"start\":"
                  "{\"line\":0,\"character\":true}}}}",
                  false, -32602,
                  "Invalid value at [\"range\"][\"start\"][\"character\"], expected type `unsigned integer`, "
                  "encountered `bool` true"}),
    testing_support::NameBy(testing_support::JsonWords(&ParamsRow::message)));

// An empty list is present but is no record, hence -32602 and not the code for missing params. The
// error is kept on the exchange, but a notification has no id to answer under, so destroying it
// sends nothing.
TEST(Exchange, ParamsErrorOfANotificationIsNeverSent) {
    CapturedOutput output;
    {
        Exchange exchange(json("{\"jsonrpc\":\"2.0\",\"method\":\"m\",\"params\":[]}"));
        LSP::Position position;
        EXPECT_FALSE(getParams(exchange, position));
        EXPECT_EQ(exchange.error().code, -32602);
    }
    EXPECT_TRUE(output.texts.empty());
}

// Members are sorted in both forms, so b before a in the source comes out as a before b. A line
// break inside a string stays the escape \n even where the layout adds real line breaks.
TEST(MessageText, CompactAndLaidOutForms) {
    const core::Var value = json("{\"b\":[1,{\"c\":null}],\"a\":\"x\\ny\"}");
    EXPECT_EQ(toText(value).toStdString(), "{\"a\":\"x\\ny\",\"b\":[1,{\"c\":null}]}");
    EXPECT_EQ(toJsonText(value, 0, 2, 0, 0, 1 | 2 | 4).toStdString(), "{\"a\" : \"x\\ny\", \"b\" : [1, {\"c\" : null}]}");
    EXPECT_EQ(toJsonText(json("{\"a\":[1]}"), 2, 0, 5, 7, 2).toStdString(), "{\n  \"a\": [\n    1\n  ]\n}");
}

TEST(MessageText, OutgoingRequestAndNotificationRecords) {
    LSP::RequestMessage request;
    // The version is an ordinary member that the sender fills in, for requests and notifications
    // alike.
    request.jsonrpc = jsonRpcVersion();
    request.id = LSP::RequestId(core::String("0f3c"));
    request.method = core::String("window/workDoneProgress/create");
    request.params = json("{\"token\":\"parsing_1\"}");
    EXPECT_EQ(toText(toJSON(request)).toStdString(),
              "{\"id\":\"0f3c\",\"jsonrpc\":\"2.0\",\"method\":\"window/workDoneProgress/create\","
              "\"params\":{\"token\":\"parsing_1\"}}");
    // Params are left unset, so the member is missing from the text and not written as null.
    LSP::NotificationMessage notification;
    notification.jsonrpc = jsonRpcVersion();
    notification.method = core::String("exit");
    EXPECT_EQ(toText(toJSON(notification)).toStdString(), "{\"jsonrpc\":\"2.0\",\"method\":\"exit\"}");
}

// Fixes the order within sendRequest: the text goes to the output first and the registration of
// the reply handler follows.
TEST(MessageOutput, RequestTextGoesOutBeforeItsHandlerIsRegistered) {
    CapturedOutput output;
    sendRequest(core::String("{\"id\":\"r1\"}"), LSP::RequestId(core::String("r1")), nullptr,
                support::JSON::ReplyExpected::Many);
    // A plain send passes its text on unchanged and registers nothing, which is why only one
    // registration is expected below.
    send(core::String("{\"n\":1}"));
    ASSERT_EQ(output.texts.size(), 2u);
    EXPECT_EQ(output.texts[0], "{\"id\":\"r1\"}");
    ASSERT_EQ(output.registrations.size(), 1u);
    // Counts the texts already sent when the registration arrived. The 1 is the request itself;
    // registering first would have given 0.
    EXPECT_EQ(output.registrations[0].sentBefore, 1u);
    EXPECT_EQ(output.registrations[0].id, LSP::RequestId(core::String("r1")));
    EXPECT_EQ(output.registrations[0].mode, support::JSON::ReplyExpected::Many);
}

}  // namespace
