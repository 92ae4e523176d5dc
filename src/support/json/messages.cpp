#include "core/log_source.h"
#include "support/json/messages.h"

#include <atomic>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/log.h"
#include "objects/parse_json.h"
#include "support/json/json_record.h"

namespace {
KESTRO_LOG_SOURCE(kSource);
}  // namespace

KESTRO_JSON_RECORD(Message, "Message",
                   KESTRO_JSON_FIELD(Message, jsonrpc))

KESTRO_JSON_RECORD(RequestMessage, "RequestMessage",
                   KESTRO_JSON_BASE(Message),
                   KESTRO_JSON_FIELD(RequestMessage, id),
                   KESTRO_JSON_FIELD(RequestMessage, method),
                   KESTRO_JSON_FIELD(RequestMessage, params))

KESTRO_JSON_RECORD(NotificationMessage, "NotificationMessage",
                   KESTRO_JSON_BASE(Message),
                   KESTRO_JSON_FIELD(NotificationMessage, method),
                   KESTRO_JSON_FIELD(NotificationMessage, params))

KESTRO_JSON_RECORD(ResponseError, "ResponseError",
                   KESTRO_JSON_FIELD(ResponseError, code),
                   KESTRO_JSON_FIELD(ResponseError, message),
                   KESTRO_JSON_FIELD(ResponseError, data))

KESTRO_JSON_RECORD(ResponseMessage, "ResponseMessage",
                   KESTRO_JSON_BASE(Message),
                   KESTRO_JSON_FIELD(ResponseMessage, id),
                   KESTRO_JSON_FIELD(ResponseMessage, result),
                   KESTRO_JSON_FIELD(ResponseMessage, error))

