// JSON-RPC 2.0 messages: the message records, support::JSON::Exchange (one incoming message with
// its pending answer, which answers a request exactly once), the params getters through which
// handlers read their parameters, and the functions that turn outgoing messages into text and
// hand them to the installed output (the running server).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "support/json/json_mapping.h"
#include "support/json/lsp_core.h"
#include "support/json/request_id.h"

namespace support::JSON {

namespace LSP {

struct Message {
    core::String jsonrpc;
};
KESTRO_JSON_DECLARE_RECORD(Message);

struct RequestMessage : Message {
    RequestId id;
    core::String method;
    Optional<core::Var> params;
};
KESTRO_JSON_DECLARE_RECORD(RequestMessage);

struct NotificationMessage : Message {
    core::String method;
    Optional<core::Var> params;
};
KESTRO_JSON_DECLARE_RECORD(NotificationMessage);

struct ResponseError {
    int32_t code = 0;
    core::String message;
    Optional<core::Var> data;
};
KESTRO_JSON_DECLARE_RECORD(ResponseError);

struct ResponseMessage : Message {
    ResponseId id;
    Optional<core::Var> result;
    Optional<ResponseError> error;
};
KESTRO_JSON_DECLARE_RECORD(ResponseMessage);

// An incoming message: tried as a request, then as a notification, then as a response.
using IncomingMessage = Variant<RequestMessage, NotificationMessage, ResponseMessage>;

}  // namespace LSP

// "2.0": compared with every incoming "jsonrpc" and written into every outgoing message.
const core::String& jsonRpcVersion();

// The method of a message that an Exchange made of it classifies as a request or a
// notification, which the server then dispatches by that method; empty for any other message.
// Only reads: nothing is answered, whatever the message. Any thread.
core::String dispatchedMethod(const core::Var& message);

class Exchange {
public:
    enum Kind : int32_t { Request = 0, Notification = 1, Response = 2, Unclassified = 3 };
    enum AnswerState : int32_t { ResultSet = 0, ErrorSet = 1, NothingSet = 2 };

    // Classifies and reads `message`; never throws for a bad message: a fault is recorded as the
    // exchange's error (-32700) and leaves the kind Unclassified. A message that has a "method"
    // and a numeric or text "id" but is not a valid request is answered all the same, with
    // -32600 and the fault's text under that id, so that the client does not wait forever; one
    // whose "id" is of another type (null included) is answered -32600 under a null id.
    //
    // `text` is the JSON text that `message` was read from. The answer carries the id exactly as
    // written there (a number beyond every integer type, a string with escapes or with a lone
    // surrogate, which no value holds as written), so that the client finds its request under it.
    // Without a text, ids are written from their values.
    explicit Exchange(const core::Var& message, const core::String& text = core::String());
    Exchange(Exchange&& other) noexcept;
    Exchange& operator=(Exchange&&) = delete;
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    // Answers a request exactly once: with the result or error set, or -32603 "Ignored".
    ~Exchange();

    int32_t kind() const { return m_kind; }
    const core::Var& raw() const { return m_raw; }
    const LSP::IncomingMessage& message() const { return m_message; }
    // The message as the record of its kind; only valid for that kind.
    const LSP::RequestMessage& request() const { return std::get<LSP::RequestMessage>(m_message); }
    const LSP::NotificationMessage& notification() const { return std::get<LSP::NotificationMessage>(m_message); }
    const LSP::ResponseMessage& response() const { return std::get<LSP::ResponseMessage>(m_message); }

    // The method of a request or notification; empty for the other kinds.
    core::String method() const;
    // The id of a request (kind Request only).
    const LSP::RequestId& requestId() const { return request().id; }
    // The JSON text of the request's id as the client wrote it: what the answer carries. Empty for
    // a message that is answered under no id of its own.
    const core::String& writtenId() const { return m_writtenId; }
    // The JSON text of the value at `path` in the message (keys from the outermost object), as
    // the client wrote it; empty when the message holds none.
    core::String writtenText(std::initializer_list<const char*> path) const;
    // The id of a response (kind Response only).
    const LSP::ResponseId& responseId() const { return response().id; }
    // The error that a response carries (kind Response only); empty when it has none.
    const Optional<LSP::ResponseError>& responseError() const { return response().error; }

    // The member that a params getter reads: "params" of a request or notification, "result" of
    // a response; null when absent (or for an unclassified message).
    const core::Var* paramsValue() const;

    int32_t answerState() const { return m_answerState; }
    const core::Var& result() const { return m_result; }
    const LSP::ResponseError& error() const { return m_error; }

    void setResult(const core::Var& result);
    // An absent `data` (type 0) removes any stored data.
    void setError(int32_t code, const core::String& message, const core::Var& data = core::Var());

private:
    core::Var m_raw;
    int32_t m_kind = Unclassified;
    LSP::IncomingMessage m_message;
    int32_t m_answerState = NothingSet;
    core::Var m_result;
    LSP::ResponseError m_error;
    // An invalid request that is answered even though it is not dispatched, and its raw id (null
    // when the id itself is what makes it invalid).
    core::Var m_invalidRequestId;
    bool m_answerInvalid = false;
    // The text the message was read from (empty when it was given as a value only) and the id as
    // written there.
    core::String m_text;
    core::String m_writtenId;
};

namespace details {
// The common part of every params getter: -32600 "Params are missing" when the member is
// absent, -32602 with the reader's text when `reader` throws; true when it succeeded. With
// `warnWhenDropped`, a notification that fails is logged as a WARNING with the fault's text.
bool readParams(Exchange& exchange, const std::function<void(const core::Var&)>& reader, bool warnWhenDropped);
}  // namespace details

// Params records of notifications that must not be dropped without a trace (the document
// notifications: a lost one leaves the server's copy of a document behind the editor's).
// Specialised to true next to such a record.
template <typename P>
struct WarnWhenDropped : std::false_type {};

// The params getter of every method: reads the exchange's parameters (or a response's result)
// into `params`. On failure the error answer is already set on the exchange.
template <typename P>
bool getParams(Exchange& exchange, P& params) {
    return details::readParams(
        exchange, [&params](const core::Var& value) { fromJSON(params, value); }, WarnWhenDropped<P>::value);
}

// JSON text of a value: indent (negative: a tab; 0 to 8 blanks), line-break mode (0 "\n",
// 1 "\r\n", 2 none), two modes for the value writer (structures, invalid keys) and the
// spacing flags (1 blank before ":", 2 blank after ":", 4 blank after "," on one line).
core::String toJsonText(const core::Var& value, int32_t indent, uint32_t lineBreakMode, uint32_t structuresMode,
                        uint32_t keysMode, uint32_t flags);
// The compact text of a message: no blanks, no line breaks, members in byte order of the keys.
core::String toText(const core::Var& message);

// Where outgoing messages go: the running server installs itself, tests and tools install
// their own. Without an output, messages are dropped.
class MessageOutput {
public:
    virtual ~MessageOutput() = default;
    virtual void send(const core::String& text) = 0;
    // An answer to one of the client's requests; an output may hold back everything else (the
    // server, once it has answered a shutdown).
    virtual void sendAnswer(const core::String& text) { send(text); }
    virtual void registerServerRequest(const LSP::RequestId& id, std::shared_ptr<ReplyHandler> handler,
                                       ReplyExpected mode) = 0;
};
// Installs `output` (null: none); returns the one installed before.
MessageOutput* setMessageOutput(MessageOutput* output);
// Uninstalls `output` when it is the one installed, putting `previous` back; an output installed
// over it meanwhile stays.
void resetMessageOutput(MessageOutput* output, MessageOutput* previous);

// Hands one message text to the output as one framed message.
void send(const core::String& text);
// Sends a request's text, then registers `handler` under its id with `mode`.
void sendRequest(const core::String& text, const LSP::RequestId& id, std::shared_ptr<ReplyHandler> handler,
                 ReplyExpected mode);
// Hands the text of an answer to one of the client's requests to the output.
void sendAnswer(const core::String& text);
// Sends a response given as a value.
void sendResponse(const core::Var& response);

}  // namespace support::JSON