namespace support::JSON {

namespace {

std::atomic<MessageOutput*> g_output{nullptr};

// A JSON-RPC id that a client may have meant: a text or a number.
bool isUsableId(const core::Var& id) {
    return id.isString() || id.isSignedInteger() || id.isUnsignedInteger() || id.type() == core::Var::Real32 ||
           id.type() == core::Var::Real64;
}

// The text of the first fault of `value` read as T; empty when it reads.
template <typename T>
core::String faultAs(const core::Var& value) {
    try {
        T record;
        fromJSON(record, value);
        return core::String();
    } catch (const InvalidValue& error) {
        return errorText(error);
    } catch (const ValueNotFound& error) {
        return errorText(error);
    }
}

// Reads a message as the record of its kind (request, notification or response); nothing when
// it is none, with the fault's text in `fault` and `versionFault` set for a wrong "jsonrpc".
std::optional<LSP::IncomingMessage> readIncoming(const core::Var& message, core::String& fault, bool& versionFault) {
    try {
        LSP::Message header;
        fromJSON(header, message);
        if (!(header.jsonrpc == jsonRpcVersion())) {
            fault = core::String("Invalid JSON-RPC version");
            versionFault = true;
            return std::nullopt;
        }
        LSP::IncomingMessage incoming;
        fromJSON(incoming, message);
        return incoming;
    } catch (const InvalidValue& error) {
        fault = errorText(error);
    } catch (const ValueNotFound& error) {
        fault = errorText(error);
    }
    return std::nullopt;
}

// A message with a "method" and an id that could be answered is a request, however malformed: one
// that does not read as a request is refused (never dispatched) rather than taken for a
// notification.
bool refusedUnlessRequest(const core::Var& message) {
    const core::Map map = details::mapOf(message);
    return map.hasKey(core::String("method")) && map.hasKey(core::String("id"));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` is a number as JSON writes one: the reader also takes NaN and Infinity, which no
// client can read back.
bool isJsonNumber(std::string_view text) {
    size_t at = 0;
    const auto digits = [&] {
        const size_t from = at;
        while (at < text.size() && isDigit(text[at])) ++at;
        return at > from;
    };
    if (at < text.size() && text[at] == '-') ++at;
    if (at < text.size() && text[at] == '0') {
        ++at;
    } else if (!digits()) {
        return false;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!digits()) return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (!digits()) return false;
    }
    return at == text.size();
}

// The value at `path` in `message`; absent when it holds none.
core::Var valueAt(const core::Var& message, std::initializer_list<const char*> path) {
    core::Var value = message;
    for (const char* key : path) {
        if (!value.isMap()) return core::Var();
        value = details::mapOf(value).get(core::String(key));
    }
    return value;
}

// The JSON text of the value at `path` as `text` writes it, or as its value writes it when there is
// no text to take it from.
core::String writtenAt(const core::Var& message, const core::String& text, std::initializer_list<const char*> path) {
    if (!text.isEmpty()) {
        core::String written = object::jsonValueText(text, path);
        if (!written.isEmpty()) return written;
    }
    const core::Var value = valueAt(message, path);
    return value.isValid() ? toText(value) : core::String();
}

// The compact text of the object `message` with its member `key` written as the JSON text
// `valueText`: every other member as toText writes it, all in the order of their keys.
core::String textWithMember(const core::Map& message, const core::String& key, const core::String& valueText) {
    std::string out = "{";
    details::forEachMember(message, [&](const core::String& name, const core::Var& value) {
        if (out.size() > 1) out += ',';
        out += toText(core::Var(name)).toStdString();
        out += ':';
        out += (name == key ? valueText : toText(value)).toStdString();
    });
    out += '}';
    return core::String(out);
}

}  // namespace

const core::String& jsonRpcVersion() {
    static const core::String version("2.0");
    return version;
}

core::String dispatchedMethod(const core::Var& message) {
    if (!message.isMap()) return core::String();
    core::String fault;
    bool versionFault = false;
    const std::optional<LSP::IncomingMessage> incoming = readIncoming(message, fault, versionFault);
    if (!incoming) return core::String();
    if (const auto* request = std::get_if<LSP::RequestMessage>(&*incoming)) return request->method;
    const auto* notification = std::get_if<LSP::NotificationMessage>(&*incoming);
    if (notification && !refusedUnlessRequest(message)) return notification->method;
    return core::String();
}

Exchange::Exchange(const core::Var& message, const core::String& text) : m_raw(message), m_text(text) {
    if (!message.isMap()) {
        setError(-32700, core::String("Invalid structure"));
        return;
    }
    bool versionFault = false;
    core::String fault;
    if (std::optional<LSP::IncomingMessage> incoming = readIncoming(message, fault, versionFault)) {
        m_kind = int32_t(incoming->index());
        m_message = std::move(*incoming);
    } else {
        setError(-32700, fault);
    }
    if (m_kind == Request) {
        m_writtenId = writtenAt(m_raw, m_text, {"id"});
        return;
    }

    // Leaving such a request unanswered would keep the client waiting: it is answered with -32600
    // instead of being dispatched.
    if (!refusedUnlessRequest(message)) return;
    const core::Map map = details::mapOf(message);
    // An id is a text or a number. One of another type (null, a boolean, an object, an array)
    // makes the message neither a request nor a notification: it is refused with -32600 under a
    // null id and never dispatched, so it can change no state.
    const core::Var id = map.get(core::String("id"));
    const core::String writtenId = writtenAt(m_raw, m_text, {"id"});
    const bool usableId =
        isUsableId(id) && (id.isString() || isJsonNumber(std::string_view(writtenId.data(), writtenId.size())));
    core::String refusal = versionFault ? core::String("Invalid JSON-RPC version") : faultAs<LSP::Message>(message);
    if (refusal.isEmpty()) refusal = faultAs<LSP::RequestMessage>(message);
    m_kind = Unclassified;
    m_message = LSP::RequestMessage();
    m_invalidRequestId = usableId ? id : core::Var();
    if (usableId) m_writtenId = writtenId;
    m_answerInvalid = true;
    setError(-32600, refusal);
}

Exchange::Exchange(Exchange&& other) noexcept
    : m_raw(std::move(other.m_raw)),
      m_kind(other.m_kind),
      m_message(std::move(other.m_message)),
      m_answerState(other.m_answerState),
      m_result(std::move(other.m_result)),
      m_error(std::move(other.m_error)),
      m_invalidRequestId(std::move(other.m_invalidRequestId)),
      m_answerInvalid(other.m_answerInvalid),
      m_text(std::move(other.m_text)),
      m_writtenId(std::move(other.m_writtenId)) {
    // The source is left as a fresh exchange that answers nothing.
    other.m_raw = core::Var();
    other.m_kind = Unclassified;
    other.m_message = LSP::RequestMessage();
    other.m_answerState = NothingSet;
    other.m_result = core::Var();
    other.m_error = LSP::ResponseError();
    other.m_invalidRequestId = core::Var();
    other.m_answerInvalid = false;
    other.m_text = core::String();
    other.m_writtenId = core::String();
}

Exchange::~Exchange() {
    if (m_kind != Request && !m_answerInvalid) return;
    try {
        if (m_answerState == NothingSet) setError(-32603, core::String("Ignored"));
        if (m_kind == Request) {
            LSP::ResponseMessage response;
            response.jsonrpc = jsonRpcVersion();
            response.id = LSP::toResponseId(request().id);
            if (m_answerState == ResultSet) {
                response.result = m_result;
            } else {
                response.error = m_error;
            }
            // Nearly every id reads as it was written: the answer is then written as a whole, and
            // only an id written otherwise is put into it as written.
            const core::Var answer = toJSON(response);
            const core::Map fields = details::mapOf(answer);
            const core::String id("id");
            if (m_writtenId.isEmpty() || m_writtenId == toText(fields.get(id)))
                sendResponse(answer);
            else
                sendAnswer(textWithMember(fields, id, m_writtenId));
        } else {
            core::Map response;
            response.set(core::String("jsonrpc"), core::Var(jsonRpcVersion()), true);
            response.set(core::String("id"), m_invalidRequestId, true);
            response.set(core::String("error"), toJSON(m_error), true);
            if (m_writtenId.isEmpty()) {
                sendResponse(core::Var(response));
            } else {
                sendAnswer(textWithMember(response, core::String("id"), m_writtenId));
            }
        }
    } catch (const std::exception& error) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource,
                   "support::JSON::Exchange::~Exchange",
                   core::String("Cannot send the answer of a request: %1").arg(error.what()));
    } catch (...) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource,
                   "support::JSON::Exchange::~Exchange",
                   core::String("Cannot send the answer of a request: %1").arg("unknown exception"));
    }
}

core::String Exchange::method() const {
    if (m_kind == Request) return request().method;
    if (m_kind == Notification) return notification().method;
    return core::String();
}

core::String Exchange::writtenText(std::initializer_list<const char*> path) const {
    return writtenAt(m_raw, m_text, path);
}

const core::Var* Exchange::paramsValue() const {
    const Optional<core::Var>* member = nullptr;
    switch (m_kind) {
        case Request:
            member = &request().params;
            break;
        case Notification:
            member = &notification().params;
            break;
        case Response:
            member = &response().result;
            break;
        default:
            return nullptr;
    }
    return *member ? &**member : nullptr;
}

void Exchange::setResult(const core::Var& result) {
    m_answerState = ResultSet;
    m_result = result;
}

void Exchange::setError(int32_t code, const core::String& message, const core::Var& data) {
    m_answerState = ErrorSet;
    m_error.code = code;
    m_error.message = message;
    if (data.isValid()) {
        m_error.data = data;
    } else {
        m_error.data.reset();
    }
}

namespace details {

bool readParams(Exchange& exchange, const std::function<void(const core::Var&)>& reader, bool warnWhenDropped) {
    const core::Var* params = exchange.paramsValue();
    if (!params) {
        exchange.setError(-32600, core::String("Params are missing"));
        return false;
    }
    core::String text;
    try {
        reader(*params);
        return true;
    } catch (const InvalidValue& error) {
        text = errorText(error);
    } catch (const ValueNotFound& error) {
        text = errorText(error);
    }
    exchange.setError(-32602, text);
    // A notification gets no answer; without this line a dropped document notification would
    // leave no trace, and the server's copy of the document would silently part from the editor's.
    if (warnWhenDropped && exchange.kind() == Exchange::Notification) {
        KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource, "support::JSON::details::readParams",
                   core::String("Dropped %1: %2").arg(exchange.method()).arg(text));
    }
    return false;
}

}  // namespace details

core::String toJsonText(const core::Var& value, int32_t indent, uint32_t lineBreakMode, uint32_t structuresMode,
                        uint32_t keysMode, uint32_t flags) {
    return value.toJson(indent, lineBreakMode, structuresMode < 2 ? structuresMode : 0, keysMode < 3 ? keysMode : 0,
                        flags);
}

core::String toText(const core::Var& message) { return toJsonText(message, 0, 2, 0, 0, 0); }

MessageOutput* setMessageOutput(MessageOutput* output) { return g_output.exchange(output); }

void resetMessageOutput(MessageOutput* output, MessageOutput* previous) {
    g_output.compare_exchange_strong(output, previous);
}

void send(const core::String& text) {
    // Without an output there is no editor to write to: the message is dropped.
    if (MessageOutput* output = g_output.load()) output->send(text);
}

void sendRequest(const core::String& text, const LSP::RequestId& id, std::shared_ptr<ReplyHandler> handler,
                 ReplyExpected mode) {
    // The text goes out first; the answer cannot arrive before the handler is registered, since
    // answers are dispatched on this same (main) thread.
    if (MessageOutput* output = g_output.load()) {
        output->send(text);
        output->registerServerRequest(id, std::move(handler), mode);
    }
}

void sendAnswer(const core::String& text) {
    if (MessageOutput* output = g_output.load()) output->sendAnswer(text);
}

void sendResponse(const core::Var& response) { sendAnswer(toText(response)); }

}  // namespace support::JSON
